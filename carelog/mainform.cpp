#include "mainform.h"

#include "common/formparts.h"
#include "designateddatepanel.h"
#include "desktoplink.h"
#include "draftpanel.h"
#include "entrycheck.h"
#include "entrycheckpanel.h"
#include "envdialog.h"
#include "formkit.h"
#include "hintline.h"
#include "history.h"
#include "historysearchpanel.h"
#include "kitirandialog.h"
#include "messages.h"
#include "modetable.h"
#include "record.h"
#include "recordpinpanel.h"
#include "users.h"
#include "visitinput.h"
#include "visitstore.h"

#include "common/datatree.h"
#include "common/launch.h"
#include "common/startup.h"

#include "common/textrules.h"
#include "platform/app.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/windowplace.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QSessionManager>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace carelog {

namespace {

const QString kSettingsMissingStandalone =
    QStringLiteral("学校設定ファイルが見つかりません。学校設定メニューを起動します。");
const QString kSettingsMissing =
    QStringLiteral("学校設定ファイルが見つかりません！\nTavorの管理者に連絡をお願いします");
const QString kRosterMissingStandalone =
    QStringLiteral("生徒名簿データが作成されていない可能性があります！\nクラス名簿作成メニューを起動します。");
const QString kRosterMissing =
    QStringLiteral("生徒名簿データが作成されていない可能性があります！\nTavorの管理者に連絡をお願いします");
const QString kVersionMessage = QStringLiteral("Bld.006 2019/06/24 \nMedora carelog.exe");
const QString kToCampuscfg = QStringLiteral("このメニューを終了して、学校設定メニューを起動します。");
const QString kToRostermk = QStringLiteral("このメニューを終了して、クラス名簿作成メニューを起動します。");
constexpr int kTimerInterval = 30000;
// How long a terminal is left alone before it links in the records that
// nothing reaches: a line that another terminal's client dropped comes back
// within minutes.
constexpr qint64 kIdleLinkSeconds = 180;
// How often a mend of the history that waits for another terminal's lock
// tries again.
constexpr int kMendRetryMs = 500;

// Calls `noted` at every key or mouse input that the application gets, for as
// long as it lives.
class InputWatch : public QObject {
public:
    InputWatch(QObject* owner, std::function<void()> noted) : QObject(owner), noted_(std::move(noted))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::Wheel:
        case QEvent::InputMethod:
            noted_();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> noted_;
};

QAction* namedAction(QAction* action, const char* name)
{
    action->setObjectName(QLatin1String(name));
    return action;
}

QMenu* namedMenu(QMenu* menu, const char* name)
{
    menu->setObjectName(QLatin1String(name));
    menu->menuAction()->setObjectName(QLatin1String(name));
    return menu;
}

} // namespace

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("TMainForm"));
    // The year's history, the largest file read at start, and the start-up
    // repair's first look at the year's records are read while the window is
    // built; FormCreate takes the history in.
    startReading_ = std::make_unique<StartReading>(MakeToday(plat::today()).schoolYearText);
    buildWindow();
    watchInput();
    watchSessionEnd();
    runClock();
    // A start-up that fails on a file error ends the program: going on without
    // the users, the homeroom teachers or the history would later rewrite the
    // history file from an empty list.
    if (!plat::guarded([this] { FormCreate(); }))
        plat::requestEnd();
    // The period table, for the clock's period; the settings dialog, made
    // at its first use, shows it.
    plat::guarded([this] { LoadZigenTable(state_.zigen); });
}

TMainForm::~TMainForm() = default;

TEnvDialog* TMainForm::envDialog()
{
    if (!envDialog_)
        envDialog_ = new TEnvDialog(state_.users, state_.zigen, state_.settings.zigen.value_or(QString()), this);
    return envDialog_;
}

TKitiranDialog* TMainForm::kitiranDialog()
{
    if (kitiranDialog_)
        return kitiranDialog_;
    kitiranDialog_ = new TKitiranDialog(state_, this);
    // A rebuilt history of the current year replaces the one in memory at once.
    connect(kitiranDialog_, &TKitiranDialog::rirekiRebuilt, this, [this](const QString& year) {
        plat::guarded([this, year] {
            if (year == state_.today.schoolYearText)
                state_.history.refresh();
        });
    });
    return kitiranDialog_;
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    // An entry in progress is not dropped without a word.
    if (state_.mode.entry && !plat::endRequested() && !plat::askYesNo(kCloseWithEntryQuestion, kCaption)) {
        event->ignore();
        return;
    }
    // Nor is a mend of the lists that still waits.
    if (mend_.pending())
        mendBeforeClosing();
    QMainWindow::closeEvent(event);
}

// ---------------------------------------------------------------- window

void TMainForm::buildWindow()
{
    setWindowTitle(kCaption);
    buildMenus();
    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* layout = new QVBoxLayout(central);

    PCbase = Named(new QTabWidget(central), "PCbase");
    // The tab widget is disabled and its page in place before the page is
    // filled: no control of the page is moved or changed afterwards.
    PCbase->setEnabled(false);
    auto* kiroku = new QWidget(PCbase);
    kiroku->setObjectName(QStringLiteral("TSriyou"));
    PCbase->addTab(kiroku, QStringLiteral("保健室利用記録"));
    // Tabs without function, kept hidden.
    const int kensin = PCbase->addTab(new QWidget(PCbase), QStringLiteral("健康診断"));
    const int bikou = PCbase->addTab(new QWidget(PCbase), QStringLiteral("備考"));
    PCbase->setTabVisible(kensin, false);
    PCbase->setTabVisible(bikou, false);
    tab_.build(kiroku);
    layout->addWidget(PCbase, 1);
    // On a screen too small for the window only the page control scrolls:
    // the buttons that end an entry stay in view at the window's bottom.
    plat::scrollOnly(PCbase);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(tab_.buildPtouroku(central));
    bottom->addStretch(1);
    BBclose = Named(new QPushButton(QStringLiteral("作業終了"), central), "BBclose");
    BBclose->setIcon(standardPictureIcon(QStyle::SP_DialogCloseButton, this));
    BBclose->setAutoDefault(false);
    connect(BBclose, &QPushButton::clicked, this, guardedSlot([this] { close(); }));
    bottom->addWidget(BBclose, 0, Qt::AlignBottom);
    layout->addLayout(bottom);

    // Hidden labels filled by the start-up.
    Lsyspath = Named(new QLabel(central), "Lsyspath");
    Lschool = Named(new QLabel(central), "Lschool");
    Lgakunen = Named(new QLabel(central), "Lgakunen");
    Lkurasu = Named(new QLabel(central), "Lkurasu");
    Lgakki = Named(new QLabel(central), "Lgakki");
    Lzigenkousei = Named(new QLabel(central), "Lzigenkousei");
    Lbikou = Named(new QLabel(central), "Lbikou");
    for (QLabel* hidden : {Lsyspath, Lschool, Lgakunen, Lkurasu, Lgakki, Lzigenkousei, Lbikou})
        hidden->hide();

    Pninsyou = buildLoginPanel(central);

    auto* status = statusBar();
    status->setObjectName(QStringLiteral("StatusBar1"));
    Lhint = Named(new HintLine(status), "Lhint");
    status->addWidget(Lhint, 1);
    // The last registration, beside the hints of the controls.
    Ltouroku = Named(new QLabel(status), "Ltouroku");
    status->addPermanentWidget(Ltouroku);

    Tsystimer = new QTimer(this);
    Tsystimer->setObjectName(QStringLiteral("Tsystimer"));
    Tsystimer->setInterval(kTimerInterval);
    connect(Tsystimer, &QTimer::timeout, this, guardedSlot([this] { TsystimerTimer(); }));
    // Runs while a registration's mend of the history waits for the lock.
    Tsyuuhuku = new QTimer(this);
    Tsyuuhuku->setObjectName(QStringLiteral("Tsyuuhuku"));
    Tsyuuhuku->setInterval(kMendRetryMs);
    connect(Tsyuuhuku, &QTimer::timeout, this, guardedSlot([this] { TsyuuhukuTimer(); }));

    connectClock();
    connectEntry();
    connectPanels();

    resize(1100, 760);
}

