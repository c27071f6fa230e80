#include "mainform.h"

#include "common/launch.h"
#include "common/startup.h"
#include "common/datatree.h"
#include "envdialog.h"
#include "formkit.h"
#include "kitirandialog.h"
#include "messages.h"
#include "record.h"
#include "rireki.h"
#include "users.h"
#include "visitinput.h"

#include "common/textrules.h"
#include "platform/app.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "platform/process.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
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
    buildWindow();
    runClock();
    // A start-up that fails on a file error ends the program: going on without
    // the users, the homeroom teachers or the history would later rewrite the
    // history file from an empty list.
    if (!plat::guarded([this] { FormCreate(); }))
        plat::requestEnd();
    envDialog_ = new TEnvDialog(state_.zigen, Lzigenkousei->text(), this);
    kitiranDialog_ = new TKitiranDialog(this);
}

TMainForm::~TMainForm() = default;

// ---------------------------------------------------------------- window

void TMainForm::buildWindow()
{
    setWindowTitle(kCaption);
    buildMenus();
    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* layout = new QVBoxLayout(central);

    PCbase = Named(new QTabWidget(central), "PCbase");
    auto* kiroku = new QWidget(PCbase);
    kiroku->setObjectName(QStringLiteral("TSriyou"));
    tab_.build(kiroku);
    rireki_.build(kiroku);
    PCbase->addTab(kiroku, QStringLiteral("保健室利用記録"));
    // Tabs without function, kept hidden.
    const int kensin = PCbase->addTab(new QWidget(PCbase), QStringLiteral("健康診断"));
    const int bikou = PCbase->addTab(new QWidget(PCbase), QStringLiteral("備考"));
    PCbase->setTabVisible(kensin, false);
    PCbase->setTabVisible(bikou, false);
    PCbase->setEnabled(false);
    layout->addWidget(PCbase, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    BBclose = Named(new QPushButton(QStringLiteral("作業終了"), central), "BBclose");
    BBclose->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    BBclose->setAutoDefault(false);
    connect(BBclose, &QPushButton::clicked, this, guardedSlot([this] { close(); }));
    bottom->addWidget(BBclose);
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

    Tsystimer = new QTimer(this);
    Tsystimer->setObjectName(QStringLiteral("Tsystimer"));
    Tsystimer->setInterval(kTimerInterval);
    connect(Tsystimer, &QTimer::timeout, this, guardedSlot([this] { TsystimerTimer(); }));

    // Handlers of the clock and the visit times.
    onKeyPress(tab_.Einroom, [this](int key) { return EinroomKeyPress(key); });
    onKeyPress(tab_.Eoutroom, [this](int key) { return EoutroomKeyPress(key); });
    connect(tab_.Binroom, &QPushButton::clicked, this, guardedSlot([this] { BinroomClick(); }));
    connect(tab_.Boutroom, &QPushButton::clicked, this, guardedSlot([this] { BoutroomClick(); }));
    connect(tab_.Bclin, &QPushButton::clicked, this, guardedSlot([this] { BclinClick(); }));
    connect(tab_.Bclout, &QPushButton::clicked, this, guardedSlot([this] { BcloutClick(); }));
    connect(tab_.LclosePkakikake, &LinkLabel::clicked, this, guardedSlot([this] { LclosePkakikakeClick(); }));
    connectEntry();
    connectModes();
    connectRireki();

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
    auto* heading = new QLabel(QStringLiteral("利用者の認証"), panel);
    QFont headingFont = heading->font();
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.4);
    headingFont.setBold(true);
    heading->setFont(headingFont);
    grid->addWidget(heading, 0, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("ユーザー名とパスワードを入力してエンターキーを押して下さい。"), panel),
                    1, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("ユーザー名："), panel), 2, 0, Qt::AlignRight);
    Eusername = Named(new QLineEdit(panel), "Eusername");
    Eusername->setAttribute(Qt::WA_InputMethodEnabled, false);
    grid->addWidget(Eusername, 2, 1);
    grid->addWidget(redLabel(QStringLiteral("エンター"), panel), 2, 2);
    grid->addWidget(new QLabel(QStringLiteral("パスワード："), panel), 3, 0, Qt::AlignRight);
    Epassword = Named(new QLineEdit(panel), "Epassword");
    Epassword->setAttribute(Qt::WA_InputMethodEnabled, false);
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
    QWidget* area = centralWidget();
    Pninsyou->adjustSize();
    Pninsyou->move((area->width() - Pninsyou->width()) / 2, (area->height() - Pninsyou->height()) / 3);
    Pninsyou->raise();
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
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    placeLoginPanel();
    Eusername->setFocus();
    plat::guarded([this] { FormActivate(); });
}

// ---------------------------------------------------------------- start-up

