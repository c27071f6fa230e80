/*
 * Drives the settings window the way a user would: clicks, arrow keys, typing and Enter. Each test
 * then checks three things: the messages gathered by `takeMessages`, the questions recorded by
 * `DialogSeam`, and the exact bytes of the school file, which are compared as code page 932 lines.
 * The fixture gives every test a launch argument, the data folders and a terminal file. Tests that
 * need another start-up remove or rewrite these before building the window.
 */
#include "campuscfg/mainform.h"

#include "common/launch.h"
#include "common/tanmatu.h"
#include "common/textrules.h"
#include "platform/cmdline.h"
#include "platform/app.h"
#include "platform/files.h"
#include "testsupport/tavortest.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace campuscfg;
using tavor::kTanmatuPath;

namespace {
const QString kSchoolPath = QStringLiteral("\\TavorData\\ENV\\tvsys_school.txt");
const QString kNoSchoolFile = QStringLiteral("学校設定ファイルが見つかりません！\n初期値を表示します。");
const QString kNoTanmatu = QStringLiteral("Tavorの端末設定ファイルが見つかりません。端末設定メニューを起動します。");
} // namespace

class CampuscfgFormTest : public TavorTest {
protected:
    void SetUp() override
    {
        TavorTest::SetUp();
        plat::setArguments({"592"});
        makeDataTree();
        writeBytes(kTanmatuPath, "1,0\r\n2,7\r\n");
    }

