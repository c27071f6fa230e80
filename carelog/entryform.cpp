// The entry form of the main window: its reset, accepting a pupil, the entry
// check with its panel, cancelling, and the small handlers of the form.
#include "mainform.h"

#include "common/datatree.h"
#include "entrycheck.h"
#include "formkit.h"
#include "messages.h"
#include "record.h"
#include "rireki.h"
#include "visitinput.h"

#include "common/textrules.h"
#include "platform/clock.h"
#include "platform/dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>

namespace carelog {

void TMainForm::connectEntry()
{
    // A key in the pupil edit runs the pupil lookup once the text has an ID's length.
    onKeyPress(tab_.Eid, [this](int key) { return EidKeyPress(key); });
    // Ticking or unticking any treatment box reruns the entry check.
    for (QCheckBox* box : tab_.CBs)
        connect(box, &QCheckBox::clicked, this, guardedSlot([this] { CBs01Click(); }));
    // BBok and Bkakikake share one handler, which is told which button was pressed.
    for (QPushButton* button : {tab_.BBok, tab_.Bkakikake})
        connect(button, &QPushButton::clicked, this, guardedSlot([this, button] { BBokClick(button); }));
    connect(tab_.BBcan, &QPushButton::clicked, this, guardedSlot([this] { BBcanClick(); }));
    // The form's cancel button: Escape presses it while it is enabled.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, [this] {
        // PCbase must also be enabled, so Escape does nothing while the base panel is disabled.
        if (tab_.BBcan->isEnabled() && PCbase->isEnabled())
            tab_.BBcan->click();
    });

    connect(tab_.Bsaikakunin, &QPushButton::clicked, this, guardedSlot([this] { BsaikakuninClick(); }));
    connect(tab_.Bkakutei, &QPushButton::clicked, this, guardedSlot([this] { BkakuteiClick(); }));
    connect(tab_.Btyuusi, &QPushButton::clicked, this, guardedSlot([this] { BtyuusiClick(); }));
    // The check panel is dragged by the panel itself and by its problem list.
    for (QObject* grip : {static_cast<QObject*>(tab_.PinputErr),
                          static_cast<QObject*>(tab_.LBerrInputLog->viewport())}) {
        onEvent(grip, QEvent::MouseButtonPress, [this](QEvent* e) {
            PinputErrMouseDown(static_cast<QMouseEvent*>(e));
            return false;
        });
        onEvent(grip, QEvent::MouseMove, [this](QEvent* e) {
            PinputErrMouseMove(static_cast<QMouseEvent*>(e));
            return false;
        });
        onEvent(grip, QEvent::MouseButtonRelease, [this](QEvent* e) {
            PinputErrMouseUp(static_cast<QMouseEvent*>(e));
            return false;
        });
    }

    // The plain clear-and-fill buttons, each paired with its member handler and connected in the
    // loop below.
    const std::pair<QPushButton*, void (TMainForm::*)()> buttons[] = {
        {tab_.BresetBasyo, &TMainForm::BresetBasyoClick}, {tab_.BresetSyoken, &TMainForm::BresetSyokenClick},
        {tab_.Bcltaion, &TMainForm::BcltaionClick},       {tab_.Bcldate, &TMainForm::BcldateClick},
        {tab_.Bclzikoku, &TMainForm::BclzikokuClick},     {tab_.Bhday, &TMainForm::BhdayClick},
        {tab_.Bhzikoku, &TMainForm::BhzikokuClick}};
    for (const auto& [button, handler] : buttons)
        connect(button, &QPushButton::clicked, this, guardedSlot([this, h = handler] { (this->*h)(); }));
    connect(tab_.SPsecu, &QToolButton::clicked, this, guardedSlot([this] { SPsecuClick(); }));
    connect(tab_.CBsecu, &QCheckBox::clicked, this, guardedSlot([this] { CBsecuClick(); }));

    // Leaving the homeroom combo, or choosing one of its items, leaves the
    // teacher's TanninText.
    onEvent(tab_.CBtannin, QEvent::FocusOut, [this](QEvent*) {
        CBtanninExit();
        return false;
    });
    connect(tab_.CBtannin, &QComboBox::textActivated, this, guardedSlot([this] { CBtanninExit(); }));
    // A typed time is taken when its edit loses the focus, as on Enter.
    for (int mode : {0, 1}) {
        // Mode 0 is the time in and mode 1 the time out, the same numbering takeShownTimes and
        // ZikokuInput use.
        QLineEdit* edit = mode == 0 ? tab_.Einroom : tab_.Eoutroom;
        onEvent(edit, QEvent::FocusOut, [this, mode](QEvent* e) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
            // Focus lost to a popup or to another window does not count as leaving the field, so
            // the typed time is left untouched then.
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
                timeEditLeft(mode);
            return false;
        });
    }
}