void TMainForm::buildMenus()
{
    QMenuBar* bar = menuBar();
    N1 = namedMenu(bar->addMenu(QStringLiteral("メニュー")), "N1");
    N2 = namedAction(N1->addAction(QStringLiteral("このメニューを終了する")), "N2");
    N7 = namedAction(bar->addAction(QStringLiteral("書きかけを表示")), "N7");
    N6 = namedAction(bar->addAction(QStringLiteral("利用記録の一覧")), "N6");
    N5 = namedAction(bar->addAction(QStringLiteral("設定")), "N5");
    N8 = namedMenu(bar->addMenu(QStringLiteral("管理メニュー")), "N8");
    N9 = namedAction(N8->addAction(QStringLiteral("学校設定")), "N9");
    N10 = namedAction(N8->addAction(QStringLiteral("クラス名簿作成")), "N10");
    N3 = namedMenu(bar->addMenu(QStringLiteral("ヘルプ")), "N3");
    N4 = namedAction(N3->addAction(QStringLiteral("バージョン情報")), "N4");
    for (QAction* beforeLogin : {N7, N6, N5, N8->menuAction()})
        beforeLogin->setEnabled(false);
    N8->menuAction()->setVisible(false);

    const std::pair<QAction*, void (TMainForm::*)()> handlers[] = {
        {N2, &TMainForm::N2Click}, {N4, &TMainForm::N4Click}, {N5, &TMainForm::N5Click},
        {N6, &TMainForm::N6Click}, {N7, &TMainForm::N7Click}, {N9, &TMainForm::N9Click},
        {N10, &TMainForm::N10Click}};
    for (const auto& [action, handler] : handlers)
        connect(action, &QAction::triggered, this, guardedSlot([this, h = handler] { (this->*h)(); }));
}

QFrame* TMainForm::buildLoginPanel(QWidget* parent)
{
    auto* panel = Named(new QFrame(parent), "Pninsyou");
    panel->setFrameShape(QFrame::Box);
    panel->setLineWidth(2);
    panel->setAutoFillBackground(true);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(24, 18, 24, 18);
    auto* heading = textLabel(QStringLiteral("利用者の認証"), panel);
    heading->setFont(scaledFont(heading->font(), 1.4));
    grid->addWidget(heading, 0, 0, 1, 3);
    grid->addWidget(textLabel(QStringLiteral("ユーザー名とパスワードを入力してエンターキーを押して下さい。"), panel),
                    1, 0, 1, 3);
    grid->addWidget(textLabel(QStringLiteral("ユーザー名："), panel), 2, 0, Qt::AlignRight);
    Eusername = Named(new QLineEdit(panel), "Eusername");
    tavor::InputMethodOff(Eusername);
    grid->addWidget(Eusername, 2, 1);
    grid->addWidget(redLabel(QStringLiteral("エンター"), panel), 2, 2);
    grid->addWidget(textLabel(QStringLiteral("パスワード："), panel), 3, 0, Qt::AlignRight);
    Epassword = Named(new QLineEdit(panel), "Epassword");
    tavor::InputMethodOff(Epassword);
    grid->addWidget(Epassword, 3, 1);
    grid->addWidget(redLabel(QStringLiteral("エンター"), panel), 3, 2);
    LcanLogin = Named(new LinkLabel(QStringLiteral("作業を中止する"), panel), "LcanLogin");
    grid->addWidget(LcanLogin, 4, 0, 1, 3, Qt::AlignRight);
    panel->adjustSize();
    panel->raise();

    onKeyPress(Eusername, [this](int key) { return EusernameKeyPress(key); });
    onKeyPress(Epassword, [this](int key) { return EpasswordKeyPress(key); });
    connect(LcanLogin, &LinkLabel::clicked, this, guardedSlot([this] { LcanLoginClick(); }));
    return panel;
}

void TMainForm::placeLoginPanel()
{
    QWidget* area = Pninsyou->parentWidget();
    Pninsyou->adjustSize();
    Pninsyou->move((area->width() - Pninsyou->width()) / 2, (area->height() - Pninsyou->height()) / 3);
    Pninsyou->raise();
}

// ---------------------------------------------------------------- wiring

void TMainForm::connectClock()
{
    onKeyPress(tab_.Einroom, [this](int key) { return EinroomKeyPress(key); });
    onKeyPress(tab_.Eoutroom, [this](int key) { return EoutroomKeyPress(key); });
    connect(tab_.Binroom, &QPushButton::clicked, this, guardedSlot([this] { BinroomClick(); }));
    connect(tab_.Boutroom, &QPushButton::clicked, this, guardedSlot([this] { BoutroomClick(); }));
    connect(tab_.Bclin, &QPushButton::clicked, this, guardedSlot([this] { BclinClick(); }));
    connect(tab_.Bclout, &QPushButton::clicked, this, guardedSlot([this] { BcloutClick(); }));
    // A typed time is taken when its edit loses the focus, as on Enter.
    for (VisitTime which : {VisitTime::In, VisitTime::Out}) {
        onEvent(tab_.timeEdit(which), QEvent::FocusOut, [this, which](QEvent* e) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
                timeEditLeft(which);
            return false;
        });
    }
}