    template <typename W>
    static W* get(QWidget& form, const char* name)
    {
        // Controls are found by object name. A missing one is reported as a failure and null is
        // returned, so the names here must match the ones the window sets.
        W* widget = form.findChild<W*>(QLatin1String(name));
        if (!widget)
            ADD_FAILURE() << "no control " << name;
        return widget;
    }
    static QComboBox* combo(TMainForm& form, const char* name) { return get<QComboBox>(form, name); }
    static QPushButton* kousin(TMainForm& form) { return get<QPushButton>(form, "Bkousin"); }
    static void click(TMainForm& form, const char* name)
    {
        QTest::mouseClick(get<QPushButton>(form, name), Qt::LeftButton);
    }
    // Enter in an edit, as a user confirms a typed value.
    static void typeAndEnter(TMainForm& form, const char* name, const QString& text)
    {
        auto* edit = get<QLineEdit>(form, name);
        edit->selectAll();
        edit->del();
        typeAsUser(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    // Chooses an item of a combo with the keyboard, as a user does.
    static void choose(TMainForm& form, const char* name, const QString& item)
    {
        QComboBox* box = combo(form, name);
        const int target = box->findText(item);
        ASSERT_GE(target, 0) << item.toStdString();
        box->setFocus();
        while (box->currentIndex() != target)
            QTest::keyClick(box, box->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
    }
    // Types over a combo's text without choosing an item.
    static void typeInto(TMainForm& form, const char* name, const QString& text)
    {
        QLineEdit* edit = combo(form, name)->lineEdit();
        edit->selectAll();
        edit->del();
        typeAsUser(edit, text);
    }
    // Shows the window as the program does and lets what its showing posts run.
    std::unique_ptr<TMainForm> start()
    {
        auto form = std::make_unique<TMainForm>();
        form->show();
        // The missing-file notice is posted by the showing, so it appears only after these events
        // run.
        QCoreApplication::processEvents();
        return form;
    }
    std::unique_ptr<TMainForm> startWithSchoolFile(const QStringList& lines)
    {
        writeBytes(kSchoolPath, cp932Lines(lines));
        return start();
    }
    static QByteArray schoolBytes(const QString& dataRoot = {}) { return readBytes(dataRoot + kSchoolPath); }

    // Every combo index here selects its own item. Comparing against these lines proves that a
    // refused or declined save wrote nothing.
    const QStringList sampleLines = {QStringLiteral("1,青葉台中学校"), "2,0,3", "3,1,10",
                                     QStringLiteral("4,0,３学期制"), QStringLiteral("5,0,６時限（4+2)"),
                                     QStringLiteral("6,サンプル")};
};

TEST_F(CampuscfgFormTest, InitialWindowWithoutSchoolFile)
{
    // Building the window is not enough for the notice; it waits until the window is shown.
    auto form = std::make_unique<TMainForm>();
    EXPECT_TRUE(takeMessages().isEmpty()); // no notice before the window is shown
    form->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(takeMessages(), QStringList({kNoSchoolFile}));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Tavor　　学校設定"));
    EXPECT_EQ(get<QLabel>(*form, "LtanmatuNUM")->text(), QStringLiteral("端末番号：7"));
    EXPECT_EQ(get<QLineEdit>(*form, "Eschname")->text(), "");
    EXPECT_EQ(combo(*form, "CBgakunen")->currentText(), "3");
    EXPECT_EQ(combo(*form, "CBkumi")->currentText(), "10");
    EXPECT_EQ(combo(*form, "CBgakki")->currentText(), QStringLiteral("３学期制"));
    EXPECT_EQ(combo(*form, "CBzigen")->currentText(), QStringLiteral("６時限（4+2)"));
    // The period combo shows text with nothing selected, which is why the default file writes
    // "5,-1,...".
    EXPECT_EQ(combo(*form, "CBzigen")->currentIndex(), -1);
    EXPECT_EQ(combo(*form, "CBzigen")->count(), 6);
    for (const char* name : {"CBgakunen", "CBkumi", "CBgakki", "CBzigen"})
        EXPECT_TRUE(combo(*form, name)->isEditable()) << name;
    EXPECT_FALSE(kousin(*form)->isEnabled());
    EXPECT_EQ(kousin(*form)->statusTip(), QStringLiteral("表示の情報を保存します。"));
    EXPECT_EQ(combo(*form, "CBgakunen")->statusTip(),
              QStringLiteral("中高一貫校は 6、小中高一貫校は　12、を指定します。"));
    EXPECT_TRUE(form->schoolFileMissing());
    EXPECT_FALSE(plat::endRequested());
}

TEST_F(CampuscfgFormTest, MissingSchoolFileNoticeOncePerRun)
{
    auto form = start();
    EXPECT_EQ(takeMessages(), QStringList({kNoSchoolFile}));
    // Neither a further activation nor a second showing repeats the notice.
    form->FormActivate();
    form->hide();
    form->show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(takeMessages().isEmpty());

    // An existing empty file makes the read succeed, so a new window has nothing to report.
    writeBytes(kSchoolPath, "");
    TMainForm present; // an empty file exists: no notice
    present.FormActivate();
    EXPECT_TRUE(takeMessages().isEmpty());
}

TEST_F(CampuscfgFormTest, NoticeWhenTheWindowBecomesActive)
{
    auto form = start();
    EXPECT_EQ(takeMessages(), QStringList({kNoSchoolFile})); // on showing, active or not
    form->activateWindow();
    // Some window systems never activate a test window. There the rest of the check cannot run, so
    // the test is skipped.
    if (!QTest::qWaitForWindowActive(form.get()))
        GTEST_SKIP() << "this platform does not activate windows";
    EXPECT_TRUE(takeMessages().isEmpty());
}

TEST_F(CampuscfgFormTest, DefaultSchoolFileAsBytes)
{
    auto form = start();
    EXPECT_EQ(takeMessages(), QStringList({kNoSchoolFile}));
    // Enter marks the window changed even when the text stays the same, which enables the save
    // button here.
    typeAndEnter(*form, "Eschname", "");
    EXPECT_TRUE(kousin(*form)->isEnabled());
    click(*form, "Bkousin");
    EXPECT_EQ(takeMessages(), QStringList({kSavedMessage}));
    EXPECT_EQ(schoolBytes(), cp932Lines({"1,", "2,0,3", "3,1,10", QStringLiteral("4,0,３学期制"),
                                         QStringLiteral("5,-1,６時限（4+2)"), "6,"}));
    // A successful save clears the changed mark and disables the button again.
    EXPECT_FALSE(kousin(*form)->isEnabled());
    EXPECT_FALSE(form->changed());
}

TEST_F(CampuscfgFormTest, SettingsAreShownAndSavedAsChosen)
{
    auto form = startWithSchoolFile(sampleLines);
    EXPECT_FALSE(form->schoolFileMissing());
    EXPECT_EQ(get<QLineEdit>(*form, "Eschname")->text(), QStringLiteral("青葉台中学校"));
    EXPECT_EQ(get<QLineEdit>(*form, "Ebikou")->text(), QStringLiteral("サンプル"));
    EXPECT_EQ(combo(*form, "CBzigen")->currentIndex(), 0);

    choose(*form, "CBgakunen", "9");
    EXPECT_TRUE(kousin(*form)->isEnabled());
    choose(*form, "CBgakki", QStringLiteral("２学期制"));
    choose(*form, "CBzigen", QStringLiteral("７時限(5+2)"));
    // Choosing a period passes the focus on to the notes edit.
    EXPECT_EQ(form->focusWidget(), get<QLineEdit>(*form, "Ebikou")); // the period choice moves on
    typeAndEnter(*form, "Eschname", QStringLiteral("青葉台　第二中学校"));
    click(*form, "Bkousin");
    EXPECT_EQ(takeMessages(), QStringList({kSavedMessage}));
    EXPECT_EQ(schoolBytes(), cp932Lines({QStringLiteral("1,青葉台　第二中学校"), "2,2,9", "3,1,10",
                                         QStringLiteral("4,1,２学期制"), QStringLiteral("5,2,７時限(5+2)"),
                                         QStringLiteral("6,サンプル")}));
}

TEST_F(CampuscfgFormTest, TypedCountIsWrittenAndSurvivesTheNextSave)
{
    auto form = startWithSchoolFile(sampleLines);
    // A typed count selects no item, so it is written with index -1.
    typeInto(*form, "CBgakunen", "4");
    EXPECT_TRUE(kousin(*form)->isEnabled()); // typing alone marks the change
    typeAndEnter(*form, "Ebikou", QStringLiteral("サンプル"));
    click(*form, "Bkousin");
    EXPECT_EQ(takeMessages(), QStringList({kSavedMessage}));
    EXPECT_EQ(schoolBytes(), cp932Lines({QStringLiteral("1,青葉台中学校"), "2,-1,4", "3,1,10",
                                         QStringLiteral("4,0,３学期制"), QStringLiteral("5,0,６時限（4+2)"),
                                         QStringLiteral("6,サンプル")}));
    form.reset();

    // Read back: no item selected, the stored text shown; saved again unchanged.
    auto again = start();
    EXPECT_EQ(combo(*again, "CBgakunen")->currentIndex(), -1);
    EXPECT_EQ(combo(*again, "CBgakunen")->currentText(), "4");
    // Enter on the unchanged name only marks the window changed, so the save button becomes
    // enabled. Clicking a disabled button would save nothing.
    typeAndEnter(*again, "Eschname", QStringLiteral("青葉台中学校"));
    click(*again, "Bkousin");
    EXPECT_EQ(takeMessages(), QStringList({kSavedMessage}));
    // The typed count read back shows no selection and is written again as "2,-1,4".
    EXPECT_TRUE(schoolBytes().contains("\r\n2,-1,4\r\n"));
}

TEST_F(CampuscfgFormTest, StoredIndexOutsideTheItemsShowsTheStoredText)
{
    // "3,2" is too short and leaves the classes combo alone. Index 9 is outside the six period
    // items. "4,-1," stores empty text with no selection.
    auto form = startWithSchoolFile({"3,2", QStringLiteral("5,9,９時限"), "4,-1,"});
    EXPECT_EQ(combo(*form, "CBkumi")->currentText(), "10"); // too short: left as it was
    EXPECT_EQ(combo(*form, "CBzigen")->currentIndex(), -1);
    EXPECT_EQ(combo(*form, "CBzigen")->currentText(), QStringLiteral("９時限"));
    EXPECT_EQ(combo(*form, "CBgakki")->currentIndex(), -1);
    EXPECT_EQ(combo(*form, "CBgakki")->currentText(), "");
}

TEST_F(CampuscfgFormTest, CloseQuestionNoClosesWithoutWriting)
{
    auto form = startWithSchoolFile(sampleLines);
    choose(*form, "CBkumi", "15");
    EXPECT_TRUE(kousin(*form)->isEnabled());
    // Answering No closes the window without writing, so the file keeps the sample bytes.
    plat::DialogSeam::queueAnswer(false);
    click(*form, "BBclose");
    const auto shown = plat::DialogSeam::takeShown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, plat::ShownDialog::Kind::Question);
    EXPECT_EQ(shown[0].title, QStringLiteral("更新の確認"));
    EXPECT_EQ(shown[0].text, QStringLiteral("学校情報が変更されています。変更を保存しますか?"));
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(schoolBytes(), cp932Lines(sampleLines));
}

TEST_F(CampuscfgFormTest, CloseQuestionYesWritesFirst)
{
    auto form = startWithSchoolFile(sampleLines);
    choose(*form, "CBkumi", "15");
    plat::DialogSeam::queueAnswer(true);
    // Closing the window directly asks the same question the close button does.
    form->close();
    EXPECT_EQ(takeMessages(), QStringList({kSavedMessage}));
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(schoolBytes().contains("\r\n3,2,15\r\n"));
}

TEST_F(CampuscfgFormTest, NoQuestionAfterASave)
{
    auto form = startWithSchoolFile(sampleLines);
    // The save clears the changed mark, so closing asks nothing; that is why no answer is queued.
    choose(*form, "CBkumi", "20");
    click(*form, "Bkousin");
    EXPECT_EQ(takeMessages(), QStringList({kSavedMessage}));
    const QByteArray saved = schoolBytes();
    click(*form, "BBclose");
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(schoolBytes(), saved);
}

TEST_F(CampuscfgFormTest, TextTypedWithoutEnterIsAskedForOnClosing)
{
    // Each edit in turn: text typed without Enter still counts as a change, and closing with Yes
    // saves it.
    for (const char* name : {"Eschname", "Ebikou"}) {
        auto form = startWithSchoolFile(sampleLines);
        EXPECT_FALSE(kousin(*form)->isEnabled());
        typeAsUser(get<QLineEdit>(*form, name), QStringLiteral("追加"));
        EXPECT_TRUE(kousin(*form)->isEnabled()) << name;
        plat::DialogSeam::queueAnswer(true);
        click(*form, "BBclose");
        EXPECT_EQ(takeMessages(), QStringList({kSavedMessage})) << name;
        EXPECT_FALSE(form->isVisible());
        EXPECT_TRUE(schoolBytes().contains(cp932(QStringLiteral("追加\r\n")))) << name;
    }
}

TEST_F(CampuscfgFormTest, CountThatIsNotAWholeNumberInRangeIsRefused)
{
    struct Case {
        const char* combo;
        QString typed;
        QString message;
    };
    const QString grades = QStringLiteral("学年数は 1 から 14 までの数字で指定して下さい。");
    const QString classes = QStringLiteral("クラス数は 1 から 20 までの数字で指定して下さい。");
    // Each case leaves one bad count and is refused with that count's message. The file is left
    // unchanged, and the combo is then reset to "5", which is in range for both counts.
    const Case cases[] = {
        {"CBgakunen", "abc", grades}, {"CBgakunen", "0", grades},     {"CBgakunen", "15", grades},
        {"CBgakunen", "", grades},    {"CBgakunen", "-1", grades},    {"CBgakunen", QStringLiteral("４"), grades},
        {"CBkumi", "21", classes},    {"CBkumi", "3.5", classes},     {"CBkumi", "0", classes},
    };
    auto form = startWithSchoolFile(sampleLines);
    for (const Case& c : cases) {
        typeInto(*form, c.combo, c.typed);
        click(*form, "Bkousin");
        EXPECT_EQ(takeMessages(), QStringList({c.message})) << c.combo << " " << c.typed.toStdString();
        EXPECT_EQ(schoolBytes(), cp932Lines(sampleLines));
        typeInto(*form, c.combo, "5");
    }
    // The upper limits 14 and 20 are accepted. Because they were typed, both are written with
    // index -1.
    typeInto(*form, "CBgakunen", "14");
    typeInto(*form, "CBkumi", "20");
    click(*form, "Bkousin");
    EXPECT_EQ(takeMessages(), QStringList({kSavedMessage}));
    EXPECT_TRUE(schoolBytes().contains("\r\n2,-1,14\r\n3,-1,20\r\n")) << schoolBytes().toStdString();
}

TEST_F(CampuscfgFormTest, InputMethodCharactersAreSavedAsCodePage932HoldsThem)
{
    auto form = startWithSchoolFile(sampleLines);
    // U+301C and U+2212 are written as U+FF5E and U+FF0D, the forms code page 932 holds.
    typeAndEnter(*form, "Ebikou", QStringLiteral("8:30\u301C15:30\u2212"));
    click(*form, "Bkousin");
    EXPECT_EQ(takeMessages(), QStringList({kSavedMessage}));
    EXPECT_TRUE(schoolBytes().endsWith(cp932(QStringLiteral("6,8:30\uFF5E15:30\uFF0D\r\n"))));
}

TEST_F(CampuscfgFormTest, FailedSaveOnClosingKeepsTheWindowOpen)
{
    // Removing the settings folder makes every save fail with a message naming the file. The
    // window stays open and keeps its changed mark.
    QDir(host("\\TavorData\\ENV")).removeRecursively();
    auto form = start();
    EXPECT_EQ(takeMessages(), QStringList({kNoSchoolFile}));
    choose(*form, "CBkumi", "15");
    plat::DialogSeam::queueAnswer(true);
    click(*form, "BBclose");
    EXPECT_EQ(takeMessages(), QStringList({QStringLiteral("ファイル \\TavorData\\ENV\\tvsys_school.txt を作成できません。")}));
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->changed());
    EXPECT_TRUE(kousin(*form)->isEnabled());

    // The save button fails the same way and keeps the mark.
    click(*form, "Bkousin");
    EXPECT_EQ(takeMessages().size(), 1);
    EXPECT_TRUE(form->changed());
    // Answering No closes the window even though the changes were never saved.
    plat::DialogSeam::queueAnswer(false);
    form->close();
    EXPECT_FALSE(form->isVisible());
}

TEST_F(CampuscfgFormTest, ValuesThatWouldNotReadBackAreRefused)
{
    auto form = startWithSchoolFile(sampleLines);
    // A half-width blank in the school name is refused under the caption 学校名, and the file is not
    // touched.
    typeAndEnter(*form, "Eschname", QStringLiteral("青葉 中学校"));
    click(*form, "Bkousin");
    const QStringList messages = takeMessages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.at(0).startsWith(QStringLiteral("学校名に保存できない文字が含まれています。")));
    EXPECT_EQ(schoolBytes(), cp932Lines(sampleLines));
    EXPECT_TRUE(form->changed());