// ---------------------------------------------------------------- reset

void TMainForm::followTheDate()
{
    // Nothing happens while the clock's date equals the one held in Today; only a new date within
    // the same school year resets it through SetToday.
    const QDate day = plat::today();
    const Today& t = state_.today;
    if (day == QDate(t.year, t.month, t.day))
        return;
    if (MakeToday(day).schoolYear != t.schoolYear) {
        // Visits stay filed under the school year of the start until the
        // program is started again.
        plat::showMessage(kNewSchoolYearMessage);
        return;
    }
    SetToday();
}

void TMainForm::ResetEntryForm()
{
    // Returns the form to its idle state: no entry and no opened record, with record_ and pending_
    // both reset.
    state_.mode.entry = false;
    state_.mode.opened = false;
    record_.reset();
    pending_.reset();
    for (QFrame* panel : {tab_.Psiteibi, tab_.PinputErr, tab_.Pkakikake, rireki_.PrirekiKensaku, rireki_.PrirekiPass})
        panel->hide();
    tab_.LerrCount->clear();
    tab_.LBerrInputLog->clear();
    // Runs before the entry is filled, so the header date and the record number below use the day
    // now current.
    followTheDate();

    VisitEntry e;
    e.memo = kNoFindings;
    e.tantousya = state_.loggedInUser;
    e.rirekiDate = state_.today.todayWeekText;
    e.rirekiCount = QStringLiteral("0");
    // The new visit takes the number after the last one filed this school year, for example "0042"
    // after 41.
    const int last = LastRecordNumber(state_.today.schoolYearText);
    if (tavor::ValidRecordNumber(last + 1))
        e.page = tavor::RecordNumberText(last + 1);
    tab_.show(e);
    SetNowAndPeriod();
    applyMode();
    // When last + 1 is not a valid number, the form is first shown with an empty page, and only
    // then does the message follow.
    if (!tavor::ValidRecordNumber(last + 1))
        plat::showMessage(kRecordNumbersFull);
}

void TMainForm::ResetPlaceRadios()
{
    tab_.clearPlace();
}

int TMainForm::FindSeito(const QString& key, int mode)
{
    const SeitoLookup r = carelog::FindSeito(key, mode, state_.today);
    // Only the fields the lookup filled replace the labels; the others keep the text they show.
    const std::pair<QLabel*, const std::optional<QString>*> labels[] = {
        {tab_.Lgr, &r.grade}, {tab_.Lcl, &r.cls}, {tab_.Lcn, &r.seat}, {tab_.Lname, &r.name}, {tab_.Lgcn, &r.gcn}};
    for (const auto& [label, text] : labels) {
        if (*text)
            label->setText(**text);
    }
    if (r.eid)
        tab_.Eid->setText(*r.eid);
    if (r.tannin) {
        // Clearing the chosen item first lets the edit text stand for the teacher, rather than an
        // entry of the list.
        tab_.CBtannin->setCurrentIndex(-1);
        tab_.CBtannin->setEditText(*r.tannin);
    }
    return r.result;
}

QString TMainForm::BuildHokenRecord(int number, bool draft) const
{
    return carelog::BuildHokenRecord(tab_.read(), number, draft);
}