void TMainForm::connectEntry()
{
    onKeyPress(tab_.Eid, [this](int key) { return EidKeyPress(key); });
    connect(tab_.Eid, &QLineEdit::textEdited, this, guardedSlot([this] { EidChange(); }));
    for (QCheckBox* box : tab_.CBs)
        connect(box, &QCheckBox::clicked, this, guardedSlot([this] { CBs01Click(); }));
    for (QPushButton* button : {tab_.BBok, tab_.Bkakikake})
        connect(button, &QPushButton::clicked, this, guardedSlot([this, button] { BBokClick(button); }));
    connect(tab_.BBcan, &QPushButton::clicked, this, guardedSlot([this] { BBcanClick(); }));
    // The form's cancel button: Escape presses it while it is enabled.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, guardedSlot([this] {
                if (tab_.BBcan->isEnabled() && PCbase->isEnabled())
                    tab_.BBcan->click();
            }));

    const std::pair<QPushButton*, void (TMainForm::*)()> buttons[] = {
        {tab_.BresetBasyo, &TMainForm::BresetBasyoClick}, {tab_.BresetSyoken, &TMainForm::BresetSyokenClick},
        {tab_.Bcltaion, &TMainForm::BcltaionClick},       {tab_.Bcldate, &TMainForm::BcldateClick},
        {tab_.Bclzikoku, &TMainForm::BclzikokuClick},     {tab_.Bhday, &TMainForm::BhdayClick},
        {tab_.Bhzikoku, &TMainForm::BhzikokuClick},       {tab_.BBsiteibi, &TMainForm::BBsiteibiClick}};
    for (const auto& [button, handler] : buttons)
        connect(button, &QPushButton::clicked, this, guardedSlot([this, h = handler] { (this->*h)(); }));
    connect(tab_.SPsecu, &QToolButton::clicked, this, guardedSlot([this] { SPsecuClick(); }));
    connect(tab_.CBsecu, &QCheckBox::clicked, this, guardedSlot([this] { CBsecuClick(); }));
    connect(tab_.LrirekiKensaku, &LinkLabel::clicked, this, guardedSlot([this] { LrirekiKensakuClick(); }));

    // Leaving the homeroom combo, or choosing one of its items, leaves the
    // teacher's TanninText.
    onEvent(tab_.CBtannin, QEvent::FocusOut, [this](QEvent*) {
        CBtanninExit();
        return false;
    });
    connect(tab_.CBtannin, &QComboBox::textActivated, this, guardedSlot([this] { CBtanninExit(); }));
}

void TMainForm::connectPanels()
{
    EntryCheckPanel* check = tab_.PinputErr;
    connect(check, &EntryCheckPanel::recheckAsked, this, guardedSlot([this] { BsaikakuninClick(); }));
    connect(check, &EntryCheckPanel::confirmAsked, this, guardedSlot([this] { BkakuteiClick(); }));
    connect(check, &EntryCheckPanel::stopAsked, this, guardedSlot([this] { BtyuusiClick(); }));
    connect(tab_.Pkakikake, &DraftPanel::draftChosen, this,
            [this](const QString& line) { plat::guarded([this, line] { LBkakikakeClick(line); }); });
    connect(tab_.Psiteibi, &DesignatedDatePanel::startAsked, this, guardedSlot([this] { BstartSiteibiClick(); }));
    HistorySearchPanel* search = tab_.PrirekiKensaku;
    connect(search, &HistorySearchPanel::searchAsked, this, guardedSlot([this] { BkensakuRirekiClick(); }));
    connect(search, &HistorySearchPanel::showAllAsked, this, guardedSlot([this] { LselAllClick(); }));
    connect(search, &HistorySearchPanel::leaveAsked, this, guardedSlot([this] { BrirekiKenCanClick(); }));
    connect(search, &HistorySearchPanel::hitChosen, this,
            [this](const QString& line) { plat::guarded([this, line] { LBrirekiHitDataClick(line); }); });
    connect(tab_.PrirekiPass, &RecordPinPanel::pinAccepted, this, guardedSlot([this] { openPending(); }));
    connect(tab_.PrirekiPass, &RecordPinPanel::cancelled, this, guardedSlot([this] { LrirekiPassCanClick(); }));
    // The search panel covers the entry form below the mode line, also when
    // the window changes its size.
    onEvent(tab_.page, QEvent::Resize, [this](QEvent*) {
        if (tab_.PrirekiKensaku->isVisible())
            placeSearchPanel();
        return false;
    });
}

bool TMainForm::event(QEvent* event)
{
    // The hint of the control under the mouse goes to the status line.
    if (event->type() == QEvent::StatusTip) {
        Lhint->showHint(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

void TMainForm::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    placeLoginPanel();
}

void TMainForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (shownOnce_)
        return;
    shownOnce_ = true;
    placeLoginPanel();
    Eusername->setFocus();
    plat::guarded([this] { FormActivate(); });
    settleLayouts();
}

void TMainForm::paintEvent(QPaintEvent* event)
{
    QMainWindow::paintEvent(event);
    if (paintedOnce_)
        return;
    paintedOnce_ = true;
    // The start-up repair lists the year's record folder: it runs right after
    // the window's first paint.
    QTimer::singleShot(0, this, [this] {
        if (!plat::endRequested())
            plat::guarded([this] { linkInAtStart(); });
        startedUp_ = true;
    });
}

void TMainForm::watchInput()
{
    lastInput_ = plat::now();
    new InputWatch(this, [this] {
        lastInput_ = plat::now();
        linkedSinceInput_ = false;
    });
}

void TMainForm::watchSessionEnd()
{
#ifndef QT_NO_SESSIONMANAGER
    // A desktop's logout ends the program without closing its window: the
    // mends still waiting are tried once more first, and what is left is
    // told while the desktop lets the program ask.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
        if (!mend_.pending())
            return;
        if (manager.allowsInteraction()) {
            mendBeforeClosing();
            manager.release();
        } else {
            mend_.tryOnce(state_.zigen, 0, plat::now());
        }
    });
#endif
}

// ---------------------------------------------------------------- start-up

