// The nurse's road through the entry form, driven on the real main form: a
// finished visit, a draft saved and finished later, a visit of a designated
// day, the entry check, typed times, the history search with its PIN, and the
// controls that each mode leaves usable.
#include "common/datatree.h"
#include "carelog/designateddatepanel.h"
#include "carelog/historysearchpanel.h"
#include "carelog/mainform.h"
#include "carelog/messages.h"
#include "carelog/record.h"
#include "carelog/history.h"
#include "carelog/hokenexport.h"
#include "carelog/kitirandialog.h"
#include "carelog/kitiranlist.h"
#include "carelog/visitinput.h"
#include "carelog/visitstore.h"
#include "carelog/registration.h"
#include "carelog/historylist.h"
#include "platform/filelock.h"
#include "platform/paths.h"

#include "platform/clock.h"
#include "platform/files.h"
#include "formfixture.h"
#include "samplevisit.h"
#include "visitfiles.h"
#include "testsupport/childrun.h"
#include "testsupport/printers.h"
#include "platform/app.h"
#include "platform/windowplace.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDialog>
#include <QHash>
#include <QMargins>
#include <QVBoxLayout>
#include <QWindow>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusTipEvent>
#include <QTimer>
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QThread>

#include <algorithm>
#include <dlfcn.h>
#include <functional>

using namespace carelog;

namespace {

const QString kTimeFormat = QStringLiteral("時刻の入力形式が不正です！（ｈｈ：ｍｍ）");
const QString kNoReason = QStringLiteral("内科症状、外科症状、その他のどれも選択されていない");
const QString kYamada = QStringLiteral("山田　太郎");
const QString kSato = QStringLiteral("1001,佐藤　一郎");
const QString kNothingTicked =
    QStringLiteral("21,00000000000000000000///22,00000000000000000///23,0000000000///");

// The only line of a file that is UTF-16LE with a byte-order mark and CR LF,
// unscrambled; fails when the bytes are not so.
QString unscrambledLines(const QByteArray& bytes, QStringList* lines = nullptr)
{
    EXPECT_TRUE(bytes.startsWith("\xFF\xFE")) << bytes.left(4).toHex().toStdString();
    EXPECT_TRUE(bytes.endsWith(QByteArray("\r\0\n\0", 4)));
    const QString text =
        QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    QStringList plain;
    for (const QString& line : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        plain << UnscrambleText(line);
    if (lines)
        *lines = plain;
    return plain.value(0);
}

} // namespace

class EntryRoadTest : public CarelogFormTest {
protected:
    void SetUp() override
    {
        CarelogFormTest::SetUp();
        writeMasterData();
        writeRoster();
    }

    // A logged-in main form, shown and active.
    std::unique_ptr<TMainForm> openForm()
    {
        auto form = std::make_unique<TMainForm>();
        showStarted(*form);
        QApplication::setActiveWindow(form.get());
        login(*form);
        return form;
    }

    // The lines of a school year's history file, unscrambled, its bytes
    // checked as unscrambledLines checks them.
    static QStringList historyLines(const QString& year)
    {
        QStringList lines;
        unscrambledLines(readBytes(tavor::RirekiPath(year)), &lines);
        return lines;
    }

    static void accept(QWidget& form, const QString& key) { typeInto(form, "Eid", key); }
    static void press(QWidget& form, const char* button) { child<QAbstractButton>(form, button)->click(); }
    static void clickLink(QWidget& form, const char* label)
    {
        QTest::mouseClick(child<QLabel>(form, label), Qt::LeftButton);
    }
    static void clickLine(QWidget& form, const char* list, int row)
    {
        auto* l = child<QListWidget>(form, list);
        ASSERT_LT(row, l->count()) << list;
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(row)).center());
    }
    static QStringList lines(QWidget& form, const char* list)
    {
        QStringList out;
        const auto* l = child<QListWidget>(form, list);
        for (int i = 0; i < l->count(); ++i)
            out << l->item(i)->text();
        return out;
    }
    static bool visible(QWidget& form, const char* name) { return child<QWidget>(form, name)->isVisible(); }
    // The pupil the form shows: grade, class, seat, name, roster key,
    // homeroom teacher, visit count and the record's pupil ID.
    static QString pupilShown(QWidget& form)
    {
        QStringList shown;
        for (const char* label : {"Lgr", "Lcl", "Lcn", "Lname", "Lgcn"})
            shown << text(form, label);
        shown << child<QComboBox>(form, "CBtannin")->currentText() << text(form, "Lrirekicount")
              << text(form, "LmemoID");
        return shown.join(u'|');
    }

    // The usable controls, the running clock and the shown panels, in one
    // line: what the state table decides.
    static QString controls(TMainForm& form)
    {
        QStringList on;
        for (const char* name : {"Pid", "Pcal", "Prireki", "BBsiteibi", "Psyoken", "Psyoti", "BBok", "BBcan",
                                 "Bkakikake", "LrirekiKensaku"}) {
            if (child<QWidget>(form, name)->isEnabled())
                on << QLatin1String(name);
        }
        if (action(form, "N5")->isEnabled() && action(form, "N6")->isEnabled() && action(form, "N7")->isEnabled())
            on << "menus";
        if (child<QTimer>(form, "Tsystimer")->isActive() && visible(form, "IMGtimer"))
            on << "clock";
        if (visible(form, "PrirekiKensaku"))
            on << "search";
        return text(form, "LdousaMode") + u':' + on.join(u' ');
    }
};

const QString kNormalIdle =
    QStringLiteral("通常モードで実行中:Pid Pcal Prireki BBsiteibi LrirekiKensaku menus clock");
const QString kNormalEntry =
    QStringLiteral("通常モードで実行中:Pid Pcal Prireki Psyoken Psyoti BBok BBcan Bkakikake clock");
const QString kDraftOpened =
    QStringLiteral("通常モードで実行中:Prireki Psyoken Psyoti BBok BBcan Bkakikake clock");
const QString kDesignatedDayIdle = QStringLiteral("指定日入力モードで実行中:Pid Pcal Prireki");
const QString kDesignatedDayEntry =
    QStringLiteral("指定日入力モードで実行中:Pid Pcal Prireki Psyoken Psyoti BBok BBcan Bkakikake");
const QString kHistoryIdle = QStringLiteral("履歴モードで実行中:Pcal search");
const QString kNoPupil = QStringLiteral("||||||0|");
const QString kHistoryEntry = QStringLiteral("履歴モードで実行中:Psyoken Psyoti BBok BBcan");

// ---------------------------------------------------------------- a finished visit

TEST_F(EntryRoadTest, FinishedVisitWritesRecordAndHistory)
{
    auto form = openForm();
    EXPECT_EQ(controls(*form), kNormalIdle);
    EXPECT_EQ(text(*form, "Lpage"), "0001");

    accept(*form, "10105");
    EXPECT_EQ(editText(*form, "Eid"), "20190005");
    EXPECT_EQ(text(*form, "Lname"), kYamada);
    EXPECT_EQ(text(*form, "Lrirekicount"), "0");
    EXPECT_EQ(controls(*form), kNormalEntry);
    press(*form, "CB01");
    typeInto(*form, "Etaion", "36.8", false);
    press(*form, "CBs02");
    EXPECT_FALSE(visible(*form, "PinputErr"));
    EXPECT_EQ(text(*form, "Ltouroku"), "");
    press(*form, "BBok");
    EXPECT_TRUE(takeMessages().isEmpty());
    EXPECT_EQ(text(*form, "Ltouroku"), QStringLiteral("書類番号 0001 で登録しました。"));

    EXPECT_EQ(unscrambledLines(readBytes(tavor::RecordPath("2019", 1))),
              QStringLiteral("0,0001,1///1,0///2,20190606,4///3,67///4,20190005///5,10105///6,山田　太郎///"
                             "7,1001,佐藤　一郎///8,sickbaymgr///9,600///10,600///11,2///12,2///13,///14,///"
                             "15,36.8///21,10000000000000000000///22,00000000000000000///23,0000000000///"
                             "24,010000000000000///25,特記事項なし///"));
    QStringList history = historyLines("2019");
    EXPECT_EQ(history, QStringList{QStringLiteral(
                           "0001,20190606,67,4,600,2,600,2,20190005,10105,山田　太郎,1001:佐藤　一郎,sickbaymgr")});
    EXPECT_EQ(form->state().history.size(), 1);
    EXPECT_FALSE(plat::fileExists(tavor::kKakikakePath));

    // The form is reset with the next number; the pupil now has one visit.
    EXPECT_EQ(text(*form, "Lpage"), "0002");
    EXPECT_EQ(editText(*form, "Eid"), "");
    EXPECT_EQ(controls(*form), kNormalIdle);
    EXPECT_TRUE(child<QLineEdit>(*form, "Eid")->hasFocus());
    accept(*form, "20190005");
    EXPECT_EQ(text(*form, "Lrirekicount"), "1");
    EXPECT_EQ(text(*form, "Lgcn"), "10105");
    // "登録" without any treatment still registers.
    press(*form, "BBok");
    EXPECT_TRUE(plat::fileExists(tavor::RecordPath("2019", 2)));
    EXPECT_EQ(form->state().history.size(), 2);
}

TEST_F(EntryRoadTest, CancelAndEscapeWriteNothing)
{
    auto form = openForm();
    accept(*form, "10105");
    press(*form, "BBcan");
    EXPECT_EQ(controls(*form), kNormalIdle);
    EXPECT_EQ(editText(*form, "Eid"), "");
    accept(*form, "10105");
    QTest::keyClick(child<QLineEdit>(*form, "Eid"), Qt::Key_Escape);
    EXPECT_EQ(controls(*form), kNormalIdle);
    EXPECT_EQ(text(*form, "Lname"), "");
    EXPECT_TRUE(plat::listFiles(tavor::RecordFolder("2019")).isEmpty());
    EXPECT_FALSE(plat::fileExists(tavor::RirekiPath("2019")));
}

// ---------------------------------------------------------------- drafts

TEST_F(EntryRoadTest, DraftSavedAndFinishedLater)
{
    auto form = openForm();
    accept(*form, "10105");
    press(*form, "CBh01");
    press(*form, "Bkakikake");
    EXPECT_TRUE(takeMessages().isEmpty());
    EXPECT_EQ(text(*form, "Ltouroku"), QStringLiteral("書類番号 0001 を書きかけで登録しました。"));
    const QString draftLine =
        QStringLiteral("0001,2019年06月06日,2時間目,1年01組05席,山田　太郎,20190005,1001:佐藤　一郎,sickbaymgr");
    EXPECT_EQ(readBytes(tavor::kKakikakePath), cp932Lines({draftLine}));
    EXPECT_TRUE(unscrambledLines(readBytes(tavor::RecordPath("2019", 1))).startsWith("0,0001,0///1,0///2,20190606,4///"));
    EXPECT_FALSE(plat::fileExists(tavor::RirekiPath("2019")));
    EXPECT_EQ(text(*form, "Lpage"), "0002");
    EXPECT_EQ(controls(*form), kNormalIdle);

    // Opened and dropped: it stays a draft.
    action(*form, "N7")->trigger();
    EXPECT_EQ(lines(*form, "LBkakikake"), QStringList{draftLine});
    clickLine(*form, "LBkakikake", 0);
    EXPECT_EQ(controls(*form), kDraftOpened);
    EXPECT_FALSE(visible(*form, "Pkakikake"));
    EXPECT_EQ(text(*form, "Lpage"), "0001");
    EXPECT_TRUE(child<QCheckBox>(*form, "CBh01")->isChecked());
    press(*form, "BBcan");
    EXPECT_EQ(readBytes(tavor::kKakikakePath), cp932Lines({draftLine}));

    // Opened and finished: the same record file, a history line, the draft
    // line gone.
    action(*form, "N7")->trigger();
    clickLine(*form, "LBkakikake", 0);
    press(*form, "CBs01");
    press(*form, "BBok");
    EXPECT_TRUE(takeMessages().isEmpty());
    EXPECT_TRUE(unscrambledLines(readBytes(tavor::RecordPath("2019", 1))).startsWith("0,0001,1///1,0///"));
    EXPECT_TRUE(
        unscrambledLines(readBytes(tavor::RecordPath("2019", 1))).contains(QStringLiteral("///24,100000000000000///")));
    EXPECT_FALSE(plat::fileExists(tavor::RecordPath("2019", 2)));
    QStringList history = historyLines("2019");
    ASSERT_EQ(history.size(), 1);
    EXPECT_TRUE(history[0].startsWith("0001,20190606,67,4,600,2,")) << history[0].toStdString();
    EXPECT_EQ(readBytes(tavor::kKakikakePath), QByteArray());
    EXPECT_EQ(lines(*form, "LBkakikake"), QStringList());
    EXPECT_EQ(text(*form, "Lpage"), "0002");
    EXPECT_EQ(controls(*form), kNormalIdle);
}

TEST_F(EntryRoadTest, InputMethodCharactersAreStoredAsCodePage932HoldsThem)
{
    auto form = openForm();
    accept(*form, "10105");
    QLineEdit* tannin = child<QComboBox>(*form, "CBtannin")->lineEdit();
    tannin->clear();
    typeAsUser(tannin, QStringLiteral("1001,8:30\u301C15:30\u2212\u2016\u00A2\u00A3\u00AC\u2014\u00A5\u203E"));
    auto* memo = child<QPlainTextEdit>(*form, "Msyoken");
    memo->clear();
    typeAsUser(memo, QStringLiteral("8:30\u301C15:30"));
    press(*form, "Bkakikake");
    EXPECT_TRUE(takeMessages().isEmpty());
    // ～ － ∥ ￠ ￡ ￢ ― ￥ ￣ in code page 932.
    EXPECT_TRUE(readBytes(tavor::kKakikakePath)
                    .contains(",1001:8:30\x81\x60" "15:30\x81\x7C\x81\x61\x81\x91\x81\x92\x81\xCA\x81\x5C\x81\x8F\x81\x50,"))
        << readBytes(tavor::kKakikakePath).toHex().toStdString();
    EXPECT_TRUE(unscrambledLines(readBytes(tavor::RecordPath("2019", 1))).contains(QStringLiteral("///25,8:30\uFF5E15:30///")));
}

TEST_F(EntryRoadTest, DraftSavedAgainReplacesItsLine)
{
    auto form = openForm();
    accept(*form, "10105");
    press(*form, "Bkakikake");
    action(*form, "N7")->trigger();
    clickLine(*form, "LBkakikake", 0);
    typeInto(*form, "Eoutroom", "10:30");
    press(*form, "Bkakikake");
    const QStringList drafts = form->state().drafts.lines;
    ASSERT_EQ(drafts.size(), 1);
    EXPECT_TRUE(drafts[0].startsWith(QStringLiteral("0001,2019年06月06日,")));
    EXPECT_TRUE(unscrambledLines(readBytes(tavor::RecordPath("2019", 1))).contains("///10,630///"));
    EXPECT_FALSE(plat::fileExists(tavor::RecordPath("2019", 2)));
}

TEST_F(EntryRoadTest, DraftsThatCannotBeOpenedStayListed)
{
    VisitEntry protectedDraft = SampleVisit("20190006", "20190605", 66, 3);
    protectedDraft.secu = true;
    protectedDraft.secuPin = "1234";
    writeBytes(tavor::RecordPath("2019", 3), RecordFileBytes(BuildHokenRecord(protectedDraft, 3, true)));
    const QStringList listed{QStringLiteral("0001,2019年06月06日,x"), QStringLiteral("0002,2019年06月06日,a,b,c"),
                             BuildKakikakeLine(protectedDraft, 3)};
    writeBytes(tavor::kKakikakePath, cp932Lines(listed));
    auto form = openForm();
    const QString& shared = tavor::kKakikakePath;

    const std::pair<int, QString> failing[] = {{0, QStringLiteral("書きかけデータが不正です！")},
                                               {1, QStringLiteral("選択した記録のファイルが見つかりません！")}};
    for (const auto& [row, message] : failing) {
        action(*form, "N7")->trigger();
        clickLine(*form, "LBkakikake", row);
        EXPECT_EQ(takeMessages(), QStringList{message});
        EXPECT_FALSE(visible(*form, "Pkakikake"));
        EXPECT_EQ(controls(*form), kNormalIdle);
    }

    // A protected draft asks for its PIN; "表示中止" leaves it unopened.
    action(*form, "N7")->trigger();
    clickLine(*form, "LBkakikake", 2);
    EXPECT_TRUE(visible(*form, "PrirekiPass"));
    EXPECT_TRUE(child<QLineEdit>(*form, "ErirekiPass")->hasFocus());
    typeInto(*form, "ErirekiPass", "0");
    typeInto(*form, "ErirekiPass", "123");
    EXPECT_EQ(takeMessages(), QStringList({QStringLiteral("パスワードが違います！"),
                                           QStringLiteral("パスワードが違います！")}));
    EXPECT_TRUE(visible(*form, "PrirekiPass"));
    clickLink(*form, "LrirekiPassCan");
    EXPECT_FALSE(visible(*form, "PrirekiPass"));
    EXPECT_EQ(controls(*form), kNormalIdle);
    EXPECT_EQ(readBytes(shared), cp932Lines(listed));

    // The right PIN opens it, written as it was typed or with leading zeros.
    clickLine(*form, "LBkakikake", 2);
    typeInto(*form, "ErirekiPass", "01234");
    EXPECT_TRUE(takeMessages().isEmpty());
    EXPECT_FALSE(visible(*form, "PrirekiPass"));
    EXPECT_EQ(controls(*form), kDraftOpened);
    EXPECT_EQ(text(*form, "Lpage"), "0003");
    EXPECT_TRUE(child<QCheckBox>(*form, "CBsecu")->isChecked());
    EXPECT_EQ(editText(*form, "MEsecu"), "1234");
    EXPECT_EQ(readBytes(shared), cp932Lines(listed));
}