    typeAndEnter(*form, "Eschname", QStringLiteral("青葉中学校"));
    typeAndEnter(*form, "Ebikou", "a,b");
    plat::DialogSeam::queueAnswer(true);
    // The comma in the notes is refused even when Yes is answered on closing, and the window stays
    // open.
    form->close(); // refused on closing too: the window stays
    ASSERT_EQ(takeMessages().size(), 1);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(schoolBytes(), cp932Lines(sampleLines));

    // A full-width blank is accepted and saved.
    typeAndEnter(*form, "Ebikou", QStringLiteral("全角　空白"));
    click(*form, "Bkousin");
    EXPECT_EQ(takeMessages(), QStringList({kSavedMessage}));
    EXPECT_TRUE(schoolBytes().endsWith(cp932(QStringLiteral("6,全角　空白\r\n"))));
}

TEST_F(CampuscfgFormTest, DataDriveFromTheTerminalFile)
{
    QDir().mkpath(host("E:\\TavorData\\ENV"));
    writeBytes(kTanmatuPath, "1,E\r\n");
    writeBytes("E:" + kSchoolPath, cp932Lines({QStringLiteral("1,東中学校")}));
    auto form = start();
    EXPECT_EQ(form->dataRoot(), "E:");
    EXPECT_EQ(get<QLabel>(*form, "LtanmatuNUM")->text(), ""); // no line 2
    EXPECT_EQ(get<QLineEdit>(*form, "Eschname")->text(), QStringLiteral("東中学校"));
    choose(*form, "CBkumi", "5");
    click(*form, "Bkousin");
    EXPECT_EQ(takeMessages(), QStringList({kSavedMessage}));
    EXPECT_TRUE(schoolBytes("E:").contains("\r\n3,0,5\r\n"));
    // The current drive gets no school file; everything went to E:.
    EXPECT_EQ(schoolBytes(), "<missing>");
}

