/*
 * Builds the history search panel's controls and turns what the nurse does in them into criteria
 * and signals. Eight rows, each a tick box, a caption, an input and a reset button, share one row
 * index across the CBr, Breset and caption arrays and input(row): 0 start date, 1 end date, 2
 * weekday, 3 to 7 the text edits. The search, leave, show-all and hit-choice requests are only
 * emitted; the panel itself reads no history. Every public method that touches a control first
 * calls ensureBuilt, because the controls stay null until build has run.
 */
#include "historysearchpanel.h"

#include "common/formparts.h"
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

// No control exists yet here; every widget pointer stays null until build runs.
HistorySearchPanel::HistorySearchPanel(QWidget* parent) : FirstUsePanel(parent, "PrirekiKensaku") {}

void HistorySearchPanel::build()
{
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    auto* outer = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("◇履歴検索"), this);
    title->setFont(scaledFont(title->font(), 1.2));
    outer->addWidget(title);

    auto* top = new QHBoxLayout;
    auto* grid = new QGridLayout;
    const char* const boxNames[8] = {"CBr01", "CBr02", "CBr03", "CBr04", "CBr05", "CBr06", "CBr07", "CBr08"};
    const char* const resetNames[8] = {"Breset1", "Breset2", "Breset3", "Breset4",
                                       "Breset5", "Breset6", "Breset7", "Breset8"};
    const QString captions[8] = {QStringLiteral("開始年月日："), QStringLiteral("終了年月日："),
                                 QStringLiteral("曜日を指定："), QStringLiteral("生徒ＩＤ："),
                                 QStringLiteral("生徒年組席："), QStringLiteral("生徒氏名："),
                                 QStringLiteral("担任："),       QStringLiteral("保健室担当者：")};
    // The date edits are made before the row loop because input(row) hands them to the grid; made
    // later, the grid would receive null for rows 0 and 1.
    ErirekiStDate = fixedEdit("ErirekiStDate", this, 110);
    ErirekiEdDate = fixedEdit("ErirekiEdDate", this, 110);
    for (QLineEdit* date : {ErirekiStDate, ErirekiEdDate}) {
        date->setPlaceholderText(QStringLiteral("YYYYMMDD"));
        tavor::InputMethodOff(date);
    }
    CBrirekiWeek = Named(new QComboBox(this), "CBrirekiWeek");
    CBrirekiWeek->addItems({QStringLiteral("0:日曜日"), QStringLiteral("1:月曜日"), QStringLiteral("2:火曜日"),
                            QStringLiteral("3:水曜日"), QStringLiteral("4:木曜日"), QStringLiteral("5:金曜日"),
                            QStringLiteral("6:土曜日")});
    // Index -1 shows no weekday, and criteria() then reports weekIndex -1. Each item's index
    // equals its weekday number, e.g. "3:水曜日" at index 3, which the search compares as text with
    // the line's weekday field.
    CBrirekiWeek->setCurrentIndex(-1);
    const char* const textNames[5] = {"ErirekiSeitoId", "ErirekiSeitoGcn", "ErirekiSeitoName", "ErirekiTannin",
                                      "ErirekiTantousya"};
    // Like the date edits, the five text edits must exist before the row loop places them in rows
    // 3 to 7.
    for (std::size_t i = 0; i < textEdits.size(); ++i)
        textEdits[i] = fixedEdit(textNames[i], this, 200);
    for (std::size_t row = 0; row < CBr.size(); ++row) {
        CBr[row] = Named(new QCheckBox(this), boxNames[row]);
        grid->addWidget(CBr[row], int(row), 0);
        grid->addWidget(new QLabel(captions[row], this), int(row), 1, Qt::AlignRight);
        grid->addWidget(input(int(row)), int(row), 2, Qt::AlignLeft);
        Breset[row] = plainButton(QStringLiteral("リセット"), resetNames[row], this);
        grid->addWidget(Breset[row], int(row), 3);
    }
    top->addLayout(grid);
    top->addSpacing(12);

    auto* side = new QVBoxLayout;
    MCdate = Named(new QCalendarWidget(this), "MCdate");
    MCdate->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    side->addWidget(MCdate);
    auto* links = new QHBoxLayout;
    LresetAll = Named(new LinkLabel(QStringLiteral("全てリセット"), this), "LresetAll");
    LselAll = Named(new LinkLabel(QStringLiteral("全ての履歴を表示"), this), "LselAll");
    links->addWidget(LresetAll);
    links->addStretch(1);
    links->addWidget(LselAll);
    side->addLayout(links);
    auto* buttons = new QHBoxLayout;
    BkensakuRireki = plainButton(QStringLiteral("検索実行"), "BkensakuRireki", this);
    BrirekiKenCan = plainButton(QStringLiteral("履歴モードを解除"), "BrirekiKenCan", this);
    for (QPushButton* b : {BkensakuRireki, BrirekiKenCan}) {
        b->setMinimumHeight(32);
        buttons->addWidget(b);
    }
    side->addLayout(buttons);
    side->addStretch(1);
    top->addLayout(side);
    top->addStretch(1);
    outer->addLayout(top);

    LBrirekiHitData = Named(new QListWidget(this), "LBrirekiHitData");
    // Every hit is one history line in one font: the list lays out a year's
    // lines without measuring each.
    LBrirekiHitData->setUniformItemSizes(true);
    outer->addWidget(LBrirekiHitData, 1);
    connectControls();
}