TEST_F(EntryRoadTest, DraftOfAnEarlierYearIsFinishedInItsOwnFolder)
{
    const VisitEntry february = SampleVisit("20190005", "20190210", 319, 0);
    QDir().mkpath(host(tavor::RecordFolder("2018")));
    writeBytes(tavor::RecordPath("2018", 5), RecordFileBytes(BuildHokenRecord(february, 5, true)));
    const QString line = BuildKakikakeLine(february, 5);
    writeBytes(tavor::kKakikakePath, cp932Lines({line}));
    auto form = openForm();
    action(*form, "N7")->trigger();
    clickLine(*form, "LBkakikake", 0);
    EXPECT_EQ(controls(*form), kDraftOpened);
    press(*form, "BBok");
    EXPECT_TRUE(takeMessages().isEmpty());
    EXPECT_TRUE(unscrambledLines(readBytes(tavor::RecordPath("2018", 5))).startsWith("0,0005,1///1,0///2,20190210,0///"));
    EXPECT_FALSE(plat::fileExists(tavor::RecordPath("2019", 5)));
    QStringList history = historyLines("2018");
    ASSERT_EQ(history.size(), 1);
    EXPECT_TRUE(history[0].startsWith("0005,20190210,319,0,")) << history[0].toStdString();
    EXPECT_FALSE(plat::fileExists(tavor::RirekiPath("2019")));
    EXPECT_TRUE(form->state().history.isEmpty());
    EXPECT_EQ(readBytes(tavor::kKakikakePath), QByteArray());
}

// ---------------------------------------------------------------- the panels over the form

TEST_F(EntryRoadTest, PanelsOverTheFormAreBuiltAtTheirFirstUse)
{
    auto form = openForm();
    // Named and hidden from the start, without their controls.
    const std::pair<const char*, const char*> panels[] = {
        {"Psiteibi", "MCsiteibi"}, {"PrirekiKensaku", "MCdate"}, {"PrirekiPass", "ErirekiPass"}};
    for (const auto& [panel, control] : panels) {
        EXPECT_FALSE(visible(*form, panel)) << panel;
        EXPECT_EQ(form->findChild<QWidget*>(QLatin1String(control)), nullptr) << control;
    }

    // The designated-date panel takes its size when it is first opened, and
    // its place over the form inside the page.
    press(*form, "BBsiteibi");
    auto* siteibi = child<QFrame>(*form, "Psiteibi");
    ASSERT_TRUE(siteibi->isVisible());
    EXPECT_NE(form->findChild<QCalendarWidget*>("MCsiteibi"), nullptr);
    EXPECT_GE(siteibi->width(), 360);
    EXPECT_GE(siteibi->height(), 300);
    EXPECT_TRUE(form->tab().page->rect().contains(siteibi->geometry()));
    EXPECT_EQ(siteibi->mapTo(form->tab().page, QPoint(0, 0)).y(),
              child<QWidget>(*form, "Psyoken")->mapTo(form->tab().page, QPoint(0, 0)).y());
    press(*form, "BBsiteibi");
    EXPECT_FALSE(siteibi->isVisible());

    // The history search panel when history mode is entered.
    clickLink(*form, "LrirekiKensaku");
    EXPECT_TRUE(visible(*form, "PrirekiKensaku"));
    for (const char* control : {"MCdate", "LBrirekiHitData", "BkensakuRireki", "CBr08", "ErirekiTantousya"})
        EXPECT_NE(form->findChild<QWidget*>(QLatin1String(control)), nullptr) << control;
    EXPECT_EQ(child<QWidget>(*form, "PrirekiKensaku")->mapTo(form->tab().page, QPoint(0, 0)),
              child<QWidget>(*form, "Pid")->mapTo(form->tab().page, QPoint(0, 0)));
}

TEST_F(EntryRoadTest, TheModeAndTheValuesKeepTheirColours)
{
    const auto colours = [](QWidget& w, QPalette::ColorRole role) {
        QStringList names;
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            names << w.palette().color(group, role).name();
        return names;
    };
    const QStringList navy(3, "#000080"), white(3, "#ffffff"), red(3, "#ff0000");
    auto form = openForm();
    // One weight of the face for all the window shows at start: a bold text
    // would have a second face read before the window first shows.
    for (const QWidget* w : form->findChildren<QWidget*>()) {
        if (w->isVisibleTo(form.get())) {
            EXPECT_EQ(w->font().weight(), form->font().weight()) << w->objectName().toStdString();
        }
    }
    auto* mode = child<QLabel>(*form, "LdousaMode");
    EXPECT_TRUE(mode->autoFillBackground());
    EXPECT_EQ(mode->contentsMargins(), QMargins(8, 2, 8, 2));
    EXPECT_EQ(colours(*mode, QPalette::WindowText), white);
    EXPECT_EQ(colours(*mode, QPalette::Window), QStringList(3, "#008000")); // green
    clickLink(*form, "LrirekiKensaku");
    EXPECT_EQ(colours(*mode, QPalette::Window), QStringList(3, "#ff8c00")); // darkorange
    EXPECT_EQ(colours(*mode, QPalette::WindowText), white);

    // The values in navy, the marks in red, also on a disabled panel.
    EXPECT_FALSE(child<QWidget>(*form, "Pid")->isEnabled());
    for (const char* name : {"Lname", "Lgcn", "Lpage", "Lzi", "LrirekiDate"})
        EXPECT_EQ(colours(*child<QLabel>(*form, name), QPalette::WindowText), navy) << name;
    int marks = 0;
    for (QLabel* label : child<QWidget>(*form, "Pid")->findChildren<QLabel*>()) {
        if (label->text() == QStringLiteral("エンター")) {
            EXPECT_EQ(colours(*label, QPalette::WindowText), red);
            ++marks;
        }
    }
    EXPECT_EQ(marks, 1);

    press(*form, "BrirekiKenCan");
    EXPECT_EQ(colours(*mode, QPalette::Window), QStringList(3, "#008000"));
    press(*form, "BBsiteibi");
    typeInto(*form, "Esiteibi", "2019/06/05", false);
    press(*form, "BstartSiteibi");
    EXPECT_EQ(colours(*mode, QPalette::Window), QStringList(3, "#4169e1")); // royalblue
    EXPECT_EQ(colours(*mode, QPalette::WindowText), white);
    for (QWidget* widget : form->findChildren<QWidget*>())
        EXPECT_EQ(widget->styleSheet(), "") << widget->objectName().toStdString();
}

// ---------------------------------------------------------------- a designated day

TEST_F(EntryRoadTest, VisitOfADesignatedDay)
{
    auto form = openForm();
    press(*form, "BBsiteibi");
    EXPECT_TRUE(visible(*form, "Psiteibi"));
    // Dates that are not of this school year up to today change nothing.
    for (const char* bad : {"", "2019/06/07", "2019/03/31", "2019/02/30", "2019-06-05"}) {
        typeInto(*form, "Esiteibi", QString::fromUtf8(bad), false);
        press(*form, "BstartSiteibi");
        EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("指定日が不正です！\n今年度の今日までの日付（yyyy/mm/dd）を指定して下さい。")}) << bad;
        EXPECT_EQ(controls(*form), kNormalIdle) << bad;
    }
    form->tab().Psiteibi->MCsiteibiClick(QDate(2019, 6, 5));
    EXPECT_EQ(editText(*form, "Esiteibi"), "2019/06/05");
    press(*form, "BstartSiteibi");
    EXPECT_TRUE(takeMessages().isEmpty());
    EXPECT_FALSE(visible(*form, "Psiteibi"));
    EXPECT_EQ(controls(*form), kDesignatedDayIdle);
    EXPECT_EQ(text(*form, "LrirekiDate"), QStringLiteral("2019/06/05(水)"));
    EXPECT_EQ(editText(*form, "Einroom"), "");
    EXPECT_EQ(tagOf(*form, "Einroom"), 0);
    EXPECT_EQ(text(*form, "Loutgen"), "");

    accept(*form, "10106");
    EXPECT_EQ(controls(*form), kDesignatedDayEntry);
    EXPECT_EQ(editText(*form, "Einroom"), "");
    typeInto(*form, "Einroom", "8:50");
    typeInto(*form, "Eoutroom", "9:45", false); // not confirmed: taken at registration
    press(*form, "CB07");
    press(*form, "CBs02");
    typeInto(*form, "Etaion", "37.0", false);
    press(*form, "BBok");
    EXPECT_TRUE(takeMessages().isEmpty());
    const QString record = unscrambledLines(readBytes(tavor::RecordPath("2019", 1)));
    EXPECT_TRUE(record.startsWith(QStringLiteral("0,0001,1///1,0///2,20190605,3///3,66///4,20190006///5,10106///"
                                                 "6,石井　結衣///7,1001,佐藤　一郎///8,sickbaymgr///9,530///"
                                                 "10,585///11,1///12,1///")))
        << record.toStdString();
    QStringList history = historyLines("2019");
    EXPECT_EQ(history, QStringList{QStringLiteral(
                           "0001,20190605,66,3,530,1,585,1,20190006,10106,石井　結衣,1001:佐藤　一郎,sickbaymgr")});

    // Back in normal mode, the next pupil gets today's date and the clock.
    EXPECT_EQ(controls(*form), kNormalIdle);
    EXPECT_FALSE(form->state().mode.designatedDay);
    accept(*form, "10105");
    EXPECT_EQ(text(*form, "LmemoDATE"), "20190606");
    EXPECT_EQ(editText(*form, "Einroom"), "10:00");
}

// ---------------------------------------------------------------- the entry check

TEST_F(EntryRoadTest, EntryCheckListsTheProblemsInRuleOrder)
{
    auto form = openForm();
    using Steps = std::vector<const char*>;
    const struct {
        const char* pupil;
        Steps steps; // boxes and buttons pressed in order; the last one is a treatment
        QStringList problems;
    } cases[] = {
        {"10105", {"CBs01"}, {kNoReason}},
        {"10105", {"CBs06"}, {QStringLiteral("処置が選択されていない"), kNoReason}},
        {"10105",
         {"CBg01", "RB01", "CBs01"},
         {QStringLiteral("外科症状があるのに、発生日の入力が無い"), QStringLiteral("外科症状があるのに、発生時刻の入力が無い"),
          QStringLiteral("発生場所が選択されているのに、発生日の入力が無い"),
          QStringLiteral("発生場所が選択されているのに、発生時刻の入力が無い")}},
        {"10105", {"CBg02", "Bhday", "Bhzikoku", "CBs01"}, {QStringLiteral("外科症状があるのに、発生場所が選択されていない")}},
        {"10105",
         {"RB02", "CBh01", "CBs01"},
         {QStringLiteral("発生場所が選択されているのに、発生日の入力が無い"),
          QStringLiteral("発生場所が選択されているのに、発生時刻の入力が無い"),
          QStringLiteral("発生場所が選択されているのに、外科症状の選択が無い")}},
        {"10105", {"CB01", "Bcltaion", "CBs01"}, {QStringLiteral("内科症状にチェックがあるのに体温記載が無い")}},
        {"10105", {"CBh02", "Bclin", "CBs01"}, {QStringLiteral("保健室入室時刻が不明"), QStringLiteral("保健室入室時限が不明")}},
        {"20190099", {"CBh01", "CBs01"}, {QStringLiteral("生徒年組席が不明"), QStringLiteral("担任が不明")}},
        {"10105", {"CBh01", "CBs01", "CBs01"}, {QStringLiteral("処置が選択されていない")}},
    };
    for (const auto& c : cases) {
        accept(*form, c.pupil);
        for (const char* step : c.steps)
            press(*form, step);
        EXPECT_EQ(lines(*form, "LBerrInputLog"), c.problems) << c.steps.front();
        EXPECT_TRUE(visible(*form, "PinputErr")) << c.steps.front();
        EXPECT_EQ(text(*form, "LerrCount"), QString::number(c.problems.size()) + QStringLiteral(" 件の問題があります。"));
        EXPECT_TRUE(child<QPushButton>(*form, "BBok")->isEnabled());
        press(*form, "BBcan");
        EXPECT_FALSE(visible(*form, "PinputErr"));
    }

    // "入力確定" accepts the input; "再検査" hides the panel once nothing is
    // left; "入力中止" drops the entry.
    accept(*form, "10105");
    press(*form, "CBs01");
    press(*form, "Bkakutei");
    EXPECT_FALSE(visible(*form, "PinputErr"));
    EXPECT_EQ(lines(*form, "LBerrInputLog"), QStringList());
    press(*form, "CBs02");
    EXPECT_TRUE(visible(*form, "PinputErr"));
    press(*form, "CBh01");
    press(*form, "Bsaikakunin");
    EXPECT_FALSE(visible(*form, "PinputErr"));
    press(*form, "CBs03");
    EXPECT_FALSE(visible(*form, "PinputErr"));
    press(*form, "CBh01");
    press(*form, "CBs03");
    ASSERT_TRUE(visible(*form, "PinputErr"));
    // The panel is dragged by the mouse.
    auto* panel = child<QFrame>(*form, "PinputErr");
    const QPoint before = panel->pos();
    QTest::mousePress(panel, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseMove(panel, QPoint(40, 30));
    QTest::mouseRelease(panel, Qt::LeftButton, {}, QPoint(40, 30));
    EXPECT_EQ(panel->pos(), before + QPoint(30, 20));
    press(*form, "Btyuusi");
    EXPECT_EQ(controls(*form), kNormalIdle);
    EXPECT_TRUE(plat::listFiles(tavor::RecordFolder("2019")).isEmpty());
}

// ---------------------------------------------------------------- typed times and the PIN

TEST_F(EntryRoadTest, RegistrationTakesTheTimesTheEditsShow)
{
    auto form = openForm();
    // Times around the period bounds, typed and confirmed by leaving the edit.
    const struct {
        const char* typed;
        int minutes;
        const char* period;
        int index;
    } bounds[] = {{"8:49", 529, "時間外", 0}, {"8:50", 530, "1時間目", 1}, {"9:45", 585, "1時間目", 1},
                  {"9:50", 590, "2時間目", 2}, {"10:39", 639, "2時間目", 2}, {"10:40", 640, "時間外", 50}};
    accept(*form, "10105");
    for (const auto& b : bounds) {
        child<QLineEdit>(*form, "Einroom")->setFocus();
        typeInto(*form, "Einroom", QString::fromUtf8(b.typed), false);
        child<QLineEdit>(*form, "Etaion")->setFocus();
        EXPECT_EQ(tagOf(*form, "Einroom"), b.minutes) << b.typed;
        EXPECT_EQ(text(*form, "Lingen"), QString::fromUtf8(b.period)) << b.typed;
        EXPECT_EQ(tagOf(*form, "Lingen"), b.index) << b.typed;
    }
    // Not a time of the day: the format message on Enter and on "登録".
    for (const char* bad : {"24:00", "9:75", "1230"}) {
        typeInto(*form, "Eoutroom", QString::fromUtf8(bad));
        EXPECT_EQ(takeMessages(), QStringList{kTimeFormat}) << bad;
        press(*form, "BBok");
        EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("保健室退室時刻の入力形式が不正です！（ｈｈ：ｍｍ）")}) << bad;
        EXPECT_TRUE(child<QLineEdit>(*form, "Eoutroom")->hasFocus());
    }
    EXPECT_TRUE(plat::listFiles(tavor::RecordFolder("2019")).isEmpty());

    typeInto(*form, "Einroom", "9:10", false);
    typeInto(*form, "Eoutroom", "9:55", false);
    press(*form, "BBok");
    EXPECT_TRUE(takeMessages().isEmpty());
    EXPECT_TRUE(unscrambledLines(readBytes(tavor::RecordPath("2019", 1))).contains("///9,550///10,595///11,1///12,2///"));
    EXPECT_TRUE(form->state().history.size() == 1
                && UnscrambleText(form->state().history.lines()[0]).startsWith("0001,20190606,67,4,550,1,595,2,"));
}