void TMainForm::FormCreate()
{
    state_.standalone = !tavor::LaunchCodeOk(tavor::kCarelogCode);
    N8->menuAction()->setVisible(state_.standalone);

    state_.startFolder = plat::currentFolder();
    state_.uncFlag = state_.startFolder.startsWith(QStringLiteral("\\\\"));
    Lsyspath->setText(state_.startFolder);
    MakeDesktopLink(state_.startFolder, state_.uncFlag);

    SetToday();
    if (!readSchoolSettingsAtStart())
        return;
    LoadHokenUsers(state_.users);
    loadTanninAtStart();
    takeStartHistory();
    if (LoadDraftList(state_.drafts) >= 0)
        showDrafts();
    // The next record number is looked for after the highest one listed
    // (see ResetEntryForm), without searching the record folder.
    state_.lastRecord = HighestListedNumber(state_.today.schoolYearText, state_.history.plain(), state_.drafts.lines);
}

void TMainForm::takeStartHistory()
{
    if (startReading_->schoolYear() == state_.today.schoolYearText) {
        state_.history = startReading_->takeHistory(); // a read error is thrown here
        return;
    }
    state_.history = HistoryList(state_.today.schoolYearText);
    state_.history.refresh();
}

bool TMainForm::readSchoolSettingsAtStart()
{
    int read = -1;
    tavor::LoadOrStartWriter(
        [this, &read] {
            read = tavor::ReadSchoolSettings(state_.settings);
            return read != -1;
        },
        {tavor::kCampuscfg, state_.standalone, kSettingsMissingStandalone, kSettingsMissing}, this);
    if (read == tavor::kSchoolSettingsDamaged) {
        plat::showMessage(tavor::SchoolSettingsDamagedMessage());
        plat::requestEnd();
        return false;
    }
    showSchoolSettings();
    return true;
}

void TMainForm::showSchoolSettings()
{
    const tavor::SchoolSettings& s = state_.settings;
    const std::pair<QLabel*, const std::optional<QString>*> labels[] = {
        {Lschool, &s.school}, {Lgakunen, &s.gakunen}, {Lkurasu, &s.kurasu},
        {Lgakki, &s.gakki},   {Lzigenkousei, &s.zigen}, {Lbikou, &s.bikou}};
    for (const auto& [label, text] : labels) {
        if (*text)
            label->setText(**text);
    }
}

void TMainForm::loadTanninAtStart()
{
    const auto load = [this] {
        const int r = LoadTanninCombo(state_.today.schoolYearText, state_.settings.gradeCount,
                                      state_.tanninItems);
        tab_.CBtannin->clear();
        tab_.CBtannin->addItems(state_.tanninItems);
        return r;
    };
    tavor::LoadOrStartWriter([&load] { return load() != -1; },
                             {tavor::kRostermk, state_.standalone, kRosterMissingStandalone, kRosterMissing}, this);
}

int TMainForm::visitCount(const QString& pupilId)
{
    state_.history.refresh();
    return state_.history.visitsOf(pupilId);
}

void TMainForm::linkInAtStart()
{
    // A terminal that stopped between a record and its line left a visit that
    // no search, count or draft list shows: it is linked in at start, when
    // the first look, made while the window was built, saw such a record.
    if (startReading_->schoolYear() == state_.today.schoolYearText && !startReading_->linkInSeen())
        return;
    // A list written whose folder's sync failed is told, as any save's.
    for (const QString& file : linkInUnreachedRecords(state_.drafts.lines).unconfirmed)
        plat::showMessage(plat::PlatformError(plat::PlatformError::Kind::Unconfirmed, file).message());
}

LinkInResult TMainForm::linkInUnreachedRecords(const QStringList& knownDrafts)
{
    const LinkInResult linked =
        LinkInUnreachedRecords(state_.today.schoolYearText, state_.zigen, state_.history, knownDrafts);
    if (linked.changes() == 0)
        return linked;
    state_.history.refresh();
    if (LoadDraftList(state_.drafts) >= 0)
        showDrafts();
    return linked;
}

void TMainForm::linkInWhenIdle()
{
    const ModeState& m = state_.mode;
    const bool busy = m.entry || m.history || m.designatedDay || QApplication::activeModalWidget()
                      || QApplication::activePopupWidget();
    if (busy || linkedSinceInput_ || lastInput_.secsTo(plat::now()) < kIdleLinkSeconds)
        return;
    linkedSinceInput_ = true;
    // A line that a share client's cache kept from another terminal's
    // registration comes back; nothing is told to a nurse who is away, and a
    // failure is tried again after the next input.
    try {
        state_.history.refresh();
        tavor::LineList drafts;
        LoadDraftList(drafts);
        linkInUnreachedRecords(drafts.lines);
    } catch (const plat::PlatformError&) {
    }
}

void TMainForm::FormActivate()
{
    ResetEntryForm();
}

void TMainForm::TsystimerTimer()
{
    followTheDate();
    SetNowAndPeriod();
    linkInWhenIdle();
}

void TMainForm::TsyuuhukuTimer()
{
    // No tick of its own while the nurse reads what this one tells.
    Tsyuuhuku->stop();
    const MendNews news = mend_.tryOnce(state_.zigen, 0, plat::now());
    if (mend_.pending())
        showRegistrationNote(registrationNote_);
    else if (!news.failed.isEmpty())
        Ltouroku->setText(kHistoryNotMendedNote);
    else
        Ltouroku->setText(kHistoryMendedNote);
    showMendNews(news);
}

void TMainForm::showMendNews(const MendNews& news)
{
    // The lists that a mend may have written: the draft list, and the
    // history in memory when its year was mended.
    const QString& current = state_.today.schoolYearText;
    QStringList written = news.mended;
    for (const auto& [year, error] : news.failed)
        written << year;
    if (!written.isEmpty()) {
        try {
            if (written.contains(current))
                state_.history.refresh();
            if (LoadDraftList(state_.drafts) >= 0)
                showDrafts();
        } catch (const plat::PlatformError&) {
            // Read again when next used.
            state_.history.forget();
        }
    }
    for (const auto& [year, error] : news.failed)
        plat::showMessage(MendFailedMessage(year, current, error));
    for (int number : news.unconfirmedVisits)
        plat::showMessage(kUnconfirmedMessage.arg(tavor::RecordNumberText(number)));
    for (const QString& file : news.unconfirmedFiles)
        plat::showMessage(MendUnconfirmedMessage(file));
    for (const QString& year : news.overdue)
        plat::showMessage(MendOverdueMessage(year, current));
    if (mend_.pending())
        Tsyuuhuku->start();
    else
        Tsyuuhuku->stop();
}