void TMainForm::FormCreate()
{
    state_.standalone = !tavor::LaunchCodeOk(tavor::kCarelogCode);
    N8->menuAction()->setVisible(state_.standalone);

    state_.startFolder = plat::currentFolder();
    state_.uncFlag = state_.startFolder.startsWith(QStringLiteral("\\\\"));
    Lsyspath->setText(state_.startFolder);

    SetToday();
    readSchoolSettingsAtStart();
    LoadHokenUsers(state_.users);
    loadTanninAtStart();
    LoadRireki(state_.today.schoolYearText, state_.history);
    if (LoadKakikake(state_.drafts) >= 0)
        showDrafts();
}

void TMainForm::readSchoolSettingsAtStart()
{
    tavor::LoadOrStartWriter([this] { return tavor::ReadSchoolSettings(state_.settings) != -1; },
                             {tavor::kCampuscfg, state_.standalone, kSettingsMissingStandalone, kSettingsMissing},
                             this);
    showSchoolSettings();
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

void TMainForm::FormActivate()
{
    ResetEntryForm();
}

void TMainForm::TsystimerTimer()
{
    SetNowAndPeriod();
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
    const LoginCheck check = CheckLogin(state_.users.lines, Eusername->text(), Epassword->text());
    if (!check.message.isEmpty())
        plat::showMessage(check.message);
    if (check.result == 1) {
        state_.loggedInUser = Eusername->text();
        tab_.Ltantousya->setText(state_.loggedInUser);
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
    envDialog_->exec();
    FormActivate();
}

void TMainForm::N6Click()
{
    kitiranDialog_->exec();
    FormActivate();
}

void TMainForm::N7Click()
{
    if (tab_.Pkakikake->isVisible()) {
        tab_.Pkakikake->hide();
        return;
    }
    // The list as it stands now, with the drafts of the other terminals.
    if (LoadKakikake(state_.drafts) >= 0)
        showDrafts();
    tab_.placeOver(tab_.Pkakikake, tab_.Pkiroku);
    tab_.Pkakikake->show();
}

void TMainForm::LclosePkakikakeClick()
{
    tab_.Pkakikake->hide();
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
    tab_.LBkakikake->clear();
    tab_.LBkakikake->addItems(state_.drafts.lines);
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
    tab_.LrirekiDate->setText(t.todayWeekText);
    setTag(tab_.LrirekiDate, t.dayNumber);
}

void TMainForm::setTimeIn(const QString& text, int32_t minutes, const QString& period, int32_t index)
{
    tab_.Einroom->setText(text);
    setTag(tab_.Einroom, minutes);
    tab_.Lingen->setText(period);
    setTag(tab_.Lingen, index);
}

void TMainForm::setTimeOut(const QString& text, int32_t minutes, const QString& period, int32_t index)
{
    tab_.Eoutroom->setText(text);
    setTag(tab_.Eoutroom, minutes);
    tab_.Loutgen->setText(period);
    setTag(tab_.Loutgen, index);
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
        setTimeIn(time, m, name, index);
    setTimeOut(time, m, name, index);
}

int TMainForm::ZikokuInput(int mode, const QString& text)
{
    const std::optional<TypedTime> typed = ParseVisitTime(text);
    if (!typed)
        return -1;
    const int32_t index = PeriodIndex(state_.zigen, typed->minutes, 50);
    const QString name = PeriodName(state_.zigen, index);
    if (mode == 0)
        setTimeIn(typed->text, typed->minutes, name, index);
    else
        setTimeOut(typed->text, typed->minutes, name, index);
    return 0;
}

bool TMainForm::timeEditKeyPress(int mode, int key)
{
    if (key != kEnterKey)
        return false;
    const QLineEdit* edit = mode == 0 ? tab_.Einroom : tab_.Eoutroom;
    if (ZikokuInput(mode, edit->text()) == -1)
        plat::showMessage(kTimeFormatMessage);
    return true;
}

void TMainForm::timeEditLeft(int mode)
{
    const QLineEdit* edit = mode == 0 ? tab_.Einroom : tab_.Eoutroom;
    if (!edit->text().isEmpty() && !TimeTextAgrees(edit->text(), tag(edit)) && ParseVisitTime(edit->text()))
        ZikokuInput(mode, edit->text());
}

bool TMainForm::EinroomKeyPress(int key)
{
    return timeEditKeyPress(0, key);
}

bool TMainForm::EoutroomKeyPress(int key)
{
    return timeEditKeyPress(1, key);
}

void TMainForm::BinroomClick()
{
    SetNowAndPeriod();
    setTimeIn(tab_.Eoutroom->text(), tag(tab_.Eoutroom), tab_.Lgen->text(), tag(tab_.Lgen));
}

void TMainForm::BoutroomClick()
{
    SetNowAndPeriod();
}

void TMainForm::resetTime(QLineEdit* edit, QLabel* period)
{
    edit->setText(QString());
    setTag(edit, 0);
    period->setText(QString());
    setTag(period, 0);
    edit->setFocus();
}

void TMainForm::BclinClick()
{
    resetTime(tab_.Einroom, tab_.Lingen);
}

void TMainForm::BcloutClick()
{
    resetTime(tab_.Eoutroom, tab_.Loutgen);
}

} // namespace carelog