TEST_F(EntryRoadTest, AProtectedVisitNeedsAUsablePin)
{
    auto form = openForm();
    accept(*form, "10105");
    press(*form, "SPsecu");
    EXPECT_TRUE(visible(*form, "Psecu"));
    press(*form, "CBsecu");
    EXPECT_TRUE(child<QLineEdit>(*form, "MEsecu")->hasFocus());
    for (const char* bad : {"", "0", "12345", "12a"}) {
        typeInto(*form, "MEsecu", QString::fromUtf8(bad), false);
        press(*form, "BBok");
        EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("セキュリティコードは、１～４桁の数値（0以外）で入力して下さい！")}) << bad;
        EXPECT_TRUE(plat::listFiles(tavor::RecordFolder("2019")).isEmpty()) << bad;
    }
    typeInto(*form, "MEsecu", "0042", false);
    press(*form, "BBok");
    EXPECT_TRUE(takeMessages().isEmpty());
    EXPECT_TRUE(unscrambledLines(readBytes(tavor::RecordPath("2019", 1))).startsWith("0,0001,1///1,0042///"));

    // Hiding the protection panel unticks the box and empties the PIN.
    accept(*form, "10105");
    press(*form, "CBsecu");
    typeInto(*form, "MEsecu", "77", false);
    press(*form, "SPsecu");
    EXPECT_FALSE(child<QCheckBox>(*form, "CBsecu")->isChecked());
    EXPECT_EQ(editText(*form, "MEsecu"), "");
}

TEST_F(EntryRoadTest, SmallHandlersOfTheForm)
{
    auto form = openForm();
    accept(*form, "10105");
    press(*form, "RB04");
    press(*form, "BresetBasyo");
    EXPECT_FALSE(child<QRadioButton>(*form, "RB04")->isChecked());
    press(*form, "BresetSyoken");
    EXPECT_EQ(child<QPlainTextEdit>(*form, "Msyoken")->toPlainText(), "");
    press(*form, "Bhday");
    EXPECT_EQ(editText(*form, "EzikoDay"), "2019/06/06");
    press(*form, "Bhzikoku");
    EXPECT_EQ(editText(*form, "EzikoZikoku"), "10:00");
    press(*form, "Bcldate");
    EXPECT_EQ(editText(*form, "EzikoDay"), "");
    // Choosing a homeroom item leaves its TanninText.
    auto* tannin = child<QComboBox>(*form, "CBtannin");
    tannin->setEditText(QStringLiteral("1001,佐藤　一郎,101"));
    form->CBtanninExit();
    EXPECT_EQ(tannin->currentText(), kSato);
    tannin->setEditText(QStringLiteral("a,b,c,d"));
    form->CBtanninExit();
    EXPECT_EQ(tannin->currentText(), "a,b,c,d");
}

// ---------------------------------------------------------------- the history search

class HistoryRoadTest : public EntryRoadTest {
protected:
    void SetUp() override
    {
        EntryRoadTest::SetUp();
        VisitEntry second = SampleVisit("20190006", "20190605", 66, 3);
        second.secu = true;
        second.secuPin = "1234";
        const VisitEntry visits[] = {SampleVisit("20190005", "20190606", 67, 4), second,
                                     SampleVisit("20190005", "20190604", 65, 2)};
        QStringList history;
        QDir().mkpath(host(tavor::RecordFolder("2019")));
        for (int n = 1; n <= 3; ++n) {
            const VisitEntry& v = visits[n - 1];
            writeBytes(tavor::RecordPath("2019", n), RecordFileBytes(BuildHokenRecord(v, n, false)));
            InsertHistoryLine(history, ScrambleText(BuildRirekiLine(v, n)));
        }
        SaveHistory("2019", history);
    }

    static QStringList hitNumbers(QWidget& form)
    {
        QStringList numbers;
        for (const QString& line : lines(form, "LBrirekiHitData"))
            numbers << line.left(4);
        numbers.sort();
        return numbers;
    }
    static void tick(QWidget& form, const char* box, const char* edit, const QString& typed)
    {
        press(form, box);
        typeInto(form, edit, typed, false);
    }
};

TEST_F(HistoryRoadTest, SearchCriteria)
{
    auto form = openForm();
    clickLink(*form, "LrirekiKensaku");
    EXPECT_EQ(controls(*form), kHistoryIdle);
    for (const char* menu : {"N5", "N6", "N7"})
        EXPECT_FALSE(action(*form, menu)->isEnabled()) << menu;

    press(*form, "BkensakuRireki");
    EXPECT_EQ(hitNumbers(*form), QStringList({"0001", "0002", "0003"}));
    tick(*form, "CBr04", "ErirekiSeitoId", "20190005");
    EXPECT_TRUE(child<QLineEdit>(*form, "ErirekiSeitoId")->hasFocus());
    press(*form, "BkensakuRireki");
    EXPECT_EQ(hitNumbers(*form), QStringList({"0001", "0003"}));
    // A prefix of the pupil ID finds visits dated in the same year too.
    tick(*form, "CBr04", "ErirekiSeitoId", "2019");
    press(*form, "CBr04");
    press(*form, "BkensakuRireki");
    EXPECT_EQ(hitNumbers(*form), QStringList({"0001", "0002", "0003"}));
    press(*form, "Breset4");
    EXPECT_FALSE(child<QCheckBox>(*form, "CBr04")->isChecked());
    EXPECT_EQ(editText(*form, "ErirekiSeitoId"), "");

    // The date range, from the calendar or typed.
    press(*form, "CBr01");
    EXPECT_TRUE(child<QLineEdit>(*form, "ErirekiStDate")->hasFocus());
    form->tab().PrirekiKensaku->MCdateClick(QDate(2019, 6, 5));
    EXPECT_EQ(editText(*form, "ErirekiStDate"), "20190605");
    press(*form, "BkensakuRireki");
    EXPECT_EQ(hitNumbers(*form), QStringList({"0001", "0002"}));
    tick(*form, "CBr02", "ErirekiEdDate", "20190605");
    press(*form, "BkensakuRireki");
    EXPECT_EQ(hitNumbers(*form), QStringList({"0002"}));
    typeInto(*form, "ErirekiEdDate", "2019065", false);
    press(*form, "BkensakuRireki");
    EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("終了年月日が不正です！（YYYYMMDD）")});
    EXPECT_EQ(hitNumbers(*form), QStringList());
    clickLink(*form, "LresetAll");
    for (const char* box : {"CBr01", "CBr02", "CBr03", "CBr04", "CBr05", "CBr06", "CBr07", "CBr08"})
        EXPECT_FALSE(child<QCheckBox>(*form, box)->isChecked()) << box;
    EXPECT_EQ(editText(*form, "ErirekiStDate"), "");

    // The weekday, the name and the staff.
    press(*form, "CBr03");
    child<QComboBox>(*form, "CBrirekiWeek")->setCurrentIndex(2);
    press(*form, "BkensakuRireki");
    EXPECT_EQ(hitNumbers(*form), QStringList({"0003"}));
    press(*form, "Breset3");
    EXPECT_EQ(child<QComboBox>(*form, "CBrirekiWeek")->currentIndex(), -1);
    press(*form, "CBr06");
    child<QLineEdit>(*form, "ErirekiSeitoName")->setText(QStringLiteral("石井"));
    tick(*form, "CBr08", "ErirekiTantousya", "sickbay");
    press(*form, "BkensakuRireki");
    EXPECT_EQ(hitNumbers(*form), QStringList({"0002"}));
    clickLink(*form, "LselAll");
    EXPECT_EQ(hitNumbers(*form), QStringList({"0001", "0002", "0003"}));

    press(*form, "BrirekiKenCan");
    EXPECT_EQ(controls(*form), kNormalIdle);
    // The criteria stay; the hits are emptied when the mode is entered again.
    clickLink(*form, "LrirekiKensaku");
    EXPECT_TRUE(child<QCheckBox>(*form, "CBr06")->isChecked());
    EXPECT_EQ(lines(*form, "LBrirekiHitData"), QStringList());
}

TEST_F(HistoryRoadTest, AHitIsOpenedCorrectedAndWrittenBack)
{
    auto form = openForm();
    clickLink(*form, "LrirekiKensaku");
    clickLink(*form, "LselAll");
    const QStringList hits = lines(*form, "LBrirekiHitData");
    const auto rowOf = [&hits](const char* number) { return int(hits.indexOf(QRegularExpression(QString("^") + number + ",.*"))); };
    const QStringList historyBefore = form->state().history.lines();

    clickLine(*form, "LBrirekiHitData", rowOf("0001"));
    EXPECT_EQ(controls(*form), kHistoryEntry);
    EXPECT_EQ(text(*form, "Lpage"), "0001");
    EXPECT_EQ(text(*form, "Lname"), kYamada);
    EXPECT_EQ(text(*form, "Lgr") + text(*form, "Lcl") + text(*form, "Lcn"), "10105");
    // A draft cannot be saved in history mode.
    form->BBokClick(child<QPushButton>(*form, "Bkakikake"));
    EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("履歴モードは、書きかけ登録を実行できません！")});
    press(*form, "CBs03");
    EXPECT_FALSE(visible(*form, "PinputErr")); // no check in history mode
    typeInto(*form, "Eoutroom", "10:25", false);
    press(*form, "BBok");
    EXPECT_TRUE(takeMessages().isEmpty());
    const QString record = unscrambledLines(readBytes(tavor::RecordPath("2019", 1)));
    EXPECT_TRUE(record.startsWith("0,0001,1///")) << record.toStdString();
    EXPECT_TRUE(record.contains("///10,625///")) << record.toStdString();
    EXPECT_TRUE(record.contains("///24,101000000000000///")) << record.toStdString();
    // The record's history line is replaced by the corrected one.
    VisitEntry corrected = SampleVisit("20190005");
    corrected.outMinutes = 625;
    corrected.outPeriodIndex = 2;
    QStringList historyAfter = historyBefore;
    PutHistoryLine(historyAfter, 1, ScrambleText(BuildRirekiLine(corrected, 1)));
    EXPECT_NE(historyAfter, historyBefore);
    EXPECT_EQ(form->state().history.lines(), historyAfter);
    EXPECT_EQ(readBytes(tavor::RirekiPath("2019")), tavor::encodeLines(historyAfter, tavor::Encoding::Utf16LE));
    EXPECT_FALSE(plat::fileExists(tavor::RecordPath("2019", 4)));
    EXPECT_EQ(controls(*form), kHistoryIdle);
    EXPECT_EQ(lines(*form, "LBrirekiHitData"), hits);
    EXPECT_TRUE(child<QListWidget>(*form, "LBrirekiHitData")->hasFocus());

    // A protected record asks for its PIN.
    clickLine(*form, "LBrirekiHitData", rowOf("0002"));
    EXPECT_TRUE(visible(*form, "PrirekiPass"));
    typeInto(*form, "ErirekiPass", "");
    EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("パスワードが違います！")});
    typeInto(*form, "ErirekiPass", "1234");
    EXPECT_EQ(controls(*form), kHistoryEntry);
    EXPECT_EQ(text(*form, "Lpage"), "0002");
    press(*form, "BBcan");
    EXPECT_EQ(controls(*form), kHistoryIdle);

    // A hit whose record is gone.
    ASSERT_TRUE(QFile::remove(host(tavor::RecordPath("2019", 3))));
    clickLine(*form, "LBrirekiHitData", rowOf("0003"));
    EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("選択した記録のファイルが見つかりません！")});
    EXPECT_EQ(controls(*form), kHistoryIdle);
}

// ---------------------------------------------------------------- many terminals, the date

TEST_F(EntryRoadTest, ANumberTakenMeanwhileIsNeverOverwritten)
{
    auto form = openForm();
    EXPECT_EQ(text(*form, "Lpage"), "0001");
    // The nurse is told where the visit went, on the status line: no box
    // stops her. A draft says that it was stored as a draft.
    const struct {
        const char* button;
        int taken;
        QString notice;
        const char* stored;
    } cases[] = {
        {"BBok", 1, QStringLiteral("書類番号 0001 は他の端末が使用したため、書類番号 0002 で登録しました。"),
         "0,0002,1///"},
        {"Bkakikake", 3,
         QStringLiteral("書類番号 0003 は他の端末が使用したため、書類番号 0004 を書きかけで登録しました。"),
         "0,0004,0///"},
    };
    for (const auto& c : cases) {
        writeBytes(tavor::RecordPath("2019", c.taken), "other terminal");
        accept(*form, "10105");
        press(*form, c.button);
        EXPECT_TRUE(takeMessages().isEmpty()) << c.button;
        EXPECT_EQ(text(*form, "Ltouroku"), c.notice);
        EXPECT_EQ(readBytes(tavor::RecordPath("2019", c.taken)), QByteArray("other terminal")) << c.button;
        EXPECT_TRUE(unscrambledLines(readBytes(tavor::RecordPath("2019", c.taken + 1))).startsWith(c.stored))
            << c.button;
        EXPECT_EQ(text(*form, "Lpage"), tavor::RecordNumberText(c.taken + 2)) << c.button;
    }
    EXPECT_TRUE(UnscrambleText(form->state().history.lines().value(0)).startsWith("0002,"));
    EXPECT_EQ(form->state().history.size(), 1);
    EXPECT_TRUE(form->state().drafts.lines.value(0).startsWith("0004,"));
}

TEST_F(EntryRoadTest, TheCountTheSearchAndTheDraftPanelSeeOtherTerminalsWork)
{
    auto form = openForm();
    accept(*form, "10106");
    EXPECT_EQ(text(*form, "Lrirekicount"), "0");
    press(*form, "BBcan");
    // Another terminal registers a visit and saves a draft.
    const VisitEntry other = SampleVisit("20190006", "20190606", 67, 4);
    QStringList history;
    ASSERT_EQ(AddHistoryLineShared("2019", history, ScrambleText(BuildRirekiLine(other, 7))), SharedUpdate::Done);
    accept(*form, "10106");
    EXPECT_EQ(text(*form, "Lrirekicount"), "1");
    press(*form, "BBcan");
    tavor::LineList drafts;
    ASSERT_EQ(UpdateDraftListShared(drafts, [&](QStringList& lines) { PutDraftLine(lines, BuildKakikakeLine(other, 8)); }),
              SharedUpdate::Done);
    action(*form, "N7")->trigger();
    EXPECT_EQ(lines(*form, "LBkakikake"), QStringList{BuildKakikakeLine(other, 8)});
    clickLink(*form, "LclosePkakikake");
    clickLink(*form, "LrirekiKensaku");
    clickLink(*form, "LselAll");
    EXPECT_EQ(lines(*form, "LBrirekiHitData"), QStringList{BuildRirekiLine(other, 7)});
}

TEST_F(EntryRoadTest, ABusyHistoryLeavesTheFormForAnotherPress)
{
    auto form = openForm();
    accept(*form, "10105");
    writeBytes(tavor::RirekiPath("2019") + ".lock", "held");
    press(*form, "BBok");
    EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("他の端末が保存中です。もう一度登録して下さい。")});
    // Nothing is written while the lock is busy; the entry is still open.
    EXPECT_EQ(text(*form, "Lpage"), "0001");
    EXPECT_FALSE(plat::fileExists(tavor::RecordPath("2019", 1)));
    EXPECT_EQ(controls(*form), kNormalEntry);
    EXPECT_EQ(editText(*form, "Eid"), "20190005");
    EXPECT_TRUE(form->state().history.isEmpty());

    ASSERT_TRUE(QFile::remove(host(tavor::RirekiPath("2019") + ".lock")));
    press(*form, "BBok");
    EXPECT_TRUE(takeMessages().isEmpty());
    EXPECT_EQ(plat::listFiles(tavor::RecordFolder("2019")), QStringList{"2019_0001"});
    QStringList history = historyLines("2019");
    ASSERT_EQ(history.size(), 1);
    EXPECT_TRUE(history[0].startsWith("0001,"));
    EXPECT_EQ(controls(*form), kNormalIdle);
}