void TMainForm::mendBeforeClosing()
{
    Tsyuuhuku->stop();
    // Once more, giving another terminal's save the time to end.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const MendNews news = mend_.tryOnce(state_.zigen, plat::FileLock::kDefaultWaitMs, plat::now());
    QApplication::restoreOverrideCursor();
    showMendNews(news);
    Tsyuuhuku->stop();
    if (!mend_.pending())
        return;
    plat::showMessage(MendLeftMessage(mend_.waitingVisits(), state_.today.schoolYearText));
    mend_.clear();
}

void TMainForm::showRegistrationNote(const QString& note)
{
    registrationNote_ = note;
    Ltouroku->setText(mend_.pending() ? note + MendWaitingNote(mend_.waitsForAnotherTerminal()) : note);
}

void TMainForm::runClock()
{
    Tsystimer->start();
    tab_.IMGtimer->show();
}

void TMainForm::stopClock()
{
    Tsystimer->stop();
    tab_.IMGtimer->hide();
}

// ---------------------------------------------------------------- login

bool TMainForm::EusernameKeyPress(int key)
{
    if (key != kEnterKey)
        return false;
    const int r = NinsyouCheck();
    if (r == -2)
        Epassword->setFocus();
    else if (r == 1)
        loginAccepted();
    return true;
}

bool TMainForm::EpasswordKeyPress(int key)
{
    return EusernameKeyPress(key);
}

int TMainForm::NinsyouCheck()
{
    const LoginCheck check = CheckLogin(state_.users.lines, tavor::EditText(Eusername), tavor::EditText(Epassword));
    if (!check.message.isEmpty())
        plat::showMessage(check.message);
    if (check.result == 1) {
        state_.loggedInUser = tavor::EditText(Eusername);
        visit_.tantousya = state_.loggedInUser;
        tab_.Ltantousya->setText(visit_.tantousya);
    }
    return check.result;
}

void TMainForm::loginAccepted()
{
    applyMode();
    PCbase->setEnabled(true);
    Pninsyou->hide();
    tab_.Eid->setFocus();
}

void TMainForm::LcanLoginClick()
{
    plat::requestEnd();
}

// ---------------------------------------------------------------- menus

void TMainForm::N2Click()
{
    close();
}

void TMainForm::N4Click()
{
    plat::showMessage(kVersionMessage);
}

void TMainForm::N5Click()
{
    envDialog()->exec();
    FormActivate();
}

void TMainForm::N6Click()
{
    kitiranDialog()->exec();
    FormActivate();
}

void TMainForm::N7Click()
{
    if (tab_.Pkakikake->isVisible()) {
        tab_.Pkakikake->hide();
        return;
    }
    // The list as it stands now, with the drafts of the other terminals.
    if (LoadDraftList(state_.drafts) >= 0)
        showDrafts();
    tab_.placeOver(tab_.Pkakikake, tab_.Pkiroku);
    tab_.Pkakikake->show();
}

void TMainForm::N9Click()
{
    plat::showMessage(kToCampuscfg);
    if (plat::startSiblingReplacing(tavor::kCampuscfg.exeName, tavor::kCampuscfg.launchCode))
        plat::requestEnd();
}

void TMainForm::N10Click()
{
    plat::showMessage(kToRostermk);
    if (plat::startSiblingReplacing(tavor::kRostermk.exeName, tavor::kRostermk.launchCode))
        plat::requestEnd();
}

void TMainForm::showDrafts()
{
    tab_.Pkakikake->showLines(state_.drafts.lines);
}

// ---------------------------------------------------------------- calendar and clock

void TMainForm::SetToday()
{
    state_.today = MakeToday(plat::today());
    const Today& t = state_.today;
    tab_.Ltoday->setText(t.todayCode);
    setTag(tab_.Ltoday, t.dayNumber);
    tab_.Ltnendo->setText(t.schoolYearText);
    setTag(tab_.Ltnendo, t.schoolYear);
    tab_.Lnen->setText(QString::number(t.year));
    tab_.Lmon->setText(QString::number(t.month));
    tab_.Lday->setText(QString::number(t.day));
    tab_.Lweek->setText(WeekName(t.weekday));
    setTag(tab_.Lweek, t.weekday);
    setTag(tab_.LrirekiDate, t.dayNumber);
    // The idle form shows the day as the date of the next visit; an open
    // entry keeps the date at which its pupil was accepted.
    if (!state_.mode.entry && !state_.mode.designatedDay) {
        visit_.rirekiDate = t.todayWeekText;
        tab_.LrirekiDate->setText(visit_.rirekiDate);
    }
}

void TMainForm::setTime(VisitTime which, const QString& text, int32_t minutes, const QString& period,
                        int32_t index)
{
    if (which == VisitTime::In) {
        visit_.inTime = text;
        visit_.inMinutes = minutes;
        visit_.inPeriod = period;
        visit_.inPeriodIndex = index;
    } else {
        visit_.outTime = text;
        visit_.outMinutes = minutes;
        visit_.outPeriod = period;
        visit_.outPeriodIndex = index;
    }
    tab_.showTime(which, visit_);
}

void TMainForm::SetNowAndPeriod()
{
    const QTime now = plat::now().time();
    const QString hh = tavor::TwoDigits(now.hour());
    const QString mm = tavor::TwoDigits(now.minute());
    tab_.Lzi->setText(hh);
    tab_.Lhun->setText(mm);
    const int32_t m = now.hour() * 60 + now.minute();
    const int32_t index = PeriodIndex(state_.zigen, m, 0);
    const QString name = PeriodName(state_.zigen, index);
    tab_.Lgen->setText(name);
    setTag(tab_.Lgen, index);
    const QString time = hh + u':' + mm;
    if (!state_.mode.entry)
        setTime(VisitTime::In, time, m, name, index);
    setTime(VisitTime::Out, time, m, name, index);
}

int TMainForm::ZikokuInput(VisitTime which, const QString& text)
{
    const std::optional<TypedTime> typed = ParseVisitTime(text);
    if (!typed)
        return -1;
    const int32_t index = PeriodIndex(state_.zigen, typed->minutes, 50);
    setTime(which, typed->text, typed->minutes, PeriodName(state_.zigen, index), index);
    return 0;
}

