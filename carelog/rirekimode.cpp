// Rireki mode: the history search panel, its criteria and hits, and opening
// a hit into the entry form.
#include "mainform.h"

#include "common/datatree.h"
#include "formkit.h"
#include "messages.h"
#include "record.h"
#include "rireki.h"
#include "rirekisearch.h"
#include "visitinput.h"

#include "common/textrules.h"
#include "platform/dialogs.h"
#include "platform/files.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace carelog {

// Each criteria row's check box and reset button are connected with the row index captured, so one
// handler serves every row. Focus entering a date edit records that edit in the calendar's tag,
// and a later calendar click uses the tag to choose which edit receives the date.
void TMainForm::connectRireki()
{
    RirekiPanel& r = rireki_;
    connect(tab_.LrirekiKensaku, &LinkLabel::clicked, this, guardedSlot([this] { LrirekiKensakuClick(); }));
    connect(r.BrirekiKenCan, &QPushButton::clicked, this, guardedSlot([this] { BrirekiKenCanClick(); }));
    connect(r.BkensakuRireki, &QPushButton::clicked, this, guardedSlot([this] { BkensakuRirekiClick(); }));
    connect(r.LselAll, &LinkLabel::clicked, this, guardedSlot([this] { LselAllClick(); }));
    connect(r.LresetAll, &LinkLabel::clicked, this, guardedSlot([this] { LresetAllClick(); }));
    for (int row = 0; row < int(r.CBr.size()); ++row) {
        connect(r.Breset[std::size_t(row)], &QPushButton::clicked, this,
                guardedSlot([this, row] { Breset1Click(row); }));
        connect(r.CBr[std::size_t(row)], &QCheckBox::clicked, this, guardedSlot([this, row] { CBr01Click(row); }));
    }
    onEvent(r.ErirekiStDate, QEvent::FocusIn, [this](QEvent*) {
        ErirekiStDateEnter();
        return false;
    });
    onEvent(r.ErirekiEdDate, QEvent::FocusIn, [this](QEvent*) {
        ErirekiEdDateEnter();
        return false;
    });
    connect(r.MCdate, &QCalendarWidget::clicked, this,
            [this](const QDate& date) { plat::guarded([this, date] { MCdateClick(date); }); });
    onItemChosen(r.LBrirekiHitData, [this](QListWidgetItem* item) { LBrirekiHitDataClick(item); });
    // The search panel covers the entry form below the mode line, also when
    // the window changes its size.
    onEvent(tab_.page, QEvent::Resize, [this](QEvent*) {
        if (rireki_.PrirekiKensaku->isVisible())
            placeSearchPanel();
        return false;
    });
}

// Pid's position on the page gives the top-left corner, and its x offset is reused as the right
// and bottom margin. With Pid at (8, 40) on an 800×600 page, the panel gets the geometry (8, 40,
// 784, 552).
void TMainForm::placeSearchPanel()
{
    QWidget* page = tab_.page;
    const QPoint topLeft = tab_.Pid->mapTo(page, QPoint(0, 0));
    const int margin = topLeft.x();
    rireki_.PrirekiKensaku->setGeometry(topLeft.x(), topLeft.y(), page->width() - topLeft.x() - margin,
                                        page->height() - topLeft.y() - margin);
    rireki_.PrirekiKensaku->raise();
}

// The other overlays are hidden, pending_ is reset and old hits are emptied. The year's history is
// then reloaded before applyMode shows the search panel.
void TMainForm::LrirekiKensakuClick()
{
    tab_.Pkakikake->hide();
    tab_.Psiteibi->hide();
    rireki_.PrirekiPass->hide();
    pending_.reset();
    rireki_.LBrirekiHitData->clear();
    // The search sees the visits that the other terminals registered too.
    LoadRireki(state_.today.schoolYearText, state_.history);
    state_.mode.rireki = true;
    applyMode();
}