TEST_F(CampuscfgFormTest, DriveFieldThatIsNoLetterIsSaidAndTheCurrentDriveUsed)
{
    // A drive field holding a whole path rather than a letter is reported. Data then comes from
    // the current drive, and nothing is written under that path.
    QTemporaryDir outside;
    QDir(outside.path()).mkpath("TavorData/ENV");
    writeBytes(kTanmatuPath, "1," + QFile::encodeName(outside.path()) + "\r\n2,7\r\n");
    auto form = startWithSchoolFile(sampleLines);
    EXPECT_EQ(takeMessages(), QStringList({tavor::BadDriveMessage(outside.path())
                                           + QStringLiteral("\n現在のドライブのデータを使用します。")}));
    EXPECT_EQ(form->dataRoot(), "");
    choose(*form, "CBkumi", "5");
    click(*form, "Bkousin");
    EXPECT_EQ(takeMessages(), QStringList({kSavedMessage}));
    EXPECT_TRUE(schoolBytes().contains("\r\n3,0,5\r\n"));
    EXPECT_TRUE(QDir(outside.path() + "/TavorData/ENV").isEmpty());
}

TEST_F(CampuscfgFormTest, MissingTerminalFileStartsTermsetAndWaits)
{
    // Without a terminal file, termset is started and waited for while the window is minimised.
    // The window is restored afterwards and reads the terminal file termset wrote.
    QFile::remove(host(kTanmatuPath));
    bool minimisedWhileWaiting = false;
    allowSiblings([&](const plat::SiblingStart& start) {
        // termset writes the terminal file while campuscfg waits, minimised.
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (qobject_cast<TMainForm*>(window))
                minimisedWhileWaiting = window->windowState() & Qt::WindowMinimized;
        }
        writeBytes(kTanmatuPath, "1,0\r\n2,12\r\n");
        return start.exeName == "termset.exe";
    });
    TMainForm form;
    EXPECT_EQ(takeMessages(), QStringList({kNoTanmatu}));
    const auto starts = takeStarts();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].exeName, "termset.exe");
    EXPECT_EQ(starts[0].arguments, QStringList({"714"}));
    EXPECT_TRUE(starts[0].wait);
    EXPECT_TRUE(minimisedWhileWaiting);
    EXPECT_FALSE(form.isMinimized());
    EXPECT_FALSE(plat::endRequested());
    EXPECT_EQ(get<QLabel>(form, "LtanmatuNUM")->text(), QStringLiteral("端末番号：12"));
}