bool TMainForm::timeEditKeyPress(VisitTime which, int key)
{
    if (key != kEnterKey)
        return false;
    if (ZikokuInput(which, tavor::EditText(tab_.timeEdit(which))) == -1)
        plat::showMessage(kTimeFormatMessage);
    return true;
}

void TMainForm::timeEditLeft(VisitTime which)
{
    const QString text = tavor::EditText(tab_.timeEdit(which));
    const int32_t minutes = which == VisitTime::In ? visit_.inMinutes : visit_.outMinutes;
    if (!text.isEmpty() && !TimeTextAgrees(text, minutes) && ParseVisitTime(text))
        ZikokuInput(which, text);
}

bool TMainForm::EinroomKeyPress(int key)
{
    return timeEditKeyPress(VisitTime::In, key);
}

bool TMainForm::EoutroomKeyPress(int key)
{
    return timeEditKeyPress(VisitTime::Out, key);
}

void TMainForm::BinroomClick()
{
    SetNowAndPeriod();
    setTime(VisitTime::In, visit_.outTime, visit_.outMinutes, visit_.outPeriod, visit_.outPeriodIndex);
}

void TMainForm::BoutroomClick()
{
    SetNowAndPeriod();
}

void TMainForm::BclinClick()
{
    setTime(VisitTime::In, QString(), 0, QString(), 0);
    tab_.Einroom->setFocus();
}

void TMainForm::BcloutClick()
{
    setTime(VisitTime::Out, QString(), 0, QString(), 0);
    tab_.Eoutroom->setFocus();
}

bool TMainForm::takeShownTimes()
{
    for (VisitTime which : {VisitTime::In, VisitTime::Out}) {
        QLineEdit* edit = tab_.timeEdit(which);
        const QString text = tavor::EditText(edit);
        const int32_t minutes = which == VisitTime::In ? visit_.inMinutes : visit_.outMinutes;
        if (text.isEmpty()) {
            setTime(which, QString(), 0, QString(), 0);
        } else if (!TimeTextAgrees(text, minutes) && ZikokuInput(which, text) == -1) {
            plat::showMessage(which == VisitTime::In ? kInTimeFormatMessage : kOutTimeFormatMessage);
            edit->setFocus();
            return false;
        }
    }
    return true;
}

const VisitEntry& TMainForm::takeInput()
{
    tab_.readInput(visit_);
    return visit_;
}

// ---------------------------------------------------------------- the entry form

void TMainForm::followTheDate()
{
    const QDate day = plat::today();
    const Today& t = state_.today;
    if (day == QDate(t.year, t.month, t.day))
        return;
    if (MakeToday(day).schoolYear != t.schoolYear) {
        // Visits stay filed under the school year of the start until the
        // program is started again; the nurse is told once.
        if (!newYearTold_)
            plat::showMessage(kNewSchoolYearMessage);
        newYearTold_ = true;
        return;
    }
    SetToday();
}

void TMainForm::ResetEntryForm()
{
    state_.mode.entry = false;
    state_.mode.opened = false;
    pending_.reset();
    tab_.PrirekiPass->withdraw();
    for (QFrame* panel : {static_cast<QFrame*>(tab_.Psiteibi), static_cast<QFrame*>(tab_.PinputErr),
                          static_cast<QFrame*>(tab_.Pkakikake), static_cast<QFrame*>(tab_.PrirekiKensaku)})
        panel->hide();
    tab_.PinputErr->clear();
    followTheDate();
    registration_.startNew(state_.today.schoolYearText);

    visit_ = VisitEntry();
    visit_.memo = kNoFindings;
    visit_.tantousya = state_.loggedInUser;
    visit_.rirekiDate = state_.today.todayWeekText;
    visit_.rirekiCount = kNoVisitsCount;
    const int last = KeptLastRecordNumber(state_.today.schoolYearText, state_.lastRecord);
    if (tavor::ValidRecordNumber(last + 1))
        visit_.page = tavor::RecordNumberText(last + 1);
    // The times of now go in before the form shows the new visit, so that
    // fields showing the same time are not emptied and filled again.
    SetNowAndPeriod();
    tab_.show(visit_);
    applyMode();
    if (!tavor::ValidRecordNumber(last + 1))
        plat::showMessage(kRecordNumbersFull);
}

void TMainForm::ResetPlaceRadios()
{
    tab_.clearPlace();
}

int TMainForm::FindSeito(const QString& key, PupilKey kind)
{
    takeInput();
    const SeitoLookup r = carelog::FindSeito(key, kind, state_.today);
    const std::pair<QString*, const std::optional<QString>*> found[] = {
        {&visit_.grade, &r.grade}, {&visit_.cls, &r.cls}, {&visit_.seat, &r.seat},    {&visit_.name, &r.name},
        {&visit_.gcn, &r.gcn},     {&visit_.eid, &r.eid}, {&visit_.tannin, &r.tannin}};
    for (const auto& [field, value] : found) {
        if (*value)
            *field = **value;
    }
    tab_.show(visit_);
    return r.result;
}

QString TMainForm::BuildHokenRecord(int number, bool draft)
{
    return carelog::BuildHokenRecord(takeInput(), number, draft);
}

void TMainForm::RecordToForm(const QStringList& recordLines)
{
    takeInput();
    carelog::RecordToForm(recordLines, state_.zigen, state_.today.schoolYear, visit_);
    FillPupilPlace(visit_);
    tab_.show(visit_);
}

bool TMainForm::EidKeyPress(int /*key*/)
{
    const QString typed = tavor::EditText(tab_.Eid);
    if (typed.size() != 5 && typed.size() != 8)
        return false;
    if (!ValidPupilKey(typed)) {
        plat::showMessage(kBadPupilKeyMessage);
        tab_.Eid->selectAll();
        return false;
    }
    FindSeito(typed, typed.size() == 5 ? PupilKey::RosterKey : PupilKey::PupilId);
    visit_.memoId = visit_.eid;
    if (!state_.mode.designatedDay) {
        // The visit takes the day at which its pupil is accepted.
        followTheDate();
        SetNowAndPeriod();
        const Today& t = state_.today;
        visit_.memoDate = t.todayCode;
        visit_.memoDay = t.dayNumber;
        visit_.memoWeek = t.weekday;
        visit_.rirekiDate = t.todayWeekText;
    }
    visit_.rirekiCount = QString::number(visitCount(visit_.memoId));
    tab_.show(visit_);
    state_.mode.entry = true;
    applyMode();
    // A check panel on the form speaks of the pupil taken now.
    if (!tab_.PinputErr->isHidden())
        runCheck();
    return false;
}