void TMainForm::RecordToForm(const QStringList& recordLines)
{
    // The current form values are the starting point, so whatever the record lacks keeps what the
    // form shows.
    VisitEntry e = tab_.read();
    carelog::RecordToForm(recordLines, state_.zigen, state_.today.schoolYear, e);
    // The record keeps the pupil's place as the roster key only.
    if (e.grade.isEmpty() && e.cls.isEmpty() && e.seat.isEmpty()) {
        SeitoLookup place;
        // CutRosterKey is relied on to fill grade, class and seat, because they are read below
        // without a check.
        CutRosterKey(e.gcn, place);
        e.grade = *place.grade;
        e.cls = *place.cls;
        e.seat = *place.seat;
    }
    tab_.show(e);
}

// ---------------------------------------------------------------- a pupil

bool TMainForm::EidKeyPress(int /*key*/)
{
    const QString typed = tab_.Eid->text();
    // Five characters are looked up as a roster key (mode 0) and eight as a pupil ID (mode 1); any
    // other length leaves the form as it is.
    if (typed.size() == 5)
        FindSeito(typed, 0);
    else if (typed.size() == 8)
        FindSeito(typed, 1);
    else
        return false;
    // Read again, since the lookup may have rewritten the edit.
    const QString id = tab_.Eid->text();
    tab_.LmemoID->setText(id);
    // In designated-day mode, the visit date and weekday already set are kept; otherwise the visit
    // takes today and the current time.
    if (!state_.mode.siteibi) {
        SetNowAndPeriod();
        const Today& t = state_.today;
        tab_.LmemoDATE->setText(t.todayCode);
        setTag(tab_.LmemoDATE, t.dayNumber);
        setTag(tab_.LmemoWEEK, t.weekday);
    }
    // The count comes from state_.history for this ID.
    tab_.Lrirekicount->setText(QString::number(CountVisits(state_.history, id)));
    state_.mode.entry = true;
    applyMode();
    return false;
}

// ---------------------------------------------------------------- the check

int TMainForm::CheckEntry()
{
    // Only the list is filled here; the count line is left to showCheckPanel.
    const QStringList problems = EntryProblems(tab_.read());
    tab_.LBerrInputLog->clear();
    tab_.LBerrInputLog->addItems(problems);
    return int(problems.size());
}

void TMainForm::showCheckPanel(int problems)
{
    tab_.LerrCount->setText(ProblemCountText(problems));
    // The panel is placed over the treatment panel only when it appears, so a panel the nurse
    // dragged aside stays where it was while it remains shown.
    if (!tab_.PinputErr->isVisible()) {
        tab_.placeOver(tab_.PinputErr, tab_.Psyoti);
        tab_.PinputErr->show();
    }
    // Raised on every call, so it stays above the form's other panels.
    tab_.PinputErr->raise();
}

void TMainForm::CBs01Click()
{
    // The check runs only while a pupil's visit is being entered and not in rireki mode.
    if (!state_.mode.entry || state_.mode.rireki)
        return;
    const int n = CheckEntry();
    if (n > 0) {
        showCheckPanel(n);
        return;
    }
    // Nothing left to report: a panel of an earlier check goes.
    tab_.PinputErr->hide();
    tab_.LerrCount->clear();
    // With no problems left, OK and cancel both become usable.
    tab_.BBok->setEnabled(true);
    tab_.BBcan->setEnabled(true);
}

void TMainForm::BsaikakuninClick()
{
    // Unlike the check-box path, this recheck runs whatever the mode.
    tab_.LerrCount->clear();
    const int n = CheckEntry();
    if (n > 0) {
        showCheckPanel(n);
        return;
    }
    tab_.PinputErr->hide();
    tab_.BBok->setEnabled(true);
    tab_.BBcan->setEnabled(true);
}

void TMainForm::BkakuteiClick()
{
    // Accepts the entry as it stands: no check runs, and OK and cancel become usable even with
    // problems listed.
    tab_.LerrCount->clear();
    tab_.LBerrInputLog->clear();
    tab_.PinputErr->hide();
    tab_.BBok->setEnabled(true);
    tab_.BBcan->setEnabled(true);
}

void TMainForm::BtyuusiClick()
{
    // Stopping from the panel is the same as the form's cancel.
    BBcanClick();
}

void TMainForm::PinputErrMouseDown(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    dragging_ = true;
    // Global coordinates are used because the dragged panel moves under the pointer.
    dragLast_ = event->globalPosition().toPoint();
}

