/*
 * Builds the history search panel and the password panel on a page, both hidden at first, and maps
 * the criteria rows to their inputs. Each row has a check box, a caption, an input and a reset
 * button: rows 0 and 1 use the start and end date edits, row 2 the weekday combo, and rows 3
 * onward the text edits in textEdits order. criteria reads every row's check state and value into
 * a RirekiCriteria, and resetRow and resetAll uncheck rows and empty their inputs. build must run
 * before any other member, since every widget pointer is set there.
 */
#include "rirekipanel.h"

#include "formkit.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace carelog {

namespace {

QLineEdit* lineEdit(const char* name, QWidget* parent, int width)
{
    auto* e = Named(new QLineEdit(parent), name);
    e->setFixedWidth(width);
    return e;
}

// Auto-default is turned off so the button never becomes the default one that Enter presses.
QPushButton* pushButton(const QString& caption, const char* name, QWidget* parent)
{
    auto* b = Named(new QPushButton(caption, parent), name);
    b->setAutoDefault(false);
    return b;
}

} // namespace

void RirekiPanel::build(QWidget* page)
{
    PrirekiKensaku = Named(new QFrame(page), "PrirekiKensaku");
    PrirekiKensaku->setFrameShape(QFrame::Box);
    PrirekiKensaku->setAutoFillBackground(true);
    auto* outer = new QVBoxLayout(PrirekiKensaku);
    auto* title = new QLabel(QStringLiteral("◇履歴検索"), PrirekiKensaku);
    QFont titleFont = title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.2);
    titleFont.setBold(true);
    title->setFont(titleFont);
    outer->addWidget(title);

    auto* top = new QHBoxLayout;
    auto* grid = new QGridLayout;
    // These arrays are indexed by row and must stay in the same order as input(), or captions and
    // names would land on the wrong inputs.
    const char* const boxNames[8] = {"CBr01", "CBr02", "CBr03", "CBr04", "CBr05", "CBr06", "CBr07", "CBr08"};
    const char* const resetNames[8] = {"Breset1", "Breset2", "Breset3", "Breset4",
                                       "Breset5", "Breset6", "Breset7", "Breset8"};
    const QString captions[8] = {QStringLiteral("開始年月日："), QStringLiteral("終了年月日："),
                                 QStringLiteral("曜日を指定："), QStringLiteral("生徒ＩＤ："),
                                 QStringLiteral("生徒年組席："), QStringLiteral("生徒氏名："),
                                 QStringLiteral("担任："),       QStringLiteral("保健室担当者：")};
    ErirekiStDate = lineEdit("ErirekiStDate", PrirekiKensaku, 110);
    ErirekiEdDate = lineEdit("ErirekiEdDate", PrirekiKensaku, 110);
    for (QLineEdit* date : {ErirekiStDate, ErirekiEdDate}) {
        date->setPlaceholderText(QStringLiteral("YYYYMMDD"));
        // Input methods are disabled so keystrokes go straight into the date edit rather than
        // through an input-method composition.
        date->setAttribute(Qt::WA_InputMethodEnabled, false);
    }
    CBrirekiWeek = Named(new QComboBox(PrirekiKensaku), "CBrirekiWeek");
    // Each item's index equals its leading weekday digit, so currentIndex serves as the weekday;
    // the index of -1 set below means none is chosen.
    CBrirekiWeek->addItems({QStringLiteral("0:日曜日"), QStringLiteral("1:月曜日"), QStringLiteral("2:火曜日"),
                            QStringLiteral("3:水曜日"), QStringLiteral("4:木曜日"), QStringLiteral("5:金曜日"),
                            QStringLiteral("6:土曜日")});
    CBrirekiWeek->setCurrentIndex(-1);
    const char* const textNames[5] = {"ErirekiSeitoId", "ErirekiSeitoGcn", "ErirekiSeitoName", "ErirekiTannin",
                                      "ErirekiTantousya"};
    // textNames is read with the same index as textEdits, so textEdits must not have more entries
    // than its five names.
    for (std::size_t i = 0; i < textEdits.size(); ++i)
        textEdits[i] = lineEdit(textNames[i], PrirekiKensaku, 200);
    for (std::size_t row = 0; row < CBr.size(); ++row) {
        CBr[row] = Named(new QCheckBox(PrirekiKensaku), boxNames[row]);
        grid->addWidget(CBr[row], int(row), 0);
        grid->addWidget(new QLabel(captions[row], PrirekiKensaku), int(row), 1, Qt::AlignRight);
        // input(row) returns the widgets made above, which is why the edits and the combo are
        // created before this loop.
        grid->addWidget(input(int(row)), int(row), 2, Qt::AlignLeft);
        Breset[row] = pushButton(QStringLiteral("リセット"), resetNames[row], PrirekiKensaku);
        grid->addWidget(Breset[row], int(row), 3);
    }
    top->addLayout(grid);
    top->addSpacing(12);

    auto* side = new QVBoxLayout;
    MCdate = Named(new QCalendarWidget(PrirekiKensaku), "MCdate");
    MCdate->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    side->addWidget(MCdate);
    auto* links = new QHBoxLayout;
    LresetAll = Named(new LinkLabel(QStringLiteral("全てリセット"), PrirekiKensaku), "LresetAll");
    LselAll = Named(new LinkLabel(QStringLiteral("全ての履歴を表示"), PrirekiKensaku), "LselAll");
    links->addWidget(LresetAll);
    links->addStretch(1);
    links->addWidget(LselAll);
    side->addLayout(links);
    auto* buttons = new QHBoxLayout;
    BkensakuRireki = pushButton(QStringLiteral("検索実行"), "BkensakuRireki", PrirekiKensaku);
    BrirekiKenCan = pushButton(QStringLiteral("履歴モードを解除"), "BrirekiKenCan", PrirekiKensaku);
    for (QPushButton* b : {BkensakuRireki, BrirekiKenCan}) {
        b->setMinimumHeight(32);
        buttons->addWidget(b);
    }
    side->addLayout(buttons);
    side->addStretch(1);
    top->addLayout(side);
    top->addStretch(1);
    outer->addLayout(top);

    LBrirekiHitData = Named(new QListWidget(PrirekiKensaku), "LBrirekiHitData");
    // Every hit is one history line in one font: the list lays out a year's
    // lines without measuring each.
    LBrirekiHitData->setUniformItemSizes(true);
    // Stretch factor 1 gives the hit list all of the panel's spare height.
    outer->addWidget(LBrirekiHitData, 1);
    PrirekiKensaku->hide();

    // The password overlay is a sibling of the search panel on the same page, hidden until an
    // opened hit needs it.
    PrirekiPass = Named(new QFrame(page), "PrirekiPass");
    PrirekiPass->setFrameShape(QFrame::Box);
    PrirekiPass->setLineWidth(2);
    PrirekiPass->setAutoFillBackground(true);
    auto* pass = new QGridLayout(PrirekiPass);
    auto* note = new QLabel(QStringLiteral("この記録にはセキュリティパスワードがかかっています。"
                                           "表示するには、パスワードの入力が必要です。"),
                            PrirekiPass);
    note->setWordWrap(true);
    pass->addWidget(note, 0, 0, 1, 3);
    ErirekiPass = lineEdit("ErirekiPass", PrirekiPass, 90);
    ErirekiPass->setEchoMode(QLineEdit::Password);
    ErirekiPass->setAttribute(Qt::WA_InputMethodEnabled, false);
    pass->addWidget(ErirekiPass, 1, 0);
    pass->addWidget(redLabel(QStringLiteral("エンター"), PrirekiPass), 1, 1);
    LrirekiPassCan = Named(new LinkLabel(QStringLiteral("表示中止"), PrirekiPass), "LrirekiPassCan");
    pass->addWidget(LrirekiPassCan, 1, 2, Qt::AlignRight);
    PrirekiPass->setFixedWidth(340);
    PrirekiPass->adjustSize();
    PrirekiPass->hide();
}

