#pragma once
// carelog's main window: the start-up, the login panel, the menus, the page
// control with the tab "保健室利用記録", the clock, and the entry form's reset.
#include "entry.h"
#include "kirokutab.h"
#include "rirekipanel.h"
#include "roster.h"
#include "state.h"

#include <QMainWindow>
#include <QPoint>
#include <optional>

class QAction;
class QListWidgetItem;
class QMouseEvent;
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

class TEnvDialog;
class TKitiranDialog;

inline const QString kCaption = QStringLiteral("Tavor・保健室");

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    // Builds the window, runs its start-up (FormCreate), then creates the
    // settings dialog and the record list dialog.
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    const CarelogState& state() const { return state_; }
    // The mode flags, set by the entry, the history search and the
    // designated-date input.
    ModeState& mode() { return state_.mode; }
    KirokuTab& tab() { return tab_; }
    RirekiPanel& rirekiPanel() { return rireki_; }
    TEnvDialog* envDialog() const { return envDialog_; }
    TKitiranDialog* kitiranDialog() const { return kitiranDialog_; }

    // Start-up and window events.
    void FormCreate();
    void FormActivate();
    void TsystimerTimer();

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
    void LclosePkakikakeClick();

    // Calendar and clock.
    void SetToday();
    void SetNowAndPeriod();
    int ZikokuInput(int mode, const QString& text);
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
    void CBs01Click();
    int CheckEntry();
    // "登録" (sender BBok) and "書きかけ登録" (sender Bkakikake).
    void BBokClick(QObject* sender);
    void BBcanClick();
    void BsaikakuninClick();
    void BkakuteiClick();
    void BtyuusiClick();
    void PinputErrMouseDown(QMouseEvent* event);
    void PinputErrMouseMove(QMouseEvent* event);
    void PinputErrMouseUp(QMouseEvent* event);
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

    // Modes: drafts and the designated date.
    void LBkakikakeClick(QListWidgetItem* item);
    void BBsiteibiClick();
    void MCsiteibiClick(const QDate& date);
    void Label56Click();
    void BstartSiteibiClick();

    // The history search.
    void LrirekiKensakuClick();
    void BrirekiKenCanClick();
    void BkensakuRirekiClick();
    void LselAllClick();
    void Breset1Click(int row);
    void LresetAllClick();
    void CBr01Click(int row);
    void ErirekiStDateEnter();
    void ErirekiEdDateEnter();
    void MCdateClick(const QDate& date);
    void LBrirekiHitDataClick(QListWidgetItem* item);
    bool ErirekiPassKeyPress(int key);
    void LrirekiPassCanClick();
    // Fills the entry form from a pupil lookup (mode 0: RosterKey, 1: PupilId).
    int FindSeito(const QString& key, int mode);
    // The scrambled record text of the visit in the entry form.
    QString BuildHokenRecord(int number, bool draft) const;
    // Puts a record's lines into the entry form, which must be in its reset state.
    void RecordToForm(const QStringList& recordLines);
    // Refills the draft panel's list from the draft list.
    void showDrafts();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildWindow();
    void buildMenus();
    QFrame* buildLoginPanel(QWidget* parent);
    void placeLoginPanel();
    void resizeEvent(QResizeEvent* event) override;

    void readSchoolSettingsAtStart();
    void showSchoolSettings();
    void loadTanninAtStart();
    void runClock();
    void stopClock();
    void loginAccepted();
    void setTimeIn(const QString& text, int32_t minutes, const QString& period, int32_t index);
    void setTimeOut(const QString& text, int32_t minutes, const QString& period, int32_t index);
    void resetTime(QLineEdit* edit, QLabel* period);
    // Enter in a time edit (mode 0: time in, 1: time out) takes the typed time.
    bool timeEditKeyPress(int mode, int key);
    // A time edit that loses the focus takes the time it shows.
    void timeEditLeft(int mode);
    // Makes the visit times carry what their edits show; false (with the
    // format message) when an edit shows no time of the day.
    bool takeShownTimes();
    // Keeps the header's date on the clock's day.
    void followTheDate();

    // Wiring of the entry, the modes and the history search.
    void connectEntry();
    void connectModes();
    void connectRireki();
    // Sets every control from the mode flags (the state table).
    void applyMode();
    // The return to the idle state of the current mode.
    void returnToIdle();
    void showCheckPanel(int problems);
    void placeSearchPanel();

    // A stored record on its way into the entry form, and the file the open
    // entry is written to.
    struct StoredRecord {
        QString path;
        int number = 0;
        QString schoolYear;
        QString draftLine;   // its line in the draft list, when opened from there
        bool historyAdded = false;
    };
    void beginOpen(const StoredRecord& record, const QStringList& recordLines);
    void openRecord(const StoredRecord& record, const QStringList& recordLines);
    // Writes the visit: a new record file, or the file of the open record.
    bool writeVisit(const VisitEntry& e, bool draft);
    bool addHistoryLine(const VisitEntry& e);
    bool updateDraftList(const VisitEntry& e, bool draft);

    CarelogState state_;
    KirokuTab tab_;
    RirekiPanel rireki_;
    bool shownOnce_ = false;
    std::optional<StoredRecord> record_;
    std::optional<StoredRecord> pending_;
    QStringList pendingLines_;
    bool dragging_ = false;
    QPoint dragLast_;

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
    QPushButton* BBclose = nullptr;

    // Hidden labels: the start folder and the school settings.
    QLabel* Lsyspath = nullptr;
    QLabel *Lschool = nullptr, *Lgakunen = nullptr, *Lkurasu = nullptr, *Lgakki = nullptr,
           *Lzigenkousei = nullptr, *Lbikou = nullptr;

    TEnvDialog* envDialog_ = nullptr;
    TKitiranDialog* kitiranDialog_ = nullptr;
};

} // namespace carelog