void TMainForm::PinputErrMouseMove(QMouseEvent* event)
{
    if (!dragging_)
        return;
    const QPoint at = event->globalPosition().toPoint();
    tab_.PinputErr->move(tab_.PinputErr->pos() + (at - dragLast_));
    dragLast_ = at;
}

void TMainForm::PinputErrMouseUp(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        dragging_ = false;
}

// ---------------------------------------------------------------- cancel

void TMainForm::BBcanClick()
{
    // Cancelling discards the entry through returnToIdle.
    returnToIdle();
}

// ---------------------------------------------------------------- small handlers

void TMainForm::BresetBasyoClick()
{
    ResetPlaceRadios();
}

void TMainForm::BresetSyokenClick()
{
    tab_.Msyoken->clear();
    // The focus goes to the cleared field so the nurse can type at once; the clear buttons below
    // do the same.
    tab_.Msyoken->setFocus();
}

void TMainForm::CBtanninExit()
{
    // A text of three comma fields, such as "a,b,c", is cut to its first two, "a,b"; any other
    // count leaves the text unchanged.
    const QStringList fields = tavor::SplitCommaText(tab_.CBtannin->currentText());
    if (fields.size() != 3)
        return;
    // setCurrentIndex(-1) comes first, as in FindSeito, so the edit text is not replaced by a list
    // item.
    tab_.CBtannin->setCurrentIndex(-1);
    tab_.CBtannin->setEditText(fields.at(0) + u',' + fields.at(1));
}

void TMainForm::SPsecuClick()
{
    // Hiding the PIN panel also unticks CBsecu and drops the typed PIN, so no PIN is kept while
    // the panel is closed.
    if (tab_.Psecu->isVisible()) {
        tab_.CBsecu->setChecked(false);
        tab_.MEsecu->clear();
        tab_.Psecu->hide();
    } else {
        tab_.Psecu->show();
    }
}

void TMainForm::CBsecuClick()
{
    // Unticking drops the PIN; ticking sends the focus to its field.
    if (tab_.CBsecu->isChecked())
        tab_.MEsecu->setFocus();
    else
        tab_.MEsecu->clear();
}

void TMainForm::BcltaionClick()
{
    tab_.Etaion->clear();
    tab_.Etaion->setFocus();
}

void TMainForm::BcldateClick()
{
    tab_.EzikoDay->clear();
    tab_.EzikoDay->setFocus();
}

void TMainForm::BclzikokuClick()
{
    tab_.EzikoZikoku->clear();
    tab_.EzikoZikoku->setFocus();
}

void TMainForm::BhdayClick()
{
    // The injury day takes the date held in state_.today, not the clock's date.
    tab_.EzikoDay->setText(state_.today.todayText);
}

void TMainForm::BhzikokuClick()
{
    // The injury time takes the clock's time. The visit times follow the
    // clock only while it runs: a time out typed for a designated day or in
    // an opened record stays.
    const QTime now = plat::now().time();
    if (Tsystimer->isActive())
        SetNowAndPeriod();
    // Hours and minutes are two digits each, so 9:05 gives "09:05".
    tab_.EzikoZikoku->setText(tavor::TwoDigits(now.hour()) + u':' + tavor::TwoDigits(now.minute()));
}

bool TMainForm::takeShownTimes()
{
    // Checks the time in and then the time out, stopping at the first that cannot be read.
    for (int mode : {0, 1}) {
        QLineEdit* edit = mode == 0 ? tab_.Einroom : tab_.Eoutroom;
        QLabel* period = mode == 0 ? tab_.Lingen : tab_.Loutgen;
        const QString text = edit->text();
        // An empty edit clears its value and its period, and counts as no time rather than a
        // problem.
        if (text.isEmpty()) {
            setTag(edit, 0);
            period->clear();
            setTag(period, 0);
        } else if (!TimeTextAgrees(text, tag(edit)) && ZikokuInput(mode, text) == -1) {
            plat::showMessage(kTimeFormatMessage);
            edit->setFocus();
            return false;
        }
    }
    // True when each time is empty, unchanged or newly read.
    return true;
}

} // namespace carelog