void TMainForm::EidChange()
{
    // A visit names one pupil: the pupil shown goes as soon as the field no
    // longer holds the key by which it was taken.
    takeInput();
    if (PupilAgrees(visit_))
        return;
    ForgetPupil(visit_);
    tab_.show(visit_);
}

// ---------------------------------------------------------------- the check

int TMainForm::CheckEntry()
{
    const QStringList problems = EntryProblems(takeInput());
    tab_.PinputErr->showProblems(problems);
    return int(problems.size());
}

void TMainForm::showCheckPanel(int problems)
{
    tab_.PinputErr->showCount(problems);
    if (!tab_.PinputErr->isVisible()) {
        tab_.placeOver(tab_.PinputErr, tab_.Psyoti);
        tab_.PinputErr->show();
    }
    tab_.PinputErr->raise();
}

void TMainForm::checkPassed()
{
    tab_.BBok->setEnabled(true);
    tab_.BBcan->setEnabled(true);
    // The panel goes without moving the form: a focus in it passes first to
    // "登録", which is always in view; hidden while it held the focus, the
    // panel would have the form scrolled to the button that had it.
    if (tab_.PinputErr->isAncestorOf(focusWidget()))
        tab_.BBok->setFocus();
    tab_.PinputErr->hide();
    tab_.PinputErr->LerrCount->clear();
}

void TMainForm::runCheck()
{
    const int n = CheckEntry();
    if (n > 0)
        showCheckPanel(n);
    else
        checkPassed(); // a panel of an earlier check goes
}

void TMainForm::CBs01Click()
{
    if (!state_.mode.entry || state_.mode.history)
        return;
    runCheck();
}

void TMainForm::BsaikakuninClick()
{
    runCheck();
}

void TMainForm::BkakuteiClick()
{
    tab_.PinputErr->clear();
    checkPassed();
}

void TMainForm::BtyuusiClick()
{
    BBcanClick();
}

// ---------------------------------------------------------------- registration

void TMainForm::BBokClick(QObject* sender)
{
    const RegisterKind kind = sender == tab_.Bkakikake ? RegisterKind::Draft : RegisterKind::Finished;
    if (kind == RegisterKind::Draft && state_.mode.history) {
        plat::showMessage(kHistoryDraftRefused);
        return;
    }
    if (!PupilAgrees(takeInput())) {
        plat::showMessage(kPupilNotTakenMessage);
        tab_.Eid->setFocus();
        return;
    }
    if (!takeShownTimes())
        return;
    CBtanninExit();
    const VisitEntry& e = takeInput();
    // A visit that the nurse believes protected is never stored unprotected.
    if (e.secu && !ValidSecuPin(e.secuPin)) {
        plat::showMessage(kSecuPinMessage);
        tab_.MEsecu->setFocus();
        return;
    }
    // Nothing is stored that would read back changed.
    if (const QString problem = StorageProblem(e); !problem.isEmpty()) {
        plat::showMessage(problem);
        (problem == kBadInjuryTimeMessage ? tab_.EzikoZikoku : tab_.EzikoDay)->setFocus();
        return;
    }
    const QString proposed = e.page;
    const RegisterResult result = registration_.registerVisit(e, kind);
    showDrafts();
    if (result.outcome != RegisterOutcome::Done) {
        showRegisterOutcome(result);
        return;
    }
    const StoredRecord& record = *registration_.record();
    MendNews settled;
    if (result.historyMending)
        mend_.add(record.schoolYear, record.number, result.mendWait, result.lineAwaitsMend, plat::now());
    else if (result.relinked)
        settled = mend_.settle(record.schoolYear, *result.relinked);
    // Where the visit went is told without stopping the nurse; only what
    // the disk or the history lacks needs her to know at once.
    const QString stored = tavor::RecordNumberText(record.number);
    const bool draft = kind == RegisterKind::Draft;
    showRegistrationNote(result.numberTaken
                             ? (draft ? kDraftNumberTakenMessage : kNumberTakenMessage).arg(proposed, stored)
                             : (draft ? kDraftStoredMessage : kStoredMessage).arg(stored));
    returnToIdle();
    if (result.historyMending)
        plat::showMessage(MendWaitingMessage(stored, result.lineAwaitsMend, result.mendWait));
    else if (result.lineMissing)
        plat::showMessage(kLineMissingMessage.arg(stored));
    if (!result.unconfirmed.isEmpty())
        plat::showMessage(kUnconfirmedMessage.arg(stored));
    showMendNews(settled);
}

void TMainForm::showRegisterOutcome(const RegisterResult& result)
{
    switch (result.outcome) {
    case RegisterOutcome::Done:
        break;
    case RegisterOutcome::Busy:
        plat::showMessage(SharedBusyMessage(result.busyWait));
        break;
    case RegisterOutcome::NumbersFull:
        plat::showMessage(kRecordNumbersFull);
        break;
    case RegisterOutcome::Failed:
        plat::showMessage(result.message);
        break;
    case RegisterOutcome::FinishedElsewhere:
        plat::showMessage(kFinishedElsewhereMessage);
        break;
    }
}

void TMainForm::BBcanClick()
{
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
    tab_.Msyoken->setFocus();
}

void TMainForm::CBtanninExit()
{
    const QStringList fields = tavor::SplitCommaText(tab_.CBtannin->currentText());
    if (fields.size() != 3)
        return;
    tab_.CBtannin->setCurrentIndex(-1);
    tab_.CBtannin->setEditText(fields.at(0) + u',' + fields.at(1));
}

void TMainForm::SPsecuClick()
{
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
    tab_.EzikoZikoku->setText(tavor::TwoDigits(now.hour()) + u':' + tavor::TwoDigits(now.minute()));
}

// ---------------------------------------------------------------- the state table

void TMainForm::applyMode()
{
    const ModeControls c = ControlsFor(state_.mode, !state_.loggedInUser.isEmpty());
    tab_.showMode(c.label, state_.mode.history        ? kHistoryModeColour
                           : state_.mode.designatedDay ? kDesignatedDayModeColour
                                                       : kNormalModeColour);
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
    // The designated-date panel is for the idle form only.
    if (!c.siteibi)
        tab_.Psiteibi->hide();
    for (QAction* menu : {N5, N6, N7, N8->menuAction()})
        menu->setEnabled(c.menus);
    tab_.LrirekiKensaku->setEnabled(c.menus);
    if (c.searchPanel) {
        placeSearchPanel();
        tab_.PrirekiKensaku->show();
        if (tab_.PrirekiPass->isVisible())
            tab_.PrirekiPass->raise();
    } else {
        tab_.PrirekiKensaku->hide();
    }
}

