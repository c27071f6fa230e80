#pragma once
// carelog's main window: the start-up, the login panel, the menus, the page
// control with the tab "保健室利用記録", the clock, and the handlers of the entry
// form, its modes and its panels. The visit being entered, the calendar, the
// school settings and the lists live in plain members; the controls show
// them.
#include "entry.h"
#include "historymend.h"
#include "registration.h"
#include "roster.h"
#include "startreading.h"
#include "state.h"
#include "visittab.h"

#include <QMainWindow>
#include <memory>
#include <optional>

class QAction;
class QCloseEvent;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QTimer;

namespace tavor {
class LinkLabel;
}

namespace carelog {

class HintLine;
class TEnvDialog;
class TKitiranDialog;

inline const QString kCaption = QStringLiteral("Tavor・保健室");

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    // Builds the window and runs its start-up (FormCreate); the year's
    // history is read meanwhile. The start-up repair (linkInUnreachedRecords)
    // follows the window's first paint.
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;
    // True once the start-up work that follows the first paint is done.
    bool startedUp() const { return startedUp_; }

    const CarelogState& state() const { return state_; }
    // The mends of the lists that registrations left waiting.
    HistoryMend& mend() { return mend_; }
    // The mode flags, set by the entry, the history search and the
    // designated-date input.
    ModeState& mode() { return state_.mode; }
    // The visit being entered, as the form last took it.
    const VisitEntry& visit() const { return visit_; }
    VisitTab& tab() { return tab_; }
    // The settings dialog and the record list dialog, made at their first use.
    TEnvDialog* envDialog();
    TKitiranDialog* kitiranDialog();

    // Start-up and window events.
    void FormCreate();
    void FormActivate();
    void TsystimerTimer();
    // Tries again the mends of the lists that registrations left waiting
    // for the locks, until they are done or told.
    void TsyuuhukuTimer();

    // Login.
    bool EusernameKeyPress(int key);
    bool EpasswordKeyPress(int key);
    int NinsyouCheck();
    void LcanLoginClick();

    // Menus.
    void N2Click();
    void N4Click();
    void N5Click();
    void N6Click();
    void N7Click();
    void N9Click();
    void N10Click();

    // Calendar and clock.
    void SetToday();
    void SetNowAndPeriod();
    int ZikokuInput(VisitTime edit, const QString& text);
    bool EinroomKeyPress(int key);
    bool EoutroomKeyPress(int key);
    void BinroomClick();
    void BoutroomClick();
    void BclinClick();
    void BcloutClick();

    // The entry form.
    void ResetEntryForm();
    void ResetPlaceRadios();
    bool EidKeyPress(int key);
    // The pupil field changed by the nurse.
    void EidChange();
    void CBs01Click();
    int CheckEntry();
    // "登録" (sender BBok) and "書きかけ登録" (sender Bkakikake).
    void BBokClick(QObject* sender);
    void BBcanClick();
    void BsaikakuninClick();
    void BkakuteiClick();
    void BtyuusiClick();
    void BresetBasyoClick();
    void BresetSyokenClick();
    void CBtanninExit();
    void SPsecuClick();
    void CBsecuClick();
    void BcltaionClick();
    void BcldateClick();
    void BclzikokuClick();
    void BhdayClick();
    void BhzikokuClick();

    // Drafts and the designated date.
    void LBkakikakeClick(const QString& line);
    void BBsiteibiClick();
    void BstartSiteibiClick();

    // The history search.
    void LrirekiKensakuClick();
    void BrirekiKenCanClick();
    void BkensakuRirekiClick();
    void LselAllClick();
    void LBrirekiHitDataClick(const QString& line);
    void LrirekiPassCanClick();
    // Fills the entry form from a pupil lookup.
    int FindSeito(const QString& key, PupilKey kind);
    // The scrambled record text of the visit in the entry form.
    QString BuildHokenRecord(int number, bool draft);
    // Puts a record's lines into the entry form, which must be in its reset state.
    void RecordToForm(const QStringList& recordLines);
    // Refills the draft panel's list from the draft list.
    void showDrafts();

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildWindow();
    void buildMenus();
    QFrame* buildLoginPanel(QWidget* parent);
    void placeLoginPanel();
    void connectClock();
    void connectEntry();
    void connectPanels();