TEST_F(EntryRoadTest, TheDateFollowsTheClockAtEachReset)
{
    auto form = openForm();
    setNow(2019, 6, 7, 9, 0);
    form->ResetEntryForm();
    EXPECT_EQ(text(*form, "Ltoday"), "20190607");
    EXPECT_EQ(text(*form, "LrirekiDate"), QStringLiteral("2019/06/07(金)"));
    accept(*form, "10105");
    EXPECT_EQ(text(*form, "LmemoDATE"), "20190607");
    EXPECT_EQ(tagOf(*form, "LmemoDATE"), 68);
    EXPECT_EQ(tagOf(*form, "LmemoWEEK"), 5);

    setNow(2020, 4, 1, 9, 0);
    form->ResetEntryForm();
    EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("年度が変わりました！\nこのメニューを終了して、起動し直して下さい。")});
    EXPECT_EQ(text(*form, "Ltnendo"), "2019");
    EXPECT_EQ(text(*form, "Ltoday"), "20190607");
}

// ---------------------------------------------------------------- under the right date, once, never lost

TEST_F(EntryRoadTest, TheDateFollowsTheClockPastMidnightWhileIdle)
{
    setNow(2019, 6, 6, 23, 59);
    auto form = openForm();
    // The clock passes midnight with nothing else happening but its tick.
    setNow(2019, 6, 7, 0, 1);
    form->TsystimerTimer();
    EXPECT_EQ(text(*form, "Ltoday"), "20190607");
    EXPECT_EQ(text(*form, "Lday"), "7");
    EXPECT_EQ(text(*form, "LrirekiDate"), QStringLiteral("2019/06/07(金)"));
    accept(*form, "10105");
    press(*form, "BBok");
    QStringList history = historyLines("2019");
    ASSERT_EQ(history.size(), 1);
    EXPECT_TRUE(history[0].startsWith("0001,20190607,68,5,")) << history[0].toStdString();

    // Without a tick, the pupil accepted after midnight takes the new day; a
    // pupil accepted before it keeps the day of acceptance.
    setNow(2019, 6, 8, 0, 0);
    accept(*form, "10105");
    EXPECT_EQ(text(*form, "LmemoDATE"), "20190608");
    setNow(2019, 6, 9, 0, 1);
    form->TsystimerTimer();
    EXPECT_EQ(text(*form, "LmemoDATE"), "20190608");
    EXPECT_EQ(text(*form, "LrirekiDate"), QStringLiteral("2019/06/08(土)"));
    press(*form, "BBok");
    history = historyLines("2019");
    ASSERT_EQ(history.size(), 2);
    EXPECT_TRUE(history[1].startsWith("0002,20190608,69,6,")) << history[1].toStdString();
    EXPECT_EQ(text(*form, "LrirekiDate"), QStringLiteral("2019/06/09(日)"));
}

TEST_F(EntryRoadTest, ADraftFinishedTwiceHasOneHistoryLine)
{
    auto first = openForm();
    accept(*first, "10105");
    press(*first, "Bkakikake");
    // Two terminals open the same draft; both finish it.
    auto second = openForm();
    for (TMainForm* form : {second.get(), first.get()}) {
        action(*form, "N7")->trigger();
        clickLine(*form, "LBkakikake", 0);
        ASSERT_EQ(controls(*form), kDraftOpened);
    }
    press(*first, "BBok");
    // Saved as a draft again after the other terminal finished it: refused,
    // the record stays finished.
    press(*second, "Bkakikake");
    EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("この書きかけは他の端末で登録済みです。書きかけ登録はできません。")});
    EXPECT_TRUE(unscrambledLines(readBytes(tavor::RecordPath("2019", 1))).startsWith("0,0001,1///"));
    EXPECT_EQ(readBytes(tavor::kKakikakePath), QByteArray());
    press(*second, "BBok");
    EXPECT_TRUE(takeMessages().isEmpty());
    QStringList history = historyLines("2019");
    EXPECT_EQ(history.size(), 1);
    EXPECT_EQ(readBytes(tavor::kKakikakePath), QByteArray());

    // A finish refused by a busy draft list, cancelled, reopened and
    // finished: still one line.
    accept(*first, "10106");
    press(*first, "Bkakikake");
    action(*first, "N7")->trigger();
    clickLine(*first, "LBkakikake", 0);
    writeBytes(tavor::kKakikakeLockPath, "held");
    press(*first, "BBok");
    EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("他の端末が保存中です。もう一度登録して下さい。")});
    press(*first, "BBcan");
    ASSERT_TRUE(QFile::remove(host(tavor::kKakikakeLockPath)));
    action(*first, "N7")->trigger();
    clickLine(*first, "LBkakikake", 0);
    press(*first, "BBok");
    history = historyLines("2019");
    EXPECT_EQ(history.size(), 2);
    EXPECT_EQ(readBytes(tavor::kKakikakePath), QByteArray());
}

TEST_F(EntryRoadTest, ALockThatCannotBeMadeIsAFailedWrite)
{
    auto form = openForm();
    accept(*form, "10105");
    ASSERT_TRUE(QDir(host(QStringLiteral("\\TavorData\\HOKENSITU\\rireki"))).removeRecursively());
    press(*form, "BBok");
    EXPECT_EQ(takeMessages(), QStringList{plat::PlatformError(plat::PlatformError::Kind::Write,
                                                              tavor::RirekiLockPath("2019")).message()});
    EXPECT_TRUE(plat::listFiles(tavor::RecordFolder("2019")).isEmpty());
    EXPECT_EQ(controls(*form), kNormalEntry);
}

TEST_F(EntryRoadTest, NoRecordIsLeftWithoutItsLine)
{
    auto form = openForm();
    // A draft refused by a busy draft list, then dropped.
    accept(*form, "10105");
    writeBytes(tavor::kKakikakeLockPath, "held");
    press(*form, "Bkakikake");
    EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("他の端末が保存中です。もう一度登録して下さい。")});
    press(*form, "BBcan");
    EXPECT_TRUE(plat::listFiles(tavor::RecordFolder("2019")).isEmpty());
    ASSERT_TRUE(QFile::remove(host(tavor::kKakikakeLockPath)));

    // A finished visit whose history cannot be read (a folder in its place).
    ASSERT_TRUE(QDir().mkpath(host(tavor::RirekiPath("2019"))));
    accept(*form, "10105");
    press(*form, "BBok");
    EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("ファイル \\TavorData\\HOKENSITU\\rireki\\rireki_2019 を開けません。")});
    press(*form, "BBcan");
    EXPECT_TRUE(plat::listFiles(tavor::RecordFolder("2019")).isEmpty());
}

TEST_F(EntryRoadTest, TheDesignatedDayCannotStartDuringAnEntry)
{
    auto form = openForm();
    press(*form, "BBsiteibi");
    form->tab().Psiteibi->MCsiteibiClick(QDate(2019, 6, 5));
    accept(*form, "10105");
    EXPECT_FALSE(visible(*form, "Psiteibi"));
    press(*form, "BstartSiteibi");
    EXPECT_EQ(controls(*form), kNormalEntry);
    EXPECT_EQ(text(*form, "LmemoDATE"), "20190606");
    EXPECT_EQ(editText(*form, "Einroom"), "10:00");
}

TEST_F(EntryRoadTest, AKeyThatFindsNoPupilLeavesNothingOfTheLastOne)
{
    auto form = openForm();
    accept(*form, "10105");
    ASSERT_EQ(text(*form, "Lname"), kYamada);
    // Class 3 has no roster: the name and the teacher of 10105 go.
    accept(*form, "10305");
    EXPECT_EQ(text(*form, "Lname"), QStringLiteral("氏名不明"));
    EXPECT_EQ(child<QComboBox>(*form, "CBtannin")->currentText(), "");
    EXPECT_EQ(text(*form, "Lgr") + text(*form, "Lcl") + text(*form, "Lcn"), "10305");
    press(*form, "BBcan");
    // A key that is not five or eight digits is refused and shows nothing.
    for (const char* key : {"abcde", "2019ab05", "1.105"}) {
        accept(*form, QString::fromUtf8(key));
        EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("年組席番号（５桁）または学籍番号（８桁）を半角数字で入力して下さい！")}) << key;
        EXPECT_EQ(text(*form, "Lgr") + text(*form, "Lcl") + text(*form, "Lcn") + text(*form, "Lname"), "") << key;
        EXPECT_EQ(controls(*form), kNormalIdle) << key;
    }
}

// A visit names one pupil. Once the pupil field no longer holds the key by
// which the pupil shown was taken, that pupil goes from the form, and neither
// "登録" nor "書きかけ登録" stores the visit until Enter takes the pupil the
// field names; the record, its history line and the month's list then name
// that pupil alone.
TEST_F(EntryRoadTest, AVisitIsStoredForThePupilItsFieldNamesOnly)
{
    auto form = openForm();
    accept(*form, "10105");
    ASSERT_EQ(text(*form, "Lname"), kYamada);
    auto* eid = child<QLineEdit>(*form, "Eid");
    eid->selectAll();
    QTest::keyClicks(eid, "10106");
    EXPECT_EQ(pupilShown(*form), kNoPupil);
    press(*form, "CB01");
    typeInto(*form, "Etaion", "36.5", false);
    press(*form, "CBs02");
    for (const char* button : {"Bkakikake", "BBok"}) {
        press(*form, button);
        EXPECT_EQ(takeMessages(), QStringList{kPupilNotTakenMessage}) << button;
        EXPECT_TRUE(eid->hasFocus()) << button;
    }
    EXPECT_TRUE(plat::listFiles(tavor::RecordFolder("2019")).isEmpty());
    EXPECT_FALSE(plat::fileExists(tavor::RirekiPath("2019")));
    EXPECT_FALSE(plat::fileExists(tavor::kKakikakePath));
    EXPECT_EQ(controls(*form), kNormalEntry);

    QTest::keyClick(eid, Qt::Key_Return);
    EXPECT_EQ(pupilShown(*form), QStringLiteral("1|01|06|石井　結衣|10106|1001,佐藤　一郎|0|20190006"));
    press(*form, "BBok");
    EXPECT_TRUE(takeMessages().isEmpty());
    const QString record = unscrambledLines(readBytes(tavor::RecordPath("2019", 1)));
    EXPECT_TRUE(record.contains(QStringLiteral("///4,20190006///5,10106///6,石井　結衣///7,1001,佐藤　一郎///")))
        << record.toStdString();
    EXPECT_TRUE(record.contains("///15,36.5///21,10000000000000000000///")) << record.toStdString();
    EXPECT_EQ(historyLines("2019"),
              QStringList{QStringLiteral(
                  "0001,20190606,67,4,600,2,600,2,20190006,10106,石井　結衣,1001:佐藤　一郎,sickbaymgr")});
    KirokuCache cache;
    const QStringList csv = MonthListLines(kListCsv, BuildMonthList("2019", "6", form->state().zigen, cache),
                                           {"2019", "6", "2019/06/06"});
    ASSERT_EQ(csv.size(), 3);
    EXPECT_TRUE(csv[2].contains(QStringLiteral("10106:石井　結衣/20190006(1001:佐藤　一郎)"))) << csv[2].toStdString();
    EXPECT_FALSE(csv[2].contains(QStringLiteral("山田"))) << csv[2].toStdString();
}

// Backspacing the field takes a roster key of five characters on the way
// (20190: grade 2, class 01, seat 90, whose roster has no such pupil); none
// of what it showed stays once the field holds anything else.
TEST_F(EntryRoadTest, BackspacingThePupilFieldLeavesNothingOfAPupilShown)
{
    writeBytes(tavor::ClassRosterPath("2019", 2, 1), cp932Lines({QStringLiteral("1002,田中　花子")}));
    auto form = openForm();
    accept(*form, "10105");
    auto* eid = child<QLineEdit>(*form, "Eid");
    ASSERT_EQ(eid->text(), "20190005");
    const struct {
        Qt::Key key;
        const char* left;
    } keys[] = {{Qt::Key_Backspace, "2019000"}, {Qt::Key_Backspace, "201900"}, {Qt::Key_Backspace, "20190"},
                {Qt::Key_Backspace, "2019"},    {Qt::Key_Backspace, "201"},    {Qt::Key_Backspace, "20"},
                {Qt::Key_Backspace, "2"},       {Qt::Key_Backspace, ""},       {Qt::Key_3, "3"}};
    for (const auto& k : keys) {
        QTest::keyClick(eid, k.key);
        ASSERT_EQ(eid->text(), QString::fromLatin1(k.left));
        EXPECT_EQ(pupilShown(*form), kNoPupil) << k.left;
    }
}

// The status line shows the hint of the control under the mouse beside the
// note of the last registration: a hint longer than its room is cut with
// "…" before the note, also when the note grows.
TEST_F(EntryRoadTest, ALongHintStopsShortOfTheRegistrationNote)
{
    auto form = openForm();
    accept(*form, "10105");
    press(*form, "BBok");
    auto* hint = child<QLabel>(*form, "Lhint");
    auto* note = child<QLabel>(*form, "Ltouroku");
    const QString eidHint = child<QWidget>(*form, "Eid")->statusTip();
    QStatusTipEvent tip(eidHint);
    QApplication::sendEvent(child<QWidget>(*form, "Eid"), &tip);
    const auto apart = [&] {
        QApplication::processEvents();
        const QString shown = hint->text();
        EXPECT_TRUE(shown.endsWith(u'…')) << shown.toStdString();
        EXPECT_TRUE(eidHint.startsWith(shown.chopped(1))) << shown.toStdString();
        EXPECT_LE(hint->fontMetrics().horizontalAdvance(shown), hint->contentsRect().width());
        EXPECT_LT(hint->geometry().right(), note->geometry().left());
        return hint->fontMetrics().horizontalAdvance(shown);
    };
    const int before = apart();
    writeBytes(tavor::RecordPath("2019", 2), "other terminal");
    accept(*form, "10105");
    press(*form, "BBok");
    EXPECT_EQ(note->text(), QStringLiteral("書類番号 0002 は他の端末が使用したため、書類番号 0003 で登録しました。"));
    EXPECT_LT(apart(), before);
    // The mouse leaving the control clears it.
    QStatusTipEvent none{QString()};
    QApplication::sendEvent(child<QWidget>(*form, "Eid"), &none);
    EXPECT_EQ(hint->text(), "");
}

TEST_F(EntryRoadTest, ValuesThatWouldReadBackChangedAreRefused)
{
    auto form = openForm();
    const struct {
        const char* edit;
        const char* typed;
        QString message;
    } cases[] = {
        {"EzikoDay", "2026/99/99", QStringLiteral("発生日が不正です！（yyyy/mm/dd）")},
        {"EzikoDay", "2019/02/30", QStringLiteral("発生日が不正です！（yyyy/mm/dd）")},
        {"EzikoDay", "06/06", QStringLiteral("発生日が不正です！（yyyy/mm/dd）")},
        {"EzikoDay", "2019/03/31", QStringLiteral("発生日は、利用日と同じ年度（4月1日～3月31日）の日付で入力して下さい！")}, // the school year before the visit's
        {"EzikoDay", "2020/04/01", QStringLiteral("発生日は、利用日と同じ年度（4月1日～3月31日）の日付で入力して下さい！")},
        {"EzikoZikoku", "99:99", QStringLiteral("発生時刻が不正です！（hh:mm、00:00～23:59）")},
        {"EzikoZikoku", "24:00", QStringLiteral("発生時刻が不正です！（hh:mm、00:00～23:59）")},
        {"EzikoZikoku", "9.30", QStringLiteral("発生時刻が不正です！（hh:mm、00:00～23:59）")},
        {"Eoutroom", "ab:cd", QStringLiteral("保健室退室時刻の入力形式が不正です！（ｈｈ：ｍｍ）")},
        {"Einroom", "9:3x", QStringLiteral("保健室入室時刻の入力形式が不正です！（ｈｈ：ｍｍ）")},
    };
    for (const auto& c : cases) {
        accept(*form, "10105");
        typeInto(*form, c.edit, QString::fromUtf8(c.typed), false);
        press(*form, "BBok");
        EXPECT_EQ(takeMessages(), QStringList{c.message}) << c.typed;
        EXPECT_TRUE(child<QLineEdit>(*form, c.edit)->hasFocus()) << c.typed;
        EXPECT_TRUE(plat::listFiles(tavor::RecordFolder("2019")).isEmpty()) << c.typed;
        press(*form, "BBcan");
    }
    // Real values are stored.
    accept(*form, "10105");
    typeInto(*form, "EzikoDay", "2019/06/05", false);
    typeInto(*form, "EzikoZikoku", "9:30", false);
    press(*form, "BBok");
    EXPECT_TRUE(unscrambledLines(readBytes(tavor::RecordPath("2019", 1))).contains("///13,66///14,570///"));
}

