// The modes of the main form (normal, rireki, siteibi) and their state
// table, the return to idle, the draft panel with opening a draft, the record
// PIN panel, and the designated-date input.
#include "mainform.h"

#include "common/datatree.h"
#include "formkit.h"
#include "messages.h"
#include "modetable.h"
#include "record.h"
#include "visitinput.h"

#include "common/textrules.h"
#include "platform/dialogs.h"
#include "platform/files.h"

#include <QAction>
#include <QCalendarWidget>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

namespace carelog {

// Wires the draft list, the designated-date panel and the record PIN panel to their handlers.
// Typing in the date edit enables the start button, as a calendar click does, so a date can be
// typed or picked.
void TMainForm::connectModes()
{
    onItemChosen(tab_.LBkakikake, [this](QListWidgetItem* item) { LBkakikakeClick(item); });
    connect(tab_.BBsiteibi, &QPushButton::clicked, this, guardedSlot([this] { BBsiteibiClick(); }));
    connect(tab_.MCsiteibi, &QCalendarWidget::clicked, this,
            [this](const QDate& date) { plat::guarded([this, date] { MCsiteibiClick(date); }); });
    connect(tab_.Esiteibi, &QLineEdit::textEdited, this, [this] { tab_.BstartSiteibi->setEnabled(true); });
    connect(tab_.BstartSiteibi, &QPushButton::clicked, this, guardedSlot([this] { BstartSiteibiClick(); }));
    connect(tab_.Label56, &LinkLabel::clicked, this, guardedSlot([this] { Label56Click(); }));
    onKeyPress(rireki_.ErirekiPass, [this](int key) { return ErirekiPassKeyPress(key); });
    connect(rireki_.LrirekiPassCan, &LinkLabel::clicked, this, guardedSlot([this] { LrirekiPassCanClick(); }));
}

// ---------------------------------------------------------------- the state table

void TMainForm::applyMode()
{
    // ControlsFor turns the mode flags, and whether anyone is logged in, into the enabled state of
    // each control group. The rest of this method only applies that result, so a change of
    // behaviour per mode belongs in the table, not here.
    const ModeControls c = ControlsFor(state_.mode, !state_.loggedInUser.isEmpty());
    tab_.LdousaMode->setText(c.label);
    // History mode wins over designated-date mode when both flags are set; green marks the normal
    // mode.
    const QString colour = state_.mode.rireki ? QStringLiteral("darkorange")
                           : state_.mode.siteibi ? QStringLiteral("royalblue")
                                                 : QStringLiteral("green");
    tab_.LdousaMode->setStyleSheet(QStringLiteral("QLabel { color: white; background: %1; padding: 2px 8px; }")
                                       .arg(colour));
    // The isActive checks keep runClock and stopClock from being called when the clock is already
    // in the wanted state.
    if (c.timer && !Tsystimer->isActive())
        runClock();
    else if (!c.timer && Tsystimer->isActive())
        stopClock();
    tab_.Prireki->setEnabled(c.prireki);
    tab_.Pid->setEnabled(c.pid);
    tab_.Pcal->setEnabled(c.pcal);
    tab_.BBsiteibi->setEnabled(c.siteibi);
    tab_.Psyoken->setEnabled(c.syoken);
    tab_.Psyoti->setEnabled(c.syoken);
    tab_.BBok->setEnabled(c.okCancel);
    tab_.BBcan->setEnabled(c.okCancel);
    tab_.Bkakikake->setEnabled(c.kakikake);
    // N8 is a submenu, so its menuAction is switched to grey out the whole submenu with the other
    // menu items.
    for (QAction* menu : {N5, N6, N7, N8->menuAction()})
        menu->setEnabled(c.menus);
    tab_.LrirekiKensaku->setEnabled(c.menus);
    // The search panel is placed before it is shown. If the PIN panel is open, it is raised again
    // so the search panel does not cover it.
    if (c.searchPanel) {
        placeSearchPanel();
        rireki_.PrirekiKensaku->show();
        if (rireki_.PrirekiPass->isVisible())
            rireki_.PrirekiPass->raise();
    } else {
        rireki_.PrirekiKensaku->hide();
    }
}

void TMainForm::returnToIdle()
{
    ResetEntryForm();
    // In history mode the mode is kept and the focus returns to the hit list, so the nurse can
    // pick another record. Otherwise designated-date mode ends and the controls are refreshed for
    // the normal mode.
    if (state_.mode.rireki) {
        rireki_.LBrirekiHitData->setFocus();
        return;
    }
    state_.mode.siteibi = false;
    applyMode();
    tab_.Eid->setFocus();
}

// ---------------------------------------------------------------- opening a stored record

void TMainForm::beginOpen(const StoredRecord& record, const QStringList& recordLines)
{
    // A positive pin means the record is protected. A negative one means its security data is bad:
    // the message is shown and the record opens anyway. Zero opens it directly.
    const int pin = RecordPin(recordLines);
    if (pin > 0) {
        // The record and its lines wait in pending_ and pendingLines_. The expected PIN is kept in
        // the edit's tag until ErirekiPassKeyPress compares it.
        pending_ = record;
        pendingLines_ = recordLines;
        rireki_.ErirekiPass->clear();
        setTag(rireki_.ErirekiPass, pin);
        QWidget* page = tab_.page;
        // Centred across the page and one third of the way down.
        rireki_.PrirekiPass->move((page->width() - rireki_.PrirekiPass->width()) / 2,
                                  (page->height() - rireki_.PrirekiPass->height()) / 3);
        rireki_.PrirekiPass->show();
        rireki_.PrirekiPass->raise();
        rireki_.ErirekiPass->setFocus();
        return;
    }
    if (pin < 0)
        plat::showMessage(kBadSecurityMessage);
    openRecord(record, recordLines);
}

void TMainForm::openRecord(const StoredRecord& record, const QStringList& recordLines)
{
    // The record goes into a form in its reset state: an entry in progress
    // is dropped, and the record's boxes are the only ones ticked.
    ResetEntryForm();
    RecordToForm(recordLines);
    // The flags are set before applyMode so the controls switch to editing the opened record.
    record_ = record;
    state_.mode.entry = true;
    state_.mode.opened = true;
    applyMode();
    tab_.Psyoken->setFocus();
}

bool TMainForm::ErirekiPassKeyPress(int key)
{
    if (key != kEnterKey)
        return false;
    const int typed = tavor::DecimalValue(rireki_.ErirekiPass->text());
    // A typed 0 never matches, since only a positive PIN puts the panel up. Without a waiting
    // record every key of Enter is refused too.
    if (!pending_ || typed == 0 || typed != tag(rireki_.ErirekiPass)) {
        plat::showMessage(kWrongPinMessage);
        return true;
    }
    // Copies are taken because pending_ is reset before openRecord runs.
    const StoredRecord record = *pending_;
    const QStringList lines = pendingLines_;
    pending_.reset();
    rireki_.PrirekiPass->hide();
    openRecord(record, lines);
    return true;
}

void TMainForm::LrirekiPassCanClick()
{
    // Cancelling drops the waiting record and leaves the entry form as it was.
    rireki_.PrirekiPass->hide();
    pending_.reset();
}

// ---------------------------------------------------------------- drafts

void TMainForm::LBkakikakeClick(QListWidgetItem* item)
{
    if (!item)
        return;
    // The draft keeps its line in the list until it is registered: a draft
    // that cannot be opened, or is opened and then dropped, stays a draft.
    const QString line = item->text();
    // Each of the three failures below shows its message and hides the draft panel, leaving the
    // draft list untouched.
    if (DraftLineFieldCount(line) < kDraftLineMinFields) {
        plat::showMessage(kBadDraftMessage);
        tab_.Pkakikake->hide();
        return;
    }
    const std::optional<DraftRef> ref = DraftRefOf(line);
    // The path is built only when the line yields a reference; otherwise it stays empty and the
    // missing-record message is shown.
    const QString path = ref ? tavor::RecordPath(ref->schoolYear, ref->number) : QString();
    if (!ref || !plat::fileExists(path)) {
        plat::showMessage(kRecordMissingMessage);
        tab_.Pkakikake->hide();
        return;
    }
    const std::optional<QString> text = ReadRecordFile(path);
    if (!text) {
        plat::showMessage(kBrokenRecordMessage);
        tab_.Pkakikake->hide();
        return;
    }
    StoredRecord record;
    record.path = path;
    record.number = ref->number;
    record.schoolYear = ref->schoolYear;
    record.draftLine = line;
    // Going through beginOpen means a protected draft asks for its PIN like any stored record.
    beginOpen(record, SplitRecordLines(*text));
}

// ---------------------------------------------------------------- the designated date

void TMainForm::BBsiteibiClick()
{
    // The button toggles the panel: a second click closes it.
    if (tab_.Psiteibi->isVisible()) {
        tab_.Psiteibi->hide();
        return;
    }
    const Today& t = state_.today;
    // Only days from the first of April of the school year up to today can be picked.
    tab_.MCsiteibi->setDateRange(QDate(t.schoolYear, 4, 1), QDate(t.year, t.month, t.day));
    tab_.placeOver(tab_.Psiteibi, tab_.Psyoken);
    tab_.Psiteibi->show();
}

void TMainForm::MCsiteibiClick(const QDate& date)
{
    tab_.Esiteibi->setText(date.toString(QStringLiteral("yyyy/MM/dd")));
    tab_.BstartSiteibi->setEnabled(true);
}

void TMainForm::Label56Click()
{
    tab_.Psiteibi->hide();
}

void TMainForm::BstartSiteibiClick()
{
    // An empty result means the text is not a day of this school year up to today, as the message
    // tells the nurse.
    const std::optional<DesignatedDay> day = ParseDesignatedDay(tab_.Esiteibi->text(), state_.today);
    if (!day) {
        plat::showMessage(kBadDesignatedDayMessage);
        tab_.Esiteibi->setFocus();
        return;
    }
    tab_.LrirekiDate->setText(day->weekText);
    tab_.LmemoDATE->setText(day->code);
    // The day number and weekday travel on the labels' tags, beside the shown text.
    setTag(tab_.LmemoDATE, day->dayNumber);
    setTag(tab_.LmemoWEEK, day->weekday);
    // The nurse types the times of that day.
    for (QLineEdit* edit : {tab_.Einroom, tab_.Eoutroom}) {
        // The tags are zeroed too, so no time taken earlier from the clock stays behind for the
        // chosen day.
        edit->clear();
        setTag(edit, 0);
    }
    for (QLabel* period : {tab_.Lingen, tab_.Loutgen}) {
        period->clear();
        setTag(period, 0);
    }
    state_.mode.siteibi = true;
    applyMode();
    // The start button stays disabled until the date is typed or picked again.
    tab_.BstartSiteibi->setEnabled(false);
    tab_.Psiteibi->hide();
    tab_.Pkakikake->hide();
    tab_.Eid->setFocus();
}

} // namespace carelog