void TMainForm::returnToIdle()
{
    ResetEntryForm();
    if (state_.mode.history) {
        tab_.PrirekiKensaku->focusHits();
    } else {
        state_.mode.designatedDay = false;
        applyMode();
        tab_.Eid->setFocus();
    }
    // The form is seen from its top again, wherever the nurse left it and
    // wherever the focus waits: in history mode the search panel, with the
    // date and the mode line above it.
    plat::scrollToTop(this);
}

// ---------------------------------------------------------------- opening a stored record

void TMainForm::beginOpen(const StoredRecord& record, const QStringList& recordLines)
{
    const int pin = RecordPin(recordLines);
    if (pin > 0) {
        pending_ = record;
        pendingLines_ = recordLines;
        tab_.PrirekiPass->ask(pin, tab_.page);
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
    visit_.rirekiCount = QString::number(visitCount(visit_.memoId));
    tab_.Lrirekicount->setText(visit_.rirekiCount);
    registration_.startOpened(record, state_.today.schoolYearText);
    state_.mode.entry = true;
    state_.mode.opened = true;
    applyMode();
    // The record is seen from the form's top, with its date and mode in
    // view; the focus waits in its first symptom, in view from there.
    plat::scrollToTop(this);
    tab_.CB[0]->setFocus();
}

void TMainForm::openPending()
{
    if (!pending_)
        return;
    const StoredRecord record = *pending_;
    const QStringList lines = pendingLines_;
    pending_.reset();
    openRecord(record, lines);
}

void TMainForm::LrirekiPassCanClick()
{
    pending_.reset();
}

// ---------------------------------------------------------------- drafts

void TMainForm::LBkakikakeClick(const QString& line)
{
    // The draft keeps its line in the list until it is registered: a draft
    // that cannot be opened, or is opened and then dropped, stays a draft.
    if (DraftLineFieldCount(line) < kDraftLineMinFields) {
        plat::showMessage(kBadDraftMessage);
        tab_.Pkakikake->hide();
        return;
    }
    const std::optional<DraftRef> ref = DraftRefOf(line);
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
    beginOpen(record, SplitRecordLines(*text));
}

// ---------------------------------------------------------------- the designated date

void TMainForm::BBsiteibiClick()
{
    if (tab_.Psiteibi->isVisible()) {
        tab_.Psiteibi->hide();
        return;
    }
    const Today& t = state_.today;
    tab_.placeOver(tab_.Psiteibi, tab_.Psyoken);
    tab_.Psiteibi->open(QDate(t.schoolYear, 4, 1), QDate(t.year, t.month, t.day));
}

void TMainForm::BstartSiteibiClick()
{
    // An entry in progress keeps its date.
    if (state_.mode.entry)
        return;
    const std::optional<DesignatedDay> day = ParseDesignatedDay(tab_.Psiteibi->typedDay(), state_.today);
    if (!day) {
        plat::showMessage(kBadDesignatedDayMessage);
        tab_.Psiteibi->focusDay();
        return;
    }
    takeInput();
    visit_.rirekiDate = day->weekText;
    visit_.memoDate = day->code;
    visit_.memoDay = day->dayNumber;
    visit_.memoWeek = day->weekday;
    tab_.show(visit_);
    // The nurse types the times of that day.
    for (VisitTime which : {VisitTime::In, VisitTime::Out})
        setTime(which, QString(), 0, QString(), 0);
    state_.mode.designatedDay = true;
    applyMode();
    tab_.Psiteibi->dayTaken();
    tab_.Pkakikake->hide();
    tab_.Eid->setFocus();
}

// ---------------------------------------------------------------- the history search

void TMainForm::placeSearchPanel()
{
    QWidget* page = tab_.page;
    const QPoint topLeft = tab_.Pid->mapTo(page, QPoint(0, 0));
    const int margin = topLeft.x();
    tab_.PrirekiKensaku->setGeometry(topLeft.x(), topLeft.y(), page->width() - topLeft.x() - margin,
                                     page->height() - topLeft.y() - margin);
    tab_.PrirekiKensaku->raise();
}

void TMainForm::LrirekiKensakuClick()
{
    tab_.Pkakikake->hide();
    tab_.Psiteibi->hide();
    tab_.PrirekiPass->withdraw();
    pending_.reset();
    tab_.PrirekiKensaku->showHits({});
    state_.mode.history = true;
    applyMode();
}

void TMainForm::BrirekiKenCanClick()
{
    state_.mode.history = false;
    returnToIdle();
}

void TMainForm::BkensakuRirekiClick()
{
    HistorySearchPanel* panel = tab_.PrirekiKensaku;
    panel->showHits({});
    const HistoryCriteria criteria = panel->criteria();
    if (criteria.useStart && !DateOfCode(criteria.startDate)) {
        plat::showMessage(kBadStartDateMessage);
        panel->focusStartDate();
        return;
    }
    if (criteria.useEnd && !DateOfCode(criteria.endDate)) {
        plat::showMessage(kBadEndDateMessage);
        panel->focusEndDate();
        return;
    }
    // The search sees the visits that the other terminals registered too.
    state_.history.refresh();
    panel->showHits(SearchPlainHistory(state_.history.plain(), criteria));
}

void TMainForm::LselAllClick()
{
    state_.history.refresh();
    tab_.PrirekiKensaku->showHits(state_.history.plain());
}

void TMainForm::LBrirekiHitDataClick(const QString& line)
{
    tab_.PrirekiPass->withdraw();
    // The visit's record lies in the folder of the loaded history's year.
    const QString numberText = tavor::SplitCommaText(line).value(0);
    const int number = tavor::DecimalValue(numberText);
    const QString& year = state_.today.schoolYearText;
    const bool usable = numberText == tavor::RecordNumberText(number) && tavor::ValidRecordNumber(number);
    const QString path = usable ? tavor::RecordPath(year, number) : QString();
    if (!usable || !plat::fileExists(path)) {
        plat::showMessage(kRecordMissingMessage);
        return;
    }
    const std::optional<QString> text = ReadRecordFile(path);
    if (!text) {
        plat::showMessage(kBrokenRecordMessage);
        return;
    }
    StoredRecord record;
    record.path = path;
    record.number = number;
    record.schoolYear = year;
    beginOpen(record, SplitRecordLines(*text));
}

} // namespace carelog