TEST_F(EntryRoadTest, ClosingWithAnEntryOpenAsksFirst)
{
    auto form = openForm();
    accept(*form, "10105");
    plat::DialogSeam::queueAnswer(false);
    press(*form, "BBclose");
    EXPECT_TRUE(form->isVisible());
    const auto shown = plat::DialogSeam::takeShown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, QStringLiteral("入力中のデータは保存されません。終了しますか？"));
    plat::DialogSeam::queueAnswer(true);
    press(*form, "BBclose");
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(plat::DialogSeam::takeShown().size(), 1u);

    // Without an open entry it closes as before.
    auto idle = openForm();
    press(*idle, "BBclose");
    EXPECT_FALSE(idle->isVisible());
    EXPECT_TRUE(plat::DialogSeam::takeShown().empty());
}

TEST_F(HistoryRoadTest, AnOpenedVisitShowsThePupilsVisitCount)
{
    auto form = openForm();
    clickLink(*form, "LrirekiKensaku");
    clickLink(*form, "LselAll");
    const QStringList hits = lines(*form, "LBrirekiHitData");
    clickLine(*form, "LBrirekiHitData", int(hits.indexOf(QRegularExpression("^0001,.*"))));
    EXPECT_EQ(text(*form, "Lpage"), "0001");
    EXPECT_EQ(text(*form, "Lrirekicount"), "2");
}

TEST_F(EntryRoadTest, TheProtectionPanelOpensWithoutMovingTheForm)
{
    auto form = openForm();
    accept(*form, "10105");
    const auto places = [&form] {
        QList<QRect> at;
        for (const char* name : {"Pid", "Pdate", "Psyoken", "Psyoti", "Ptouroku", "Pkiroku", "Lpage", "SPsecu"}) {
            auto* w = child<QWidget>(*form, name);
            at << QRect(w->mapTo(form.get(), QPoint(0, 0)), w->size());
        }
        return at;
    };
    QApplication::processEvents();
    const QList<QRect> before = places();
    press(*form, "SPsecu");
    QApplication::processEvents();
    ASSERT_TRUE(visible(*form, "Psecu"));
    EXPECT_EQ(places(), before);
    press(*form, "SPsecu");
    QApplication::processEvents();
    EXPECT_EQ(places(), before);
}

// ---------------------------------------------------------------- the start-up repair

TEST_F(CarelogFormTest, StartUpLinksInRecordsThatNothingReaches)
{
    writeMasterData();
    writeRoster();
    QDir().mkpath(host(tavor::RecordFolder("2019")));
    // A finished record and a draft whose terminal stopped before their
    // lines, a record that is reached, an empty and a damaged record file.
    VisitEntry draft = SampleVisit("20190006");
    draft.inPeriodIndex = 2;
    writeBytes(tavor::RecordPath("2019", 1), RecordFileBytes(BuildHokenRecord(SampleVisit("20190005"), 1, false)));
    writeBytes(tavor::RecordPath("2019", 2), RecordFileBytes(BuildHokenRecord(draft, 2, true)));
    writeBytes(tavor::RecordPath("2019", 3), RecordFileBytes(BuildHokenRecord(SampleVisit("20190005"), 3, false)));
    writeBytes(tavor::RecordPath("2019", 4), QByteArray());
    writeBytes(tavor::RecordPath("2019", 5), "damaged");
    SaveHistory("2019", {ScrambleText(BuildRirekiLine(SampleVisit("20190005"), 3))});

    TMainForm form;
    showStarted(form);
    EXPECT_TRUE(takeMessages().isEmpty());
    QStringList history;
    unscrambledLines(readBytes(tavor::RirekiPath("2019")), &history);
    history.sort();
    EXPECT_EQ(history,
              QStringList({QStringLiteral("0001,20190606,67,4,600,3,620,3,20190005,10105,山田　太郎,1001:佐藤　一郎,sickbaymgr"),
                           QStringLiteral("0003,20190606,67,4,600,3,620,3,20190005,10105,山田　太郎,1001:佐藤　一郎,sickbaymgr")}));
    const QString draftLine = QStringLiteral(
        "0002,2019年06月06日,2時間目,1年01組06席,石井　結衣,20190006,1001:佐藤　一郎,sickbaymgr");
    EXPECT_EQ(readBytes(tavor::kKakikakePath), cp932Lines({draftLine}));
    EXPECT_EQ(form.state().drafts.lines, QStringList{draftLine});
    EXPECT_EQ(form.state().history.size(), 2);
    EXPECT_FALSE(QFileInfo::exists(host(tavor::RirekiLockPath("2019"))));

    // A second start finds nothing left to link in.
    const QByteArray before = readBytes(tavor::RirekiPath("2019"));
    TMainForm again;
    showStarted(again);
    EXPECT_EQ(readBytes(tavor::RirekiPath("2019")), before);
    EXPECT_EQ(readBytes(tavor::kKakikakePath), cp932Lines({draftLine}));
}

// A terminal left alone links in what no line reaches (a history line that a
// share client's cache kept from another terminal's registration, a terminal
// stopped between a record and its line) after three minutes without key or
// mouse input: once per such stretch, never while an entry is open, and the
// search and the counts see it at once.
TEST_F(EntryRoadTest, AnIdleTerminalLinksInRecordsThatNothingReaches)
{
    auto form = openForm();
    const auto lose = [this](int number) {
        writeBytes(tavor::RecordPath("2019", number),
                   RecordFileBytes(BuildHokenRecord(SampleVisit("20190005"), number, false)));
    };
    const auto lines = [] {
        QStringList history;
        LoadRireki("2019", history);
        return history.size();
    };
    const auto idleFor = [&form](int seconds) {
        plat::ClockSeam::advance(seconds);
        form->TsystimerTimer();
    };
    lose(1);
    idleFor(170);
    EXPECT_EQ(lines(), 0);
    idleFor(20);
    EXPECT_EQ(lines(), 1);
    EXPECT_EQ(form->state().history.size(), 1);

    // Once per idle stretch.
    lose(2);
    idleFor(600);
    EXPECT_EQ(lines(), 1);
    // Never while an entry is open, however long it stays open.
    accept(*form, "10106");
    idleFor(600);
    EXPECT_EQ(lines(), 1);
    press(*form, "BBcan");
    idleFor(180);
    EXPECT_EQ(lines(), 2);
    EXPECT_EQ(form->state().history.size(), 2);
    EXPECT_TRUE(takeMessages().isEmpty());
}

TEST_F(EntryRoadTest, AnEmptyRecordFileIsPassedOver)
{
    writeBytes(tavor::RecordPath("2019", 1), QByteArray());
    auto form = openForm();
    EXPECT_EQ(text(*form, "Lpage"), "0002");
    accept(*form, "10105");
    press(*form, "BBok");
    EXPECT_TRUE(takeMessages().isEmpty());
    EXPECT_EQ(readBytes(tavor::RecordPath("2019", 1)), QByteArray());
    EXPECT_TRUE(unscrambledLines(readBytes(tavor::RecordPath("2019", 2))).startsWith("0,0002,1///"));
}

// ---------------------------------------------------------------- a file system that fails

namespace {

const QString kHistoryLockFailed =
    QStringLiteral("ファイル \\TavorData\\HOKENSITU\\rireki\\rireki_2019.lock を作成できません。");

QString unconfirmedMessage(const QString& number)
{
    return QStringLiteral("書類番号 %1 を保存しましたが、ディスクへの書き込みを確認できませんでした。\n"
                          "Tavorの管理者に連絡をお願いします")
        .arg(number);
}

} // namespace

// The history lock's holder file cannot be written: its first beat fails right
// after its creation. Each press that meets the fault tells the failed write,
// keeps the entry open, stores nothing and leaves no lock behind, never
// "busy". Once: the next press registers at once. For good: every press fails
// alike.
TEST_F(EntryRoadTest, AHistoryLockThatCannotBeWrittenIsAFailedWrite)
{
    const QString fault = QStringLiteral("TAVOR_FAULT_PWRITE=/rireki_2019.lock/holder$");
    if (!RunsInChildren({{fault, "TAVOR_FAULT_TIMES=1"}, {fault}}, TAVOR_FAULT_SHIM))
        return;
    const bool once = !qEnvironmentVariable("TAVOR_FAULT_TIMES").isEmpty();
    auto form = openForm();
    accept(*form, "10105");
    for (int pressed = 0; pressed < (once ? 1 : 2); ++pressed) {
        press(*form, "BBok");
        EXPECT_EQ(takeMessages(), QStringList{kHistoryLockFailed});
        EXPECT_EQ(controls(*form), kNormalEntry);
        EXPECT_FALSE(QFileInfo::exists(host(tavor::RirekiLockPath("2019"))));
        EXPECT_TRUE(plat::listFiles(tavor::RecordFolder("2019")).isEmpty());
        EXPECT_FALSE(plat::fileExists(tavor::RirekiPath("2019")));
    }
    if (!once)
        return;
    press(*form, "BBok");
    EXPECT_TRUE(takeMessages().isEmpty());
    EXPECT_EQ(text(*form, "Ltouroku"), QStringLiteral("書類番号 0001 で登録しました。"));
    EXPECT_EQ(plat::listFiles(tavor::RecordFolder("2019")), QStringList{"2019_0001"});
    QStringList history = historyLines("2019");
    ASSERT_EQ(history.size(), 1);
    EXPECT_TRUE(history[0].startsWith("0001,"));
    EXPECT_FALSE(QFileInfo::exists(host(tavor::RirekiLockPath("2019"))));
}

// The draft list's folder sync fails after its rename: the draft list names
// the new record, so the record stays. The draft is stored, and the nurse is
// told that the disk did not confirm it; finishing it under the same fault
// leaves the record finished, its history line in and its draft line out.
TEST_F(EntryRoadTest, ADraftListThatTheDiskDoesNotConfirmKeepsItsRecord)
{
    if (!RunsInChild({"TAVOR_FAULT_FSYNC=/HOKENSITU/data$"}, TAVOR_FAULT_SHIM))
        return;
    auto form = openForm();
    accept(*form, "10105");
    press(*form, "Bkakikake");
    EXPECT_EQ(takeMessages(), QStringList{unconfirmedMessage("0001")});
    const QString draftLine =
        QStringLiteral("0001,2019年06月06日,2時間目,1年01組05席,山田　太郎,20190005,1001:佐藤　一郎,sickbaymgr");
    EXPECT_EQ(readBytes(tavor::kKakikakePath), cp932Lines({draftLine}));
    EXPECT_TRUE(unscrambledLines(readBytes(tavor::RecordPath("2019", 1))).startsWith("0,0001,0///"));
    EXPECT_EQ(text(*form, "Ltouroku"), QStringLiteral("書類番号 0001 を書きかけで登録しました。"));
    EXPECT_EQ(text(*form, "Lpage"), "0002");
    EXPECT_EQ(controls(*form), kNormalIdle);

    action(*form, "N7")->trigger();
    clickLine(*form, "LBkakikake", 0);
    press(*form, "BBok");
    EXPECT_EQ(takeMessages(), QStringList{unconfirmedMessage("0001")});
    EXPECT_TRUE(unscrambledLines(readBytes(tavor::RecordPath("2019", 1))).startsWith("0,0001,1///"));
    QStringList history = historyLines("2019");
    ASSERT_EQ(history.size(), 1);
    EXPECT_TRUE(history[0].startsWith("0001,"));
    EXPECT_EQ(readBytes(tavor::kKakikakePath), QByteArray());
    EXPECT_EQ(lines(*form, "LBkakikake"), QStringList());
    EXPECT_EQ(controls(*form), kNormalIdle);
}

// Both folders' sync fails after a new visit's record and history line are
// renamed into place: the visit is stored, and the nurse is told so and that
// the disk did not confirm it. The form is reset, so the visit cannot be
// stored a second time.
TEST_F(EntryRoadTest, AVisitStoredWithoutTheDisksConfirmationIsToldAsStoredOnce)
{
    if (!RunsInChild({"TAVOR_FAULT_FSYNC=/HOKENSITU/data/2019$|/HOKENSITU/rireki$"}, TAVOR_FAULT_SHIM))
        return;
    auto form = openForm();
    accept(*form, "10105");
    press(*form, "BBok");
    EXPECT_EQ(takeMessages(), QStringList{unconfirmedMessage("0001")});
    EXPECT_EQ(text(*form, "Ltouroku"), QStringLiteral("書類番号 0001 で登録しました。"));
    EXPECT_EQ(text(*form, "Lpage"), "0002");
    EXPECT_EQ(controls(*form), kNormalIdle);
    EXPECT_EQ(form->state().history.size(), 1);
    press(*form, "BBok");
    EXPECT_TRUE(takeMessages().isEmpty());

    EXPECT_EQ(plat::listFiles(tavor::RecordFolder("2019")), QStringList{"2019_0001"});
    QStringList history = historyLines("2019");
    ASSERT_EQ(history.size(), 1);
    EXPECT_TRUE(history[0].startsWith("0001,"));

    // The next visit's line is added at the history's end: told alike.
    accept(*form, "10105");
    press(*form, "BBok");
    EXPECT_EQ(takeMessages(), QStringList{unconfirmedMessage("0002")});
    EXPECT_EQ(form->state().history.size(), 2);
    EXPECT_EQ(plat::listFiles(tavor::RecordFolder("2019")), QStringList({"2019_0001", "2019_0002"}));
    history = historyLines("2019");
    ASSERT_EQ(history.size(), 2);
    EXPECT_TRUE(history[1].startsWith("0002,"));
}

// A new visit's line, which goes after every other, is added at the end of
// the history file in place. When that write or its sync fails, the file is
// cut back to what it was and the new record taken back: the nurse is told
// the failed write, the entry stays open, and the next press registers.
TEST_F(EntryRoadTest, AHistoryLineThatCannotBeAddedLeavesNothingStored)
{
    if (!RunsInChildren({{"TAVOR_FAULT_PWRITE=/rireki/rireki_2019$", "TAVOR_FAULT_TIMES=1"},
                         {"TAVOR_FAULT_FSYNC=/rireki/rireki_2019$", "TAVOR_FAULT_TIMES=1"}},
                        TAVOR_FAULT_SHIM))
        return;
    auto form = openForm();
    accept(*form, "10105");
    press(*form, "BBok");
    EXPECT_TRUE(takeMessages().isEmpty());
    const QByteArray before = readBytes(tavor::RirekiPath("2019"));

    accept(*form, "10105");
    press(*form, "BBok");
    EXPECT_EQ(takeMessages(),
              QStringList{QStringLiteral("ファイル \\TavorData\\HOKENSITU\\rireki\\rireki_2019 を作成できません。")});
    EXPECT_EQ(controls(*form), kNormalEntry);
    EXPECT_EQ(readBytes(tavor::RirekiPath("2019")), before);
    EXPECT_EQ(plat::listFiles(tavor::RecordFolder("2019")), QStringList{"2019_0001"});
    EXPECT_EQ(form->state().history.size(), 1);

    press(*form, "BBok");
    EXPECT_TRUE(takeMessages().isEmpty());
    EXPECT_EQ(text(*form, "Ltouroku"), QStringLiteral("書類番号 0002 で登録しました。"));
    EXPECT_EQ(plat::listFiles(tavor::RecordFolder("2019")), QStringList({"2019_0001", "2019_0002"}));
    const QStringList history = historyLines("2019");
    ASSERT_EQ(history.size(), 2);
    EXPECT_TRUE(history[1].startsWith("0002,"));
    EXPECT_TRUE(readBytes(tavor::RirekiPath("2019")).startsWith(before));
}