TEST_F(CampuscfgFormTest, StillNoTerminalFileEndsAfterStartUp)
{
    // Here termset cannot start. The end of the run is requested, yet start-up still reads the
    // school file, and `runMainWindow` returns 0 without showing the window.
    QFile::remove(host(kTanmatuPath));
    writeBytes(kSchoolPath, cp932Lines(sampleLines));
    allowSiblings([](const plat::SiblingStart&) { return false; }); // termset is not there
    TMainForm form;
    EXPECT_EQ(takeMessages(), QStringList({kNoTanmatu}));
    EXPECT_EQ(takeStarts().size(), 1u);
    EXPECT_TRUE(plat::endRequested());
    // The school file was still read, from the current drive.
    EXPECT_EQ(get<QLineEdit>(form, "Eschname")->text(), QStringLiteral("青葉台中学校"));
    EXPECT_EQ(plat::runMainWindow(&form), 0);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(CampuscfgFormTest, RefusedWithoutLaunchCode)
{
    // Without a launch argument the refusal message comes first, then the terminal-file message,
    // and termset is still started.
    plat::setArguments({});
    QFile::remove(host(kTanmatuPath));
    allowSiblings([](const plat::SiblingStart&) { return true; });
    TMainForm form;
    EXPECT_EQ(takeMessages(), QStringList({tavor::StandaloneRefusedMessage(), kNoTanmatu}));
    EXPECT_EQ(takeStarts().size(), 1u); // termset is still started
    EXPECT_TRUE(plat::endRequested());
    EXPECT_EQ(plat::runMainWindow(&form), 0);
    EXPECT_FALSE(form.isVisible());

    plat::setArguments({"764"});
    // The end request from the first window stays set, so it is cleared before the second window
    // is built. That window has its terminal file and gets only the refusal.
    plat::resetEndRequest();
    writeBytes(kTanmatuPath, "1,0\r\n2,7\r\n");
    TMainForm other;
    EXPECT_EQ(takeMessages(), QStringList({tavor::StandaloneRefusedMessage()}));
    EXPECT_TRUE(plat::endRequested());
}

TEST_F(CampuscfgFormTest, VersionMessage)
{
    auto form = start();
    EXPECT_EQ(takeMessages(), QStringList({kNoSchoolFile}));
    // The version label answers a mouse click, and also Enter once it has the focus.
    QTest::mouseClick(get<QLabel>(*form, "Lversion"), Qt::LeftButton);
    EXPECT_EQ(takeMessages(), QStringList({QStringLiteral("Bld.004 2019/05/13\nTavor campuscfg.exe")}));
    get<QLabel>(*form, "Lversion")->setFocus();
    QTest::keyClick(get<QLabel>(*form, "Lversion"), Qt::Key_Return);
    EXPECT_EQ(takeMessages().size(), 1);
}