// Row 3 maps to textEdits[0] and row 7 to textEdits[4]; callers keep row within the range of the
// check boxes.
QWidget* RirekiPanel::input(int row) const
{
    switch (row) {
    case 0:
        return ErirekiStDate;
    case 1:
        return ErirekiEdDate;
    case 2:
        return CBrirekiWeek;
    default:
        return textEdits[std::size_t(row - 3)];
    }
}

// useText[i] pairs with check box i + 3, because the text rows follow the two date rows and the
// weekday row. Date texts are passed on unparsed, and weekIndex is -1 when no weekday is chosen.
RirekiCriteria RirekiPanel::criteria() const
{
    RirekiCriteria c;
    c.useStart = CBr[0]->isChecked();
    c.startDate = ErirekiStDate->text();
    c.useEnd = CBr[1]->isChecked();
    c.endDate = ErirekiEdDate->text();
    c.useWeek = CBr[2]->isChecked();
    c.weekIndex = CBrirekiWeek->currentIndex();
    for (std::size_t i = 0; i < textEdits.size(); ++i) {
        c.useText[i] = CBr[i + 3]->isChecked();
        c.text[i] = textEdits[i]->text();
    }
    return c;
}

// Row 2 is the combo and is reset to no selection. Every other row's input is a line edit, so the
// cast holds for rows 0, 1 and 3 onward.
void RirekiPanel::resetRow(int row)
{
    CBr[std::size_t(row)]->setChecked(false);
    if (row == 2)
        CBrirekiWeek->setCurrentIndex(-1);
    else
        static_cast<QLineEdit*>(input(row))->clear();
}

void RirekiPanel::resetAll()
{
    for (int row = 0; row < int(CBr.size()); ++row)
        resetRow(row);
}

} // namespace carelog