// A new visit's line whose write or sync fails and whose file cannot be cut
// back either: the record stays, and the history may end with part of the
// line, or with the whole line that the disk never confirmed. Before the
// nurse is told anything the year's records are linked in again: the line is
// then in the history, whole and once, and the visit is told as stored. A
// line that was there but never synced is told as not confirmed on the disk,
// unless the relink wrote the history again (another terminal's record
// lacked its line), which syncs it. When the relink fails too, the nurse is
// told that the line is not in the history, and it is not.
TEST_F(EntryRoadTest, AHistoryLineNeitherAddedNorCutBackIsToldAsItStands)
{
    const QStringList cut{"TAVOR_FAULT_FTRUNCATE=/rireki/rireki_2019$"};
    const QStringList notWritten = cut + QStringList{"TAVOR_FAULT_PWRITE=/rireki/rireki_2019$"};
    const QStringList notSynced = cut + QStringList{"TAVOR_FAULT_FSYNC=/rireki/rireki_2019$"};
    if (!RunsInChildren({notWritten, notWritten + QStringList{"TAVOR_FAULT_WRITE=/rireki/.rireki_2019."}, notSynced,
                         notSynced + QStringList{"TAVOR_CASE=another record"}},
                        TAVOR_FAULT_SHIM))
        return;
    const bool relinkFails = !qEnvironmentVariable("TAVOR_FAULT_WRITE").isEmpty();
    const bool synced = qEnvironmentVariable("TAVOR_FAULT_FSYNC").isEmpty();
    const bool anotherRecord = !qEnvironmentVariable("TAVOR_CASE").isEmpty();
    // A history that holds its mark alone: the visit's line is added at its end.
    writeBytes(tavor::RirekiPath("2019"), QByteArray("\xFF\xFE", 2));
    auto form = openForm();
    if (anotherRecord) {
        // Another terminal's record that stopped before its line.
        writeBytes(tavor::RecordPath("2019", 1), RecordFileBytes(BuildHokenRecord(SampleVisit("20190001"), 1, false)));
    }
    accept(*form, "10105");
    press(*form, "BBok");
    const QString stored = anotherRecord ? "0002" : "0001";
    EXPECT_EQ(plat::listFiles(tavor::RecordFolder("2019")).last(), "2019_" + stored);
    // The record numbers of the history's whole lines (a cut end left out).
    QStringList numbers;
    for (const QString& line : HistoryLinesOfBytes(readBytes(tavor::RirekiPath("2019"))))
        numbers << UnscrambleText(line).left(4);
    if (relinkFails) {
        EXPECT_EQ(takeMessages(), QStringList({QStringLiteral(
                                      "書類番号 0001 の記録は保存しましたが、履歴に書き込めませんでした。\n"
                                      "この記録は、次の起動時か、3分間操作がないときに履歴へ登録されます。"
                                      "もう一度登録しないで下さい。")}));
        EXPECT_EQ(numbers, QStringList());
    } else {
        if (synced || anotherRecord)
            EXPECT_TRUE(takeMessages().isEmpty());
        else
            EXPECT_EQ(takeMessages(), QStringList({QStringLiteral("書類番号 0001 を保存しましたが、ディスクへの書き込みを確認"
                                                                  "できませんでした。\nTavorの管理者に連絡をお願いします")}));
        EXPECT_TRUE(text(*form, "Ltouroku").endsWith(QStringLiteral("書類番号 %1 で登録しました。").arg(stored)));
        EXPECT_EQ(numbers, anotherRecord ? QStringList({"0001", "0002"}) : QStringList({"0001"}));
        EXPECT_TRUE(IsWholeHistoryFile(readBytes(tavor::RirekiPath("2019"))));
    }
    // Told as stored either way: the form is ready for the next visit.
    EXPECT_EQ(form->state().history.numbers().size(), numbers.size());
}

// Child mode of the test below: the other terminal. Once the first
// terminal's share hangs (TAVOR_OTHER_MARK appears) it stores a visit,
// breaking the first terminal's lock, then holds the history's lock while the
// first terminal resumes (it removes the mark), until TAVOR_OTHER_RELEASE
// appears.
TEST(EntryRoadOtherTerminal, StoresAVisitThenHoldsTheHistoryLock)
{
    const QString mark = qEnvironmentVariable("TAVOR_OTHER_MARK");
    if (mark.isEmpty())
        GTEST_SKIP() << "run by EntryRoadTest.AHistoryMendedPastAnotherTerminalsLockIsToldAndDoneOnceItIsFree";
    while (!QFileInfo::exists(mark))
        QThread::msleep(10);
    HistoryList history("2019");
    tavor::LineList drafts;
    Registration registration(history, drafts);
    RegisterNewVisit(registration, SampleVisit("20190001"), RegisterKind::Finished);
    auto lock = plat::FileLock::acquire(tavor::RirekiLockPath("2019"));
    ASSERT_TRUE(lock);
    QFile::remove(mark);
    while (!QFileInfo::exists(qEnvironmentVariable("TAVOR_OTHER_RELEASE")))
        QThread::msleep(10);
    if (qEnvironmentVariable("TAVOR_CASE") == "history unreadable") {
        // A history that cannot be read: a folder in its place.
        const QString history = plat::hostPath(tavor::RirekiPath("2019"));
        ASSERT_TRUE(QFile::rename(history, history + ".aside"));
        ASSERT_TRUE(QDir().mkdir(history));
    }
}

// A terminal's whole share hangs while it adds a visit's history line, past
// the stale time; another terminal breaks its lock, stores record 0002 with
// its line, and holds the history's lock while the first terminal resumes.
// The late line lands over record 0002's, and the first terminal, finding its
// lock lost, cannot take the lock to mend the history: the nurse reads that
// the history is being mended, the status line shows the wait, and once the
// other terminal lets the lock go the form mends it at once, without a
// restart or an idle stretch: both records have their one line. A mend that
// fails then (the history cannot be read) is told, naming the file; a record
// whose folder's sync failed is told as not confirmed beside the wait.
TEST_F(EntryRoadTest, AHistoryMendedPastAnotherTerminalsLockIsToldAndDoneOnceItIsFree)
{
    const QStringList hung{"TAVOR_STALL_PWRITE=/rireki/rireki_2019$", "TAVOR_STALL_SHARE=/HOKENSITU/",
                           "TAVOR_STALL_MARK=" + host("C:\\hung"), "TAVOR_LOCK_STALE_MS=300"};
    if (!RunsInChildren({hung, hung + QStringList{"TAVOR_CASE=history unreadable"},
                         hung + QStringList{"TAVOR_CASE=record unconfirmed", "TAVOR_FAULT_FSYNC=/HOKENSITU/data/2019$"}},
                        TAVOR_FAULT_SHIM))
        return;
    const bool unreadable = qEnvironmentVariable("TAVOR_CASE") == "history unreadable";
    const bool recordUnconfirmed = qEnvironmentVariable("TAVOR_CASE") == "record unconfirmed";
    const QString mark = qEnvironmentVariable("TAVOR_STALL_MARK");
    const QString release = host("C:\\release");
    QProcess other;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& name : env.keys()) {
        if (name == "LD_PRELOAD" || name.startsWith("TAVOR_STALL_") || name == "TAVOR_TEST_CHILD")
            env.remove(name);
    }
    env.insert("TAVOR_OTHER_MARK", mark);
    env.insert("TAVOR_OTHER_RELEASE", release);
    other.setProcessEnvironment(env);
    other.setWorkingDirectory(QDir::currentPath());
    other.setProcessChannelMode(QProcess::MergedChannels);
    other.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=EntryRoadOtherTerminal.StoresAVisitThenHoldsTheHistoryLock"});
    ASSERT_TRUE(other.waitForStarted());

    // A history that holds its mark alone: the visit's line is added at its end.
    writeBytes(tavor::RirekiPath("2019"), QByteArray("\xFF\xFE", 2));
    auto form = openForm();
    accept(*form, "10105");
    press(*form, "BBok");
    QStringList told{QStringLiteral("書類番号 0001 を登録しましたが、他の端末の保存と重なったため、履歴を修復しています。\n"
                                    "修復は、他の端末の保存が終わりしだい行われます。もう一度登録しないで下さい。")};
    // A record whose folder's sync failed is told so, the mend waiting or not.
    if (recordUnconfirmed)
        told << QStringLiteral("書類番号 0001 を保存しましたが、ディスクへの書き込みを確認できませんでした。\n"
                               "Tavorの管理者に連絡をお願いします");
    EXPECT_EQ(takeMessages(), told);
    EXPECT_EQ(text(*form, "Ltouroku"),
              QStringLiteral("書類番号 0001 で登録しました。（履歴を修復するため、他の端末の保存が終わるのを待っています…）"));
    writeBytes("C:\\release", "");
    other.waitForFinished(-1);
    EXPECT_EQ(other.exitCode(), 0) << other.readAll().toStdString();
    // The form tries again while the mend waits.
    while (child<QTimer>(*form, "Tsyuuhuku")->isActive())
        QTest::qWait(50);
    if (unreadable) {
        EXPECT_EQ(takeMessages(), QStringList({QStringLiteral(
                                      "履歴を修復できませんでした。\n"
                                      "ファイル \\TavorData\\HOKENSITU\\rireki\\rireki_2019 を開けません。\n"
                                      "履歴は、次の起動時か、3分間操作がないときに修復されます。")}));
        EXPECT_EQ(text(*form, "Ltouroku"), QStringLiteral("履歴を修復できませんでした。"));
        return;
    }
    EXPECT_EQ(text(*form, "Ltouroku"), QStringLiteral("履歴の修復が終わりました。"));
    EXPECT_TRUE(takeMessages().isEmpty());
    QStringList numbers;
    for (const QString& line : historyLines("2019"))
        numbers << line.left(4);
    EXPECT_EQ(numbers, QStringList({"0001", "0002"}));
    EXPECT_EQ(form->state().history.numbers(), QList<int>({1, 2}));
}

// ---------------------------------------------------------------- mends left waiting

// The mends that a registration leaves to the form: a new visit whose line
// can be neither added nor cut back is linked in again at once, and another
// terminal's draft-list lock keeps that relink, and the form's tries after
// it, waiting.
class MendRoadTest : public EntryRoadTest {
protected:
    // The faults that leave a visit's line neither added nor cut back: its
    // write refused (`synced` false: written, its sync refused), and the cut.
    static QStringList lineNeitherAddedNorCutBack(int times = 1, bool written = false)
    {
        return {QString(written ? "TAVOR_FAULT_FSYNC" : "TAVOR_FAULT_PWRITE") + "=/rireki/rireki_2019$",
                "TAVOR_FAULT_FTRUNCATE=/rireki/rireki_2019$", QString("TAVOR_FAULT_TIMES=%1").arg(times)};
    }
    static std::unique_ptr<plat::FileLock> anotherTerminalsDraftLock()
    {
        auto lock = plat::FileLock::acquire(tavor::kKakikakeLockPath);
        EXPECT_TRUE(lock);
        return lock;
    }
    // A form whose history holds its mark alone, so that a visit's line is
    // added at its end.
    std::unique_ptr<TMainForm> openFormAddingAtTheEnd()
    {
        writeBytes(tavor::RirekiPath("2019"), QByteArray("\xFF\xFE", 2));
        return openForm();
    }
    static QString mendWaitingMessage(const QString& number, const QString& until)
    {
        return QStringLiteral("書類番号 %1 を登録しましたが、履歴への書き込みを確認できなかったため、履歴を修復しています。\n"
                              "%2もう一度登録しないで下さい。")
            .arg(number, until);
    }
    static QString untilAnotherTerminal() { return QStringLiteral("修復は、他の端末の保存が終わりしだい行われます。"); }
    static QString waitingForAnotherTerminal()
    {
        return QStringLiteral("（履歴を修復するため、他の端末の保存が終わるのを待っています…）");
    }
    // Registers pupil 10105's visit, which leaves a mend waiting for the
    // draft-list lock that another terminal holds; the nurse reads so, and
    // what else holds (`alsoTold`).
    static void registerLeavingAMend(TMainForm& form, const QString& until = untilAnotherTerminal(),
                                     const QStringList& alsoTold = {})
    {
        accept(form, "10105");
        press(form, "BBok");
        EXPECT_EQ(takeMessages(), QStringList{mendWaitingMessage("0001", until)} + alsoTold);
    }
    // The record numbers of a year's history lines.
    static QStringList historyNumbers(const QString& year)
    {
        QStringList numbers;
        for (const QString& line : HistoryLinesOfBytes(readBytes(tavor::RirekiPath(year))))
            numbers << UnscrambleText(line).left(4);
        return numbers;
    }
    // A finished visit of 2018, number 3, that no line of its year's history
    // reaches: an earlier year's mend waits for it.
    static void writeEarlierYearsVisitWithoutItsLine()
    {
        visitfiles::WriteVisit("2018", 3, visitfiles::Visit("20181205", 3));
        writeBytes(tavor::RirekiPath("2018"), QByteArray("\xFF\xFE", 2));
    }
    static void runTicks(TMainForm& form, int ticks)
    {
        for (int i = 0; i < ticks; ++i)
            form.TsyuuhukuTimer();
    }
};

// Two school years' mends wait at once: the form keeps both, tries them while
// another terminal keeps the lock well past the first tries, and mends both
// once it is free, without a restart; the status line shows the wait only
// while a mend waits.
TEST_F(MendRoadTest, TheMendsOfTwoYearsWaitTogetherAndAreBothDoneOnceTheLockIsFree)
{
    if (!RunsInChild(lineNeitherAddedNorCutBack(), TAVOR_FAULT_SHIM))
        return;
    writeEarlierYearsVisitWithoutItsLine();
    auto form = openFormAddingAtTheEnd();
    auto other = anotherTerminalsDraftLock();
    registerLeavingAMend(*form);
    form->mend().add("2018", 3, plat::LockBusy::HolderSeen, false, plat::now());
    EXPECT_TRUE(child<QTimer>(*form, "Tsyuuhuku")->isActive());

    runTicks(*form, 3);
    QTest::qWait(1200);
    EXPECT_EQ(form->mend().waitingVisits(), (QMap<QString, QList<int>>{{"2018", {3}}, {"2019", {1}}}));
    EXPECT_EQ(text(*form, "Ltouroku"), QStringLiteral("書類番号 0001 で登録しました。") + waitingForAnotherTerminal());
    EXPECT_TRUE(child<QTimer>(*form, "Tsyuuhuku")->isActive());
    EXPECT_EQ(historyNumbers("2019"), QStringList());

    other.reset();
    while (child<QTimer>(*form, "Tsyuuhuku")->isActive())
        QTest::qWait(50);
    EXPECT_TRUE(takeMessages().isEmpty());
    EXPECT_FALSE(form->mend().pending());
    EXPECT_EQ(text(*form, "Ltouroku"), QStringLiteral("履歴の修復が終わりました。"));
    EXPECT_EQ(historyNumbers("2019"), QStringList{"0001"});
    EXPECT_EQ(historyNumbers("2018"), QStringList{"0003"});
    EXPECT_EQ(form->state().history.numbers(), QList<int>{1});
}

// A form that closes while mends wait tries them once more. Done then, it
// closes without a word; still waiting, the nurse reads which visits may not
// be in the history yet and what will put them in: for the current year the
// next start's repair, which does; for an earlier year, which no repair looks
// at, the rebuild of its history, which the next start does not do.
TEST_F(MendRoadTest, AMendStillWaitingAtCloseIsToldWithWhatWillPutTheLinesIn)
{
    if (!RunsInChildren({lineNeitherAddedNorCutBack(), lineNeitherAddedNorCutBack() + QStringList{"TAVOR_CASE=free"}},
                        TAVOR_FAULT_SHIM))
        return;
    const bool freeAtClose = !qEnvironmentVariable("TAVOR_CASE").isEmpty();
    writeEarlierYearsVisitWithoutItsLine();
    auto form = openFormAddingAtTheEnd();
    auto other = anotherTerminalsDraftLock();
    registerLeavingAMend(*form);
    form->mend().add("2018", 3, plat::LockBusy::HolderSeen, false, plat::now());
    if (freeAtClose)
        other.reset();
    EXPECT_TRUE(form->close());
    if (freeAtClose) {
        EXPECT_TRUE(takeMessages().isEmpty());
        EXPECT_EQ(historyNumbers("2019"), QStringList{"0001"});
        EXPECT_EQ(historyNumbers("2018"), QStringList{"0003"});
        return;
    }
    EXPECT_EQ(takeMessages(),
              QStringList{QStringLiteral("履歴の修復が終わっていないため、次の記録が履歴に載っていないことがあります。\n"
                                         "2018年度 書類番号 0003\n"
                                         "「利用記録の一覧」で2018年度の「履歴データ再構成」を実行して下さい。\n"
                                         "2019年度 書類番号 0001\n"
                                         "履歴は、次の起動時か、3分間操作がないときに修復されます。")});
    EXPECT_FALSE(form->mend().pending());
    form.reset();
    other.reset();

    // The next start.
    auto next = openForm();
    EXPECT_EQ(historyNumbers("2019"), QStringList{"0001"});
    EXPECT_EQ(historyNumbers("2018"), QStringList());
    TKitiranDialog* list = next->kitiranDialog();
    child<QComboBox>(*list, "CBnendo")->setEditText("2018");
    child<QAction>(*list, "N2")->trigger();
    EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("2018年度の履歴ファイルを保存しました。")});
    EXPECT_EQ(historyNumbers("2018"), QStringList{"0003"});
}