// Rows 3 to 7 map to textEdits[row - 3], e.g. row 5 gives the name edit; a row outside 0..7 has no
// input.
QWidget* HistorySearchPanel::input(int row) const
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

// Every value is read whether ticked or not; the use flags decide what the search applies. Tick
// box i + 3 governs text edit i, e.g. CBr[5] governs the name edit textEdits[2].
HistoryCriteria HistorySearchPanel::criteria()
{
    ensureBuilt();
    HistoryCriteria c;
    c.useStart = CBr[0]->isChecked();
    c.startDate = tavor::EditText(ErirekiStDate);
    c.useEnd = CBr[1]->isChecked();
    c.endDate = tavor::EditText(ErirekiEdDate);
    c.useWeek = CBr[2]->isChecked();
    c.weekIndex = CBrirekiWeek->currentIndex();
    for (std::size_t i = 0; i < textEdits.size(); ++i) {
        c.useText[i] = CBr[i + 3]->isChecked();
        c.text[i] = tavor::EditText(textEdits[i]);
    }
    return c;
}

// Only row 2 holds the combo; every other row's input is a QLineEdit, which is what makes the cast
// hold.
void HistorySearchPanel::Breset1Click(int row)
{
    ensureBuilt();
    CBr[std::size_t(row)]->setChecked(false);
    if (row == 2)
        CBrirekiWeek->setCurrentIndex(-1);
    else
        static_cast<QLineEdit*>(input(row))->clear();
}

// Breset1Click calls ensureBuilt itself, so this works before the panel has been shown.
void HistorySearchPanel::LresetAllClick()
{
    for (int row = 0; row < int(CBr.size()); ++row)
        Breset1Click(row);
}

void HistorySearchPanel::connectControls()
{
    // The three buttons and the show-all link only emit signals; the panel's owner runs the search
    // or leaves history mode.
    connect(BkensakuRireki, &QPushButton::clicked, this, guardedSlot([this] { emit searchAsked(); }));
    connect(BrirekiKenCan, &QPushButton::clicked, this, guardedSlot([this] { emit leaveAsked(); }));
    connect(LselAll, &LinkLabel::clicked, this, guardedSlot([this] { emit showAllAsked(); }));
    connect(LresetAll, &LinkLabel::clicked, this, guardedSlot([this] { LresetAllClick(); }));
    for (int row = 0; row < int(CBr.size()); ++row) {
        connect(Breset[std::size_t(row)], &QPushButton::clicked, this,
                guardedSlot([this, row] { Breset1Click(row); }));
        // QCheckBox::clicked fires only on the nurse's click, not on setChecked, so the reset's
        // unticking does not move the focus.
        connect(CBr[std::size_t(row)], &QCheckBox::clicked, this, guardedSlot([this, row] { CBr01Click(row); }));
    }
    // Returning false lets the edit still take its focus; the filter only records which date edit
    // the calendar fills.
    onEvent(ErirekiStDate, QEvent::FocusIn, [this](QEvent*) {
        ErirekiStDateEnter();
        return false;
    });
    onEvent(ErirekiEdDate, QEvent::FocusIn, [this](QEvent*) {
        ErirekiEdDateEnter();
        return false;
    });
    connect(MCdate, &QCalendarWidget::clicked, this,
            [this](const QDate& date) { plat::guarded([this, date] { MCdateClick(date); }); });
    // The item text is the plain history line as shown in the hits list; a null item is ignored.
    onItemChosen(LBrirekiHitData, [this](QListWidgetItem* item) {
        if (item)
            emit hitChosen(item->text());
    });
}

// Each call replaces all earlier hits rather than adding to them.
void HistorySearchPanel::showHits(const QStringList& hits)
{
    ensureBuilt();
    LBrirekiHitData->clear();
    LBrirekiHitData->addItems(hits);
}

void HistorySearchPanel::focusStartDate()
{
    ensureBuilt();
    ErirekiStDate->setFocus();
}

void HistorySearchPanel::focusEndDate()
{
    ensureBuilt();
    ErirekiEdDate->setFocus();
}

void HistorySearchPanel::focusHits()
{
    ensureBuilt();
    LBrirekiHitData->setFocus();
}

// Ticking a row moves the focus to its input; for rows 0 and 1 that focus also makes the edit the
// calendar's target. Unticking leaves the focus where it is.
void HistorySearchPanel::CBr01Click(int row)
{
    ensureBuilt();
    if (CBr[std::size_t(row)]->isChecked())
        input(row)->setFocus();
}

void HistorySearchPanel::ErirekiStDateEnter()
{
    calendarTarget_ = CalendarTarget::StartDate;
}

void HistorySearchPanel::ErirekiEdDateEnter()
{
    calendarTarget_ = CalendarTarget::EndDate;
}

// The target stays None until a date edit has had the focus, and it persists after the focus moves
// on, e.g. onto the calendar itself. A click on 7 May 2024 writes "20240507" into that edit.
void HistorySearchPanel::MCdateClick(const QDate& date)
{
    ensureBuilt();
    if (calendarTarget_ == CalendarTarget::None)
        return;
    QLineEdit* edit = calendarTarget_ == CalendarTarget::StartDate ? ErirekiStDate : ErirekiEdDate;
    edit->setText(date.toString(QStringLiteral("yyyyMMdd")));
}

} // namespace carelog