    void takeStartHistory();
    bool readSchoolSettingsAtStart(); // false: the program ends
    void showSchoolSettings();
    void loadTanninAtStart();
    // The visits of a pupil in the history, with those of the other terminals.
    int visitCount(const QString& pupilId);
    // Links in the records that no line reaches (see LinkInUnreachedRecords),
    // the draft list being `knownDrafts` as last read.
    LinkInResult linkInUnreachedRecords(const QStringList& knownDrafts);
    // The same at start, after the window's first paint.
    void linkInAtStart();
    // The same once the terminal has been left alone for a few minutes:
    // once per such stretch, and never while anything is being entered.
    void linkInWhenIdle();
    // Notes the nurse's key and mouse input, which ends an idle stretch.
    void watchInput();
    // Takes the desktop's logout as a close for the mends still waiting.
    void watchSessionEnd();
    void runClock();
    void stopClock();
    void loginAccepted();

    // The visit's times and the model behind them.
    void setTime(VisitTime edit, const QString& text, int32_t minutes, const QString& period, int32_t index);
    // Enter in a time edit takes the typed time.
    bool timeEditKeyPress(VisitTime edit, int key);
    // A time edit that loses the focus takes the time it shows.
    void timeEditLeft(VisitTime edit);
    // Makes the visit times carry what their edits show; false (with the
    // format message) when an edit shows no time of the day.
    bool takeShownTimes();
    // The visit as the nurse left the controls.
    const VisitEntry& takeInput();
    // Keeps the header's date on the clock's day.
    void followTheDate();

    // Sets every control from the mode flags (the state table).
    void applyMode();
    // The return to the idle state of the current mode.
    void returnToIdle();
    // Runs the entry check and shows its outcome: the panel with the
    // problems, or no panel when there are none.
    void runCheck();
    void showCheckPanel(int problems);
    void checkPassed();
    void placeSearchPanel();
    void showRegisterOutcome(const RegisterResult& result);
    // The status line's note of the last registration, with the mend of the
    // history while it waits.
    void showRegistrationNote(const QString& note);
    // Tells what a try of the waiting mends, or a registration's relink,
    // brought, and takes the lists that a mend wrote.
    void showMendNews(const MendNews& news);
    // Before the window closes: the waiting mends tried once more, and what
    // is still not done told.
    void mendBeforeClosing();

    // Opening a stored record: after its PIN, when it has one.
    void beginOpen(const StoredRecord& record, const QStringList& recordLines);
    void openRecord(const StoredRecord& record, const QStringList& recordLines);
    void openPending();

    CarelogState state_;
    VisitEntry visit_;
    Registration registration_{state_.history, state_.drafts, &state_.zigen};
    HistoryMend mend_;
    QString registrationNote_;
    VisitTab tab_;
    bool shownOnce_ = false;
    bool paintedOnce_ = false;
    bool startedUp_ = false;
    bool newYearTold_ = false;
    // The nurse's last key or mouse input, and whether the records have been
    // linked in since.
    QDateTime lastInput_;
    bool linkedSinceInput_ = false;
    // A protected record waiting for its PIN.
    std::optional<StoredRecord> pending_;
    QStringList pendingLines_;

    // Menus.
    QMenu* N1 = nullptr;
    QAction* N2 = nullptr;
    QAction* N7 = nullptr;
    QAction* N6 = nullptr;
    QAction* N5 = nullptr;
    QMenu* N8 = nullptr;
    QAction* N9 = nullptr;
    QAction* N10 = nullptr;
    QMenu* N3 = nullptr;
    QAction* N4 = nullptr;

    // Login panel.
    QFrame* Pninsyou = nullptr;
    QLineEdit* Eusername = nullptr;
    QLineEdit* Epassword = nullptr;
    tavor::LinkLabel* LcanLogin = nullptr;

    QTabWidget* PCbase = nullptr;
    QTimer* Tsystimer = nullptr;
    QTimer* Tsyuuhuku = nullptr;
    QPushButton* BBclose = nullptr;
    // The status line: the hint of the control under the mouse, and the
    // note of the last registration.
    HintLine* Lhint = nullptr;
    QLabel* Ltouroku = nullptr;

    // Hidden labels showing the start folder and the school settings.
    QLabel* Lsyspath = nullptr;
    QLabel *Lschool = nullptr, *Lgakunen = nullptr, *Lkurasu = nullptr, *Lgakki = nullptr,
           *Lzigenkousei = nullptr, *Lbikou = nullptr;

    TEnvDialog* envDialog_ = nullptr;
    TKitiranDialog* kitiranDialog_ = nullptr;
    // The year's history and the repair's first look, read beside the
    // window's building.
    std::unique_ptr<StartReading> startReading_;
};

} // namespace carelog