// A mend whose lock's name the share refuses for good waits for a share that
// does not answer, never for another terminal: the nurse reads so, the status
// line says so, and once the mend has waited for the lock's stale time she is
// told once, naming the file and what will mend it; it is tried on quietly.
TEST_F(MendRoadTest, AWaitForAShareThatDoesNotAnswerIsNamedSoAndToldOnce)
{
    const QStringList refused{"TAVOR_FAKE_MOUNT=cifs", "TAVOR_FAULT_MKDIR=/kakikake.lock$",
                              "TAVOR_FAULT_STAT=/kakikake.lock$", "TAVOR_SHARE_RETRY_MS=300"};
    if (!RunsInChild(QStringList{"TAVOR_FAULT_PWRITE=/rireki/rireki_2019$", "TAVOR_FAULT_FTRUNCATE=/rireki/rireki_2019$"}
                         + refused,
                     TAVOR_FAULT_SHIM))
        return;
    auto form = openFormAddingAtTheEnd();
    registerLeavingAMend(*form, QStringLiteral("修復は、共有フォルダが応答しだい行われます。"));
    const QString waiting =
        QStringLiteral("書類番号 0001 で登録しました。（履歴を修復するため、共有フォルダの応答を待っています…）");
    EXPECT_EQ(text(*form, "Ltouroku"), waiting);
    plat::ClockSeam::advance(29);
    runTicks(*form, 2);
    EXPECT_TRUE(takeMessages().isEmpty());
    EXPECT_EQ(text(*form, "Ltouroku"), waiting);
    plat::ClockSeam::advance(2);
    runTicks(*form, 3);
    EXPECT_EQ(takeMessages(),
              QStringList{QStringLiteral("履歴 \\TavorData\\HOKENSITU\\rireki\\rireki_2019 を修復できません。"
                                         "共有フォルダが応答しません。\n"
                                         "修復は、共有フォルダが応答しだい行われます。修復の前に終了した場合、"
                                         "履歴は、次の起動時か、3分間操作がないときに修復されます。")});
    EXPECT_EQ(text(*form, "Ltouroku"), waiting);
    EXPECT_TRUE(form->mend().pending());
    form->mend().clear();
}

// On a FUSE mount a mend's try that meets another terminal's draft-list lock
// costs the window no wait for the client's caches, and holds the history's
// lock no longer than its own look; done once the lock is free.
TEST_F(MendRoadTest, AMendThatMeetsABusyLockCostsNoCacheWaitOnAFuseMount)
{
    // On a share the line's write is tried again through an outage: here it
    // lasts.
    if (!RunsInChild({"TAVOR_FAULT_PWRITE=/rireki/rireki_2019$", "TAVOR_FAULT_FTRUNCATE=/rireki/rireki_2019$",
                      "TAVOR_FAKE_MOUNT=fuse", "TAVOR_SHARE_RETRY_MS=300", "TAVOR_COUNT_SLEEPS_MS=1500"},
                     TAVOR_FAULT_SHIM))
        return;
    const auto cacheWaits = reinterpret_cast<int (*)(const char*)>(::dlsym(RTLD_DEFAULT, "tavorCountedCalls"));
    ASSERT_NE(cacheWaits, nullptr);
    auto form = openFormAddingAtTheEnd();
    auto other = anotherTerminalsDraftLock();
    registerLeavingAMend(*form);
    const int before = cacheWaits("sleep");
    runTicks(*form, 4);
    EXPECT_EQ(cacheWaits("sleep"), before);
    EXPECT_FALSE(QFileInfo::exists(host(tavor::RirekiLockPath("2019"))));
    EXPECT_TRUE(form->mend().pending());
    other.reset();
    runTicks(*form, 1);
    EXPECT_EQ(cacheWaits("sleep"), before + 1);
    EXPECT_FALSE(form->mend().pending());
    EXPECT_EQ(historyNumbers("2019"), QStringList{"0001"});
}

// What a mend leaves is told as it holds: a line whose only sync failed is
// still not confirmed when the mend put in only draft lines; a mend whose
// write of the history is in place but whose folder's sync failed tells
// that, not a failure; a record whose folder's sync failed is told so beside
// the wait; and a registration whose own relink did the waiting mend shows
// no wait, and no later tick replaces its note.
TEST_F(MendRoadTest, WhatAMendLeavesIsToldAsItHolds)
{
    if (!RunsInChildren({lineNeitherAddedNorCutBack(1, true) + QStringList{"TAVOR_CASE=drafts only"},
                         lineNeitherAddedNorCutBack() + QStringList{"TAVOR_FAULT_FSYNC=/HOKENSITU/rireki$",
                                                                    "TAVOR_CASE=history unconfirmed"},
                         lineNeitherAddedNorCutBack() + QStringList{"TAVOR_FAULT_FSYNC=/HOKENSITU/data/2019$",
                                                                    "TAVOR_CASE=record unconfirmed"},
                         lineNeitherAddedNorCutBack(2) + QStringList{"TAVOR_CASE=relinked"}},
                        TAVOR_FAULT_SHIM))
        return;
    const QString kase = qEnvironmentVariable("TAVOR_CASE");
    auto form = openFormAddingAtTheEnd();
    if (kase == "drafts only") {
        // Another terminal's draft that stopped before its draft line.
        visitfiles::WriteVisit("2019", 7, SampleVisit("20190006"), true);
    }
    auto other = anotherTerminalsDraftLock();
    const QString notConfirmed = QStringLiteral("書類番号 0001 を保存しましたが、ディスクへの書き込みを確認"
                                                "できませんでした。\nTavorの管理者に連絡をお願いします");
    registerLeavingAMend(*form, untilAnotherTerminal(),
                         kase == "record unconfirmed" ? QStringList{notConfirmed} : QStringList());
    if (kase == "relinked") {
        accept(*form, "10106");
        other.reset();
        press(*form, "BBok");
        EXPECT_TRUE(takeMessages().isEmpty());
        EXPECT_EQ(text(*form, "Ltouroku"), QStringLiteral("書類番号 0002 で登録しました。"));
        EXPECT_FALSE(child<QTimer>(*form, "Tsyuuhuku")->isActive());
        QTest::qWait(700);
        EXPECT_EQ(text(*form, "Ltouroku"), QStringLiteral("書類番号 0002 で登録しました。"));
        EXPECT_EQ(historyNumbers("2019"), QStringList({"0001", "0002"}));
        return;
    }
    other.reset();
    runTicks(*form, 1);
    EXPECT_FALSE(form->mend().pending());
    EXPECT_EQ(text(*form, "Ltouroku"), QStringLiteral("履歴の修復が終わりました。"));
    if (kase == "drafts only") {
        EXPECT_EQ(takeMessages(), QStringList{notConfirmed});
        EXPECT_EQ(form->state().drafts.lines.size(), 1);
    } else if (kase == "record unconfirmed") {
        EXPECT_TRUE(takeMessages().isEmpty());
    } else {
        EXPECT_EQ(takeMessages(),
                  QStringList{QStringLiteral("履歴を修復しました。\nファイル \\TavorData\\HOKENSITU\\rireki\\rireki_2019 "
                                             "を保存しましたが、ディスクへの書き込みを確認できませんでした。\n"
                                             "Tavorの管理者に連絡をお願いします")});
    }
    EXPECT_EQ(historyNumbers("2019"), QStringList{"0001"});
}

// The start-up repair's write whose folder's sync fails is in place and
// told as not confirmed, as any save's.
TEST_F(MendRoadTest, AStartUpRepairWhoseWriteIsNotConfirmedSaysSo)
{
    if (!RunsInChild({"TAVOR_FAULT_FSYNC=/HOKENSITU/rireki$"}, TAVOR_FAULT_SHIM))
        return;
    visitfiles::WriteVisit("2019", 1, SampleVisit("20190005"));
    auto form = openForm();
    EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("ファイル \\TavorData\\HOKENSITU\\rireki\\rireki_2019 を保存しましたが、"
                                                         "ディスクへの書き込みを確認できませんでした。")});
    EXPECT_EQ(historyNumbers("2019"), QStringList{"0001"});
}

// ---------------------------------------------------------------- a 1280 x 720 screen

// The form on a school laptop's screen, 1280 x 720: the test runs again in a
// child process with that screen.
class SchoolScreenTest : public HistoryRoadTest {
protected:
    bool runsOnSchoolScreen()
    {
        const QString screen = drives->filePath("screen.json");
        QFile config(screen);
        EXPECT_TRUE(config.open(QIODevice::WriteOnly));
        config.write(R"({"screens": [{"name": "School", "x": 0, "y": 0, "width": 1280, "height": 720,
                         "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        config.close();
        if (!RunsInChild({"QT_QPA_PLATFORM=offscreen:configfile=" + screen}))
            return false;
        EXPECT_EQ(QGuiApplication::primaryScreen()->geometry().size(), QSize(1280, 720));
        return true;
    }
    // Every window placed as the program places it, when it is shown, while
    // this lives.
    struct PlacedAsTheProgramPlaces {
        PlacedAsTheProgramPlaces() { static_cast<plat::Application*>(qApp)->setPlacesWindows(true); }
        ~PlacedAsTheProgramPlaces() { static_cast<plat::Application*>(qApp)->setPlacesWindows(false); }
    };
    // The window manager, as far as the frames it tells the windows: a window
    // it has not framed (none, until the test frames it) has no frame to tell.
    // Framing a window sends it no event, as with a real window manager.
    class FramingWindowManager {
    public:
        FramingWindowManager()
        {
            plat::setFrameMarginsSource([this](const QWindow* window) { return frames_.value(window); });
        }
        ~FramingWindowManager() { plat::setFrameMarginsSource({}); }
        void frame(const QWidget& window, const QMargins& margins) { frames_[window.windowHandle()] = margins; }
        void forget(const QWidget& window) { frames_.remove(window.windowHandle()); }
        // The window with its frame, on the screen.
        QRect outer(const QWidget& window) const
        {
            return window.geometry().marginsAdded(frames_.value(window.windowHandle()));
        }

    private:
        QHash<const QWindow*, QMargins> frames_;
    };
    // Whether the rectangle `outer` is centred on `centre`, to a pixel.
    static bool centredOn(const QRect& outer, const QPointF& centre)
    {
        const QPointF off = QRectF(outer).center() - centre;
        return std::abs(off.x()) <= 1 && std::abs(off.y()) <= 1;
    }
    static std::string described(const QRect& r)
    {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
    }
    // A logged-in main form, placed on the screen as the program places it.
    std::unique_ptr<TMainForm> openPlacedForm()
    {
        auto form = std::make_unique<TMainForm>();
        plat::placeOnScreen(form.get());
        showStarted(*form);
        QApplication::setActiveWindow(form.get());
        login(*form);
        return form;
    }
    static QScrollArea* scrollOf(TMainForm& form)
    {
        auto* scroll = form.findChild<QScrollArea*>("ScreenFitScroll");
        EXPECT_NE(scroll, nullptr);
        return scroll;
    }
    // Whether `w` is wholly in view: inside the scrolled part's view, or for
    // a widget outside it, inside the window.
    static bool inView(TMainForm& form, QWidget* w)
    {
        QApplication::processEvents();
        QScrollArea* scroll = scrollOf(form);
        const bool scrolled = scroll->widget()->isAncestorOf(w);
        QWidget* view = scrolled ? scroll->viewport() : static_cast<QWidget*>(&form);
        return view->rect().contains(QRect(w->mapTo(view, QPoint(0, 0)), w->size()));
    }
    // Scrolls so that the bottom of the view cuts `w` in its middle.
    static void cutAtTheBottom(TMainForm& form, QWidget* w)
    {
        QScrollArea* scroll = scrollOf(form);
        const int middle = w->mapTo(scroll->widget(), QPoint(0, w->height() / 2)).y();
        scroll->verticalScrollBar()->setValue(middle - scroll->viewport()->height());
        QApplication::processEvents();
    }
    // A click of the mouse at `at` in `w`, given to the window as the screen
    // gives it: the window finds what lies under the mouse at the press and
    // at the release.
    static void clickOnTheScreen(TMainForm& form, QWidget* w, QPoint at)
    {
        QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {}, w->mapTo(&form, at));
        QApplication::processEvents();
    }
};

// The form is taller than a 1280 x 720 screen, so it scrolls, downwards only.
// The field that gets the focus is always in view; after a registration the
// form is seen from its top with the focus in the pupil field, and the status
// line names the stored number.
TEST_F(SchoolScreenTest, TheFocusedFieldIsAlwaysInView)
{
    if (!runsOnSchoolScreen())
        return;
    auto form = openPlacedForm();
    QScrollArea* scroll = scrollOf(*form);
    EXPECT_TRUE(scroll->verticalScrollBar()->isVisible());
    EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());

    accept(*form, "10105");
    for (const char* name : {"Msyoken", "CBs08", "BBok"}) {
        auto* field = child<QWidget>(*form, name);
        field->setFocus();
        EXPECT_TRUE(inView(*form, field)) << name;
    }
    EXPECT_GT(scroll->verticalScrollBar()->value(), 0);
    press(*form, "BBok");
    EXPECT_TRUE(takeMessages().isEmpty());
    auto* eid = child<QLineEdit>(*form, "Eid");
    EXPECT_TRUE(eid->hasFocus());
    EXPECT_TRUE(inView(*form, eid));
    EXPECT_EQ(scroll->verticalScrollBar()->value(), 0);
    auto* stored = child<QLabel>(*form, "Ltouroku");
    EXPECT_EQ(stored->text(), QStringLiteral("書類番号 0004 で登録しました。"));
    EXPECT_TRUE(stored->isVisible());
    EXPECT_TRUE(inView(*form, stored));
}

// The buttons that end an entry are in view from the start, outside the
// scrolled part, wherever the form is scrolled: a visit is entered and
// stored without scrolling.
TEST_F(SchoolScreenTest, TheButtonsThatEndAnEntryAreAlwaysInView)
{
    if (!runsOnSchoolScreen())
        return;
    auto form = openPlacedForm();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(screen.contains(form->frameGeometry()));
    QScrollArea* scroll = scrollOf(*form);
    ASSERT_EQ(scroll->verticalScrollBar()->value(), 0);
    const char* const buttons[] = {"BBok", "Bkakikake", "BBcan", "BBclose"};
    for (int value : {0, scroll->verticalScrollBar()->maximum()}) {
        scroll->verticalScrollBar()->setValue(value);
        for (const char* name : buttons) {
            auto* button = child<QWidget>(*form, name);
            EXPECT_FALSE(scroll->isAncestorOf(button)) << name;
            EXPECT_TRUE(inView(*form, button)) << name << " at " << value;
        }
    }
    scroll->verticalScrollBar()->setValue(0);

    // A visit: the pupil, a symptom, its temperature, a treatment, "登録".
    accept(*form, "10105");
    for (const char* name : {"CB01", "Etaion", "CBs02"})
        EXPECT_TRUE(inView(*form, child<QWidget>(*form, name))) << name;
    press(*form, "CB01");
    typeInto(*form, "Etaion", "36.5", false);
    press(*form, "CBs02");
    auto* ok = child<QPushButton>(*form, "BBok");
    clickOnTheScreen(*form, ok, ok->rect().center());
    EXPECT_TRUE(takeMessages().isEmpty());
    EXPECT_EQ(text(*form, "Ltouroku"), QStringLiteral("書類番号 0004 で登録しました。"));
    EXPECT_EQ(scroll->verticalScrollBar()->value(), 0);
}