// Leaving history mode clears the entry form, ends siteibi mode as well, and returns focus to the
// ID field.
void TMainForm::BrirekiKenCanClick()
{
    ResetEntryForm();
    state_.mode.rireki = false;
    state_.mode.siteibi = false;
    applyMode();
    tab_.Eid->setFocus();
}

// Hits are cleared first, so a date error leaves the list empty. A checked date that DateOfCode
// rejects stops the search and focuses that edit; an unchecked date is not validated.
void TMainForm::BkensakuRirekiClick()
{
    rireki_.LBrirekiHitData->clear();
    const RirekiCriteria criteria = rireki_.criteria();
    if (criteria.useStart && !DateOfCode(criteria.startDate)) {
        plat::showMessage(kBadStartDateMessage);
        rireki_.ErirekiStDate->setFocus();
        return;
    }
    if (criteria.useEnd && !DateOfCode(criteria.endDate)) {
        plat::showMessage(kBadEndDateMessage);
        rireki_.ErirekiEdDate->setFocus();
        return;
    }
    rireki_.LBrirekiHitData->addItems(SearchRireki(state_.history, criteria));
}

// Lists every history line, whatever the criteria say.
void TMainForm::LselAllClick()
{
    rireki_.LBrirekiHitData->clear();
    rireki_.LBrirekiHitData->addItems(AllRireki(state_.history));
}

void TMainForm::Breset1Click(int row)
{
    rireki_.resetRow(row);
}

void TMainForm::LresetAllClick()
{
    rireki_.resetAll();
}

// Only checking a box moves focus to its row's input; unchecking leaves focus where it is.
void TMainForm::CBr01Click(int row)
{
    if (rireki_.CBr[std::size_t(row)]->isChecked())
        rireki_.input(row)->setFocus();
}

void TMainForm::ErirekiStDateEnter()
{
    setTag(rireki_.MCdate, 1);
}

void TMainForm::ErirekiEdDateEnter()
{
    setTag(rireki_.MCdate, 2);
}

// Tag 1 targets the start edit and tag 2 the end edit. Any other tag makes the click do nothing.
// The date is written as eight digits, yyyyMMdd, matching the edits' placeholder.
void TMainForm::MCdateClick(const QDate& date)
{
    const int target = tag(rireki_.MCdate);
    if (target != 1 && target != 2)
        return;
    QLineEdit* edit = target == 1 ? rireki_.ErirekiStDate : rireki_.ErirekiEdDate;
    edit->setText(date.toString(QStringLiteral("yyyyMMdd")));
}

void TMainForm::LBrirekiHitDataClick(QListWidgetItem* item)
{
    if (!item)
        return;
    // The password field and its tag are reset before the checks, so they are cleared even when
    // the hit fails to open.
    rireki_.ErirekiPass->clear();
    setTag(rireki_.ErirekiPass, 0);
    // The visit's record lies in the folder of the loaded history's year.
    const QString numberText = tavor::SplitCommaText(item->text()).value(0);
    const int number = tavor::DecimalValue(numberText);
    const QString& year = state_.today.schoolYearText;
    // The first comma field of the hit counts only if RecordNumberText of its parsed value gives
    // back exactly that field and the number is valid. Otherwise, or when no file is at the path,
    // the missing-record message is shown.
    const bool usable = numberText == tavor::RecordNumberText(number) && tavor::ValidRecordNumber(number);
    const QString path = usable ? tavor::RecordPath(year, number) : QString();
    if (!usable || !plat::fileExists(path)) {
        plat::showMessage(kRecordMissingMessage);
        return;
    }
    // A file that exists but cannot be read as a record gets its own message, distinct from the
    // missing-record one.
    const std::optional<QString> text = ReadRecordFile(path);
    if (!text) {
        plat::showMessage(kBrokenRecordMessage);
        return;
    }
    StoredRecord record;
    record.path = path;
    record.number = number;
    record.schoolYear = year;
    // The record's school year is today's, since the hits come from the history loaded for that
    // year.
    beginOpen(record, SplitRecordLines(*text));
}

} // namespace carelog