// A mouse press never scrolls the form: one click on a box that is only half
// in view ticks it, one click on a history hit opens it. The keyboard still
// brings the field it moves to into view. Leaving history mode shows the
// form from its top, its mode line in view.
TEST_F(SchoolScreenTest, OneClickActsOnWhatIsHalfInView)
{
    if (!runsOnSchoolScreen())
        return;
    auto form = openPlacedForm();
    QScrollArea* scroll = scrollOf(*form);
    QScrollBar* bar = scroll->verticalScrollBar();
    accept(*form, "10105");
    auto* consult = child<QCheckBox>(*form, "CBh01");
    cutAtTheBottom(*form, consult);
    const int cut = bar->value();
    ASSERT_FALSE(inView(*form, consult));
    clickOnTheScreen(*form, consult, QPoint(consult->height() / 4, consult->height() / 4));
    EXPECT_TRUE(consult->isChecked());
    EXPECT_TRUE(consult->hasFocus());
    EXPECT_EQ(bar->value(), cut);
    // Tab moves on to "その他" beside it, which comes into view.
    QTest::keyClick(consult, Qt::Key_Tab);
    auto* other = child<QCheckBox>(*form, "CBh02");
    ASSERT_TRUE(other->hasFocus());
    EXPECT_TRUE(inView(*form, other));
    press(*form, "BBcan");

    clickLink(*form, "LrirekiKensaku");
    clickLink(*form, "LselAll");
    auto* hits = child<QListWidget>(*form, "LBrirekiHitData");
    ASSERT_EQ(hits->count(), 3);
    cutAtTheBottom(*form, hits);
    const QRect firstHit = hits->visualItemRect(hits->item(0));
    const QPoint onFirstHit = hits->viewport()->mapTo(hits, firstHit.center());
    ASSERT_LT(hits->mapTo(scroll->viewport(), onFirstHit).y(), scroll->viewport()->height());
    clickOnTheScreen(*form, hits, onFirstHit);
    EXPECT_EQ(controls(*form), kHistoryEntry);
    EXPECT_EQ(text(*form, "Lpage"), hits->item(0)->text().left(4));
    press(*form, "BBcan");
    EXPECT_EQ(controls(*form), kHistoryIdle);

    bar->setValue(bar->maximum());
    ASSERT_GT(bar->value(), 0);
    press(*form, "BrirekiKenCan");
    EXPECT_EQ(controls(*form), kNormalIdle);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_TRUE(inView(*form, child<QWidget>(*form, "LdousaMode")));
    EXPECT_TRUE(child<QLineEdit>(*form, "Eid")->hasFocus());
}

// A record opened from the history search or from the draft list is seen
// from the form's top, wherever the nurse had scrolled it: the date, the
// mode line with its mode and the record's date are in view, and so is the
// field that has the focus.
TEST_F(SchoolScreenTest, AnOpenedRecordIsSeenFromTheFormsTop)
{
    if (!runsOnSchoolScreen())
        return;
    auto form = openPlacedForm();
    accept(*form, "10105");
    press(*form, "Bkakikake");
    ASSERT_EQ(text(*form, "Ltouroku"), QStringLiteral("書類番号 0004 を書きかけで登録しました。"));
    QScrollBar* bar = scrollOf(*form)->verticalScrollBar();
    const struct {
        const char* list;
        std::function<void()> showList;
        QString page;
        QString mode;
    } cases[] = {{"LBrirekiHitData",
                  [&form] {
                      clickLink(*form, "LrirekiKensaku");
                      clickLink(*form, "LselAll");
                  },
                  "0001", QStringLiteral("履歴モードで実行中")},
                 {"LBkakikake", [&form] { action(*form, "N7")->trigger(); }, "0004",
                  QStringLiteral("通常モードで実行中")}};
    for (const auto& c : cases) {
        c.showList();
        bar->setValue(bar->maximum());
        ASSERT_GT(bar->value(), 0) << c.list;
        clickLine(*form, c.list, int(lines(*form, c.list).indexOf(QRegularExpression("^" + c.page + ",.*"))));
        ASSERT_EQ(text(*form, "Lpage"), c.page) << c.list;
        EXPECT_EQ(text(*form, "LdousaMode"), c.mode) << c.list;
        EXPECT_EQ(bar->value(), 0) << c.list;
        for (const char* shown : {"Lnen", "Lmon", "Lday", "LdousaMode", "LrirekiDate"})
            EXPECT_TRUE(inView(*form, child<QWidget>(*form, shown))) << c.list << " " << shown;
        EXPECT_TRUE(inView(*form, QApplication::focusWidget())) << c.list;
        press(*form, "BBcan");
        if (visible(*form, "PrirekiKensaku"))
            press(*form, "BrirekiKenCan");
    }
}

// A registration refused because the pupil field no longer names the pupil
// shown; Enter in the field then takes the pupil that it names, and the check
// panel lists what is still missing of the visit, not the pupil it missed.
TEST_F(SchoolScreenTest, TheCheckPanelFollowsThePupilTakenAfterARefusal)
{
    if (!runsOnSchoolScreen())
        return;
    auto form = openPlacedForm();
    const QStringList pupilMissing = {QStringLiteral("生徒IDメモが空欄"), QStringLiteral("生徒年組席が不明"),
                                      QStringLiteral("担任が不明")};
    const QString noTemperature = QStringLiteral("内科症状にチェックがあるのに体温記載が無い");
    const struct {
        const char* temperature;
        QStringList left; // the problems once the pupil is taken
    } cases[] = {{"36.5", {}}, {"", {noTemperature}}};
    auto* eid = child<QLineEdit>(*form, "Eid");
    for (const auto& c : cases) {
        accept(*form, "10105");
        eid->selectAll();
        QTest::keyClicks(eid, "10106");
        press(*form, "CB01");
        typeInto(*form, "Etaion", c.temperature, false);
        press(*form, "CBs02");
        ASSERT_EQ(lines(*form, "LBerrInputLog"), pupilMissing + c.left) << c.temperature;
        press(*form, "BBok");
        EXPECT_EQ(takeMessages(), QStringList{kPupilNotTakenMessage}) << c.temperature;
        ASSERT_TRUE(eid->hasFocus());

        QTest::keyClick(eid, Qt::Key_Return);
        EXPECT_EQ(text(*form, "Lname"), QStringLiteral("石井　結衣")) << c.temperature;
        EXPECT_EQ(lines(*form, "LBerrInputLog"), c.left) << c.temperature;
        EXPECT_EQ(visible(*form, "PinputErr"), !c.left.isEmpty()) << c.temperature;
        EXPECT_EQ(text(*form, "LerrCount"),
                  c.left.isEmpty() ? QString() : QStringLiteral("1 件の問題があります。"))
            << c.temperature;
        press(*form, "BBcan");
    }
}

// A record opened from the history search and left, by "取りやめ" or by
// storing its correction, gives way to the search panel seen from its top,
// wherever the nurse had scrolled the record: the heading with the date and
// the mode line with "履歴モードで実行中" are wholly in view, and the focus
// waits in the hits.
TEST_F(SchoolScreenTest, TheSearchPanelIsSeenFromItsTopAfterAnOpenedHit)
{
    if (!runsOnSchoolScreen())
        return;
    auto form = openPlacedForm();
    QScrollBar* bar = scrollOf(*form)->verticalScrollBar();
    clickLink(*form, "LrirekiKensaku");
    clickLink(*form, "LselAll");
    const struct {
        const char* leave;
        std::function<void()> change;
    } cases[] = {{"BBcan", [] {}}, {"BBok", [&form] { typeInto(*form, "Eoutroom", "10:25", false); }}};
    for (const auto& c : cases) {
        clickLine(*form, "LBrirekiHitData", 0);
        ASSERT_EQ(controls(*form), kHistoryEntry) << c.leave;
        c.change();
        bar->setValue(bar->maximum());
        ASSERT_GT(bar->value(), 0) << c.leave;
        press(*form, c.leave);
        EXPECT_TRUE(takeMessages().isEmpty()) << c.leave;
        EXPECT_EQ(controls(*form), kHistoryIdle) << c.leave;
        EXPECT_EQ(bar->value(), 0) << c.leave;
        EXPECT_EQ(text(*form, "LdousaMode"), QStringLiteral("履歴モードで実行中")) << c.leave;
        for (const char* shown : {"Pcal", "Prireki", "LdousaMode", "LrirekiDate"})
            EXPECT_TRUE(inView(*form, child<QWidget>(*form, shown))) << c.leave << " " << shown;
        EXPECT_TRUE(child<QListWidget>(*form, "LBrirekiHitData")->hasFocus()) << c.leave;
    }
}

// The check panel goes, when "再検査" finds nothing more to tell or the nurse
// confirms the entry with "入力確定", pressed with the mouse where the form
// shows it, without moving the form: the view stays where the nurse had it,
// with the heading whole in view.
TEST_F(SchoolScreenTest, TheCheckPanelGoesWithoutMovingTheForm)
{
    if (!runsOnSchoolScreen())
        return;
    auto form = openPlacedForm();
    QScrollBar* bar = scrollOf(*form)->verticalScrollBar();
    auto* heading = child<QWidget>(*form, "Pcal");
    const struct {
        const char* button;
        const char* temperature; // typed after the first check; none leaves its problem
    } cases[] = {{"Bsaikakunin", "36.5"}, {"Bkakutei", ""}};
    for (const auto& c : cases) {
        accept(*form, "10105");
        press(*form, "CB01");
        press(*form, "CBs02");
        ASSERT_TRUE(visible(*form, "PinputErr")) << c.button;
        typeInto(*form, "Etaion", c.temperature, false);
        bar->setValue(bar->minimum());
        ASSERT_TRUE(inView(*form, heading)) << c.button;
        const int view = bar->value();
        auto* button = child<QPushButton>(*form, c.button);
        clickOnTheScreen(*form, button, button->rect().center());
        EXPECT_FALSE(visible(*form, "PinputErr")) << c.button;
        EXPECT_EQ(bar->value(), view) << c.button;
        EXPECT_TRUE(inView(*form, heading)) << c.button;
        press(*form, "BBcan");
    }
}

// The main window keeps within the screen's available area whatever size it
// is given after it was placed, each time it is given one: larger than the
// screen both ways, or the size that placing asked for before the fit,
// answered late by the window system; here after the record list and its
// file dialog had been opened. Its buttons that end an entry and its status
// line stay in view.
TEST_F(SchoolScreenTest, TheMainWindowNeverOutgrowsTheScreen)
{
    if (!runsOnSchoolScreen())
        return;
    // Every window is placed as the program places it: when it is first shown.
    static_cast<plat::Application*>(qApp)->setPlacesWindows(true);
    auto form = std::make_unique<TMainForm>();
    showStarted(*form);
    QApplication::setActiveWindow(form.get());
    login(*form);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_TRUE(screen.contains(form->frameGeometry()));
    TKitiranDialog* list = form->kitiranDialog();
    QTimer::singleShot(0, list, [list] {
        plat::DialogSeam::queueSaveFile(QString()); // the file dialog cancelled
        list->findChild<QAction*>("N6")->trigger();
        list->reject();
    });
    action(*form, "N6")->trigger();
    const std::vector<plat::ShownDialog> shown = plat::DialogSeam::takeShown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, plat::ShownDialog::Kind::SaveFile);

    for (const QSize& given : {QSize(1400, 900), QSize(1125, 801)}) {
        form->resize(given);
        QApplication::processEvents();
        const QRect frame = form->frameGeometry();
        EXPECT_TRUE(screen.contains(frame)) << given.width() << "x" << given.height() << ": " << frame.x() << ","
                                            << frame.y() << " " << frame.width() << "x" << frame.height();
        for (const char* name : {"BBok", "BBclose", "StatusBar1"})
            EXPECT_TRUE(inView(*form, child<QWidget>(*form, name))) << name;
    }
    static_cast<plat::Application*>(qApp)->setPlacesWindows(false);
}

// A dialog over the main window ends centred over it and wholly on the screen,
// its frame included, whatever the order in which it gets its real size
// (placed while its size was still its default, as the record list was at a
// school), its frame (known only after it was placed) and a move of its
// top-left corner to the screen's centre (where the window system put the
// record list at that school); both in the first moments of its opening and
// after them.
TEST_F(SchoolScreenTest, ADialogEndsCentredOverTheMainWindowWhateverTheOrderOfItsSizeFrameAndMove)
{
    if (!runsOnSchoolScreen())
        return;
    PlacedAsTheProgramPlaces placed;
    FramingWindowManager manager;
    auto form = std::make_unique<TMainForm>();
    form->winId(); // its native window, framed before it is shown
    manager.frame(*form, QMargins(4, 30, 4, 4));
    showStarted(*form);
    QApplication::setActiveWindow(form.get());
    login(*form);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_TRUE(area.contains(manager.outer(*form))) << described(manager.outer(*form));

    enum Step { RealSize, Framed, MovedToTheScreensCentre };
    std::vector<Step> steps = {RealSize, Framed, MovedToTheScreensCentre};
    const QSize real(1201, 636);
    for (bool later : {false, true}) {
        do {
            std::string order = later ? "later: " : "";
            for (Step step : steps)
                order += std::string(step == RealSize ? "size " : step == Framed ? "frame " : "move ");
            QDialog dialog(form.get());
            auto* layout = new QVBoxLayout(&dialog);
            layout->addWidget(new QLabel(QStringLiteral("利用記録の一覧"), &dialog));
            dialog.show();
            QApplication::processEvents();
            ASSERT_NE(dialog.size(), real) << order;
            if (later)
                QTest::qWait(600); // the first moments of an opening, which hold the window where it was placed
            for (Step step : steps) {
                if (step == RealSize)
                    dialog.resize(real);
                else if (step == Framed)
                    manager.frame(dialog, QMargins(4, 30, 4, 4));
                else
                    dialog.move(area.center());
                QApplication::processEvents();
            }
            const auto centred = [&] {
                return area.contains(manager.outer(dialog))
                    && centredOn(manager.outer(dialog), QRectF(manager.outer(*form)).center());
            };
            EXPECT_TRUE(QTest::qWaitFor(centred, 3000))
                << order << ": " << described(manager.outer(dialog)) << " over " << described(manager.outer(*form));
            EXPECT_EQ(dialog.size(), real) << order;
            dialog.hide();
            manager.forget(dialog);
        } while (std::next_permutation(steps.begin(), steps.end()));
    }
}

// The main window placed before the window manager framed it is placed again
// once the frame is known, though nothing tells the window that it is: its
// frame within the screen, centred; also when the frame is a pixel taller
// than the one placing assumed (it sat a pixel below the screen at a school),
// and when it changes again later.
TEST_F(SchoolScreenTest, TheMainWindowsFrameKnownLateIsWithinTheScreen)
{
    if (!runsOnSchoolScreen())
        return;
    PlacedAsTheProgramPlaces placed;
    FramingWindowManager manager;
    auto form = std::make_unique<TMainForm>();
    showStarted(*form);
    QApplication::setActiveWindow(form.get());
    login(*form);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_TRUE(area.contains(form->geometry()));
    for (const QMargins& frame : {QMargins(4, 28, 4, 5), QMargins(6, 38, 6, 6)}) {
        manager.frame(*form, frame);
        const auto within = [&] {
            return area.contains(manager.outer(*form)) && centredOn(manager.outer(*form), QRectF(area).center());
        };
        EXPECT_TRUE(QTest::qWaitFor(within, 3000)) << frame.top() << ": " << described(manager.outer(*form));
        for (const char* name : {"BBok", "BBclose", "StatusBar1"})
            EXPECT_TRUE(inView(*form, child<QWidget>(*form, name))) << name;
    }
}

// The record list opens centred over the main window each time it is opened:
// put by the window system with its top-left corner at the screen's centre,
// it is placed again wholly on the screen; dragged by the nurse into the
// lower-right corner, wholly on the screen, it is left there; opened again,
// it is centred over the main window again, not pressed into that corner.
TEST_F(SchoolScreenTest, TheRecordListOpensCentredOverTheMainWindowEachTime)
{
    if (!runsOnSchoolScreen())
        return;
    PlacedAsTheProgramPlaces placed;
    auto form = std::make_unique<TMainForm>();
    showStarted(*form);
    QApplication::setActiveWindow(form.get());
    login(*form);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    TKitiranDialog* list = form->kitiranDialog();
    const auto centred = [&] {
        return area.contains(list->frameGeometry())
            && centredOn(list->frameGeometry(), QRectF(form->frameGeometry()).center());
    };
    int opened = 0;
    QTimer::singleShot(0, list, [&] {
        ++opened;
        EXPECT_TRUE(centred()) << described(list->frameGeometry());
        EXPECT_EQ(list->size(), QSize(1201, 636));
        list->move(area.center());
        EXPECT_TRUE(QTest::qWaitFor(centred, 3000)) << described(list->frameGeometry());
        QTest::qWait(600); // the first moments of an opening, which hold the window where it was placed
        const QRect corner = list->frameGeometry().translated(area.bottomRight() - list->frameGeometry().bottomRight());
        list->move(corner.topLeft());
        QTest::qWait(300);
        EXPECT_EQ(list->frameGeometry(), corner) << described(list->frameGeometry());
        list->reject();
    });
    action(*form, "N6")->trigger();
    QTimer::singleShot(0, list, [&] {
        ++opened;
        EXPECT_TRUE(centred()) << described(list->frameGeometry());
        QTest::qWait(300);
        EXPECT_TRUE(centred()) << described(list->frameGeometry());
        list->reject();
    });
    action(*form, "N6")->trigger();
    EXPECT_EQ(opened, 2);
}
