/*
 * Main window for making one school year's class rosters. The header has a grade choice, a teacher
 * combo and the save buttons; the body has a left-hand place shared by the class grid and the
 * pupil-ID panels, a two-page strip of class blocks, and overlay panels for importing staff and
 * pupils. All roster data lives in store_: handlers pass user actions to it, then refresh the
 * blocks from store_.workspace(). Saves come back as a SaveResult, which saveWrote checks before
 * any success message is shown. Imports always go through the kari_ preview and LkariOKClick,
 * except the Arkivo folder scan, which calls importDone directly.
 */
#include "mainform.h"

#include "arkivo.h"
#include "classgrid.h"
#include "classgridpanel.h"
#include "panelparts.h"
#include "seitoidpanel.h"
#include "seitoimportpanel.h"
#include "teacherlist.h"

#include "common/launch.h"
#include "common/startup.h"
#include "common/formparts.h"
#include "common/linklabel.h"
#include "common/textrules.h"
#include "platform/app.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/process.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace rostermk {

namespace {

const QString kNoSettingsStartMessage =
    QStringLiteral("学校設定ファイルが見つかりません。学校設定メニューを起動します。");
const QString kNoSettingsMessage =
    QStringLiteral("学校設定ファイルが見つかりません！\nTavorの管理者に連絡をお願いします");
const QString kUnreadableFileMessage = QStringLiteral("指定したファイルを読み込むことができませんでした！");
const QString kChooseGradeMessage = QStringLiteral("最初に処理する学年を指定して下さい。");
const QString kSelectFileHint =
    QStringLiteral("クリックすると、ファイルオープンダイアログが表示されます。インポートで使用するファイルを指定して下さい。");
const QString kClassSavedMessage = QStringLiteral("保存しました。");
const QString kClassNotSavedMessage = QStringLiteral("保存できませんでした！");
const QString kIdListSavedMessage = QStringLiteral(
    "生徒ID順データファイルを更新しました。この作業ではクラス名簿ファイルは修正されません。別途、クラスデータの修正が必要です。");
const QString kLoadFailedMessage = QStringLiteral(
    "この学年のデータを読み込めなかったため、保存できません。ファイルを確かめてから、学年を選び直して下さい。");
const QString kNoArkivoDriveMessage = QStringLiteral(
    "Arkivo共有ドライブを指定して下さい。共有ドライブに、あらかじめネットワークドライブ名を割り当てておく必要があります。");
const QString kNoArkivoYearMessage = QStringLiteral("この年度の生徒情報が見つかりません！");
const QString kNoArkivoSchoolMessage = QStringLiteral("Arkivoの学校番号を指定して下さい。");
const QString kNoArkivoRecordsMessage = QStringLiteral("Arkivoの生徒データを読み込むことができませんでした！");
const QString kUnsavedQuestion =
    QStringLiteral("保存されていない生徒データがあります。保存せずに終了しますか?");
const QString kUnsavedTitle = QStringLiteral("終了の確認");

// Window geometry: the client area, the class panel's pages and blocks. The
// five blocks of a page stand close enough for the whole window, buttons,
// notes and blocks, to fit a screen 1280 pixels wide.
constexpr int kClientWidth = 1270;
// Client-area height without the menu bar; buildWindow adds the menu bar's height.
constexpr int kClientHeight = 632;
constexpr int kBodyHeight = 500;
constexpr int kLeftPanelWidth = 355;
// Page one of the class blocks starts just right of the left panels, which are kLeftPanelWidth
// wide.
constexpr int kPageOneLeft = 360;
// How far page two lies to the right of page one inside Pbase, and how far LrightClick moves Pbase
// left.
constexpr int kPageShift = 1020;
constexpr int kBlockWidth = 177;
// Horizontal distance from one block to the next; the 3-pixel gap over kBlockWidth separates
// neighbours.
constexpr int kBlockStep = 180;
constexpr int kClassListHeight = 160;
constexpr int kBlockHeight = 218;
constexpr int kBlockButtonWidth = 44;

// Pads to two digits: 7 gives "07", 12 gives "12".
QString twoDigitName(int k) { return (k < 10 ? QStringLiteral("0") : QString()) + QString::number(k); }
// Builds per-class object names such as "Bedit07" for class 7.
QByteArray controlName(const char* stem, int k) { return stem + twoDigitName(k).toLatin1(); }

// "１組" ... "２０組".
QString classCaption(int k)
{
    QString digits = QString::number(k);
    for (QChar& c : digits)
        c = QChar(c.unicode() - u'0' + 0xFF10);
    return digits + QStringLiteral("組");
}

} // namespace

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent)
{
    // The widgets must all exist before FormCreate fills labels and loads settings and teachers.
    buildWindow();
    plat::guarded([this] { FormCreate(); });
}

// ---------------------------------------------------------------- window

void TMainForm::buildWindow()
{
    QVBoxLayout* layout = tavor::SetUpMainWindow(this, kCaption);
    QFont font = this->font();
    font.setFamilies({QStringLiteral("ＭＳ ゴシック"), QStringLiteral("MS Gothic"),
                      QStringLiteral("Noto Sans Mono CJK JP"), QStringLiteral("Noto Sans CJK JP")});
    setFont(font);
    buildMenus();
    QWidget* central = centralWidget();
    layout->setContentsMargins(4, 2, 4, 0);
    layout->addWidget(buildHeader(central));
    auto* body = new QWidget(central);
    body->setFixedHeight(kBodyHeight);
    buildBody(body);
    layout->addWidget(body);
    layout->addStretch();

    // The height includes the menu bar, so the client area below it stays kClientHeight.
    resize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());
}

void TMainForm::buildMenus()
{
    QMenu* menu = menuBar()->addMenu(QStringLiteral("メニュー"));
    QAction* n2 = tavor::Named(menu->addAction(QStringLiteral("このメニューを終了する")), "N2");
    QAction* n6 = tavor::Named(menuBar()->addAction(QStringLiteral("先生一覧に職員データをインポート")), "N6");
    QAction* n5 = tavor::Named(menuBar()->addAction(QStringLiteral("クラスデータに生徒データをインポート")), "N5");
    QMenu* help = menuBar()->addMenu(QStringLiteral("ヘルプ"));
    QAction* n4 = tavor::Named(help->addAction(QStringLiteral("バージョン情報")), "N4");
    connect(n2, &QAction::triggered, this, plat::guardedSlot([this] { N2Click(); }));
    connect(n6, &QAction::triggered, this, plat::guardedSlot([this] { N6Click(); }));
    connect(n5, &QAction::triggered, this, plat::guardedSlot([this] { N5Click(); }));
    connect(n4, &QAction::triggered, this, plat::guardedSlot([this] { N4Click(); }));
}

QWidget* TMainForm::buildHeader(QWidget* parent)
{
    auto* header = new QWidget(parent);
    auto* rows = new QVBoxLayout(header);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(2);

    auto* top = new QHBoxLayout;
    // Each label keeps its placeholder caption until ReadSchoolSettings sets it from the school
    // settings.
    Lschool = tavor::Named(MakeLabel(QStringLiteral("学校名"), header, "QLabel { color: navy; font-weight: bold; }"),
                           "Lschool");
    Lgakki = tavor::Named(MakeLabel(QStringLiteral("学期構成"), header), "Lgakki");
    Lzigen = tavor::Named(MakeLabel(QStringLiteral("時限構成"), header), "Lzigen");
    Lbikou = tavor::Named(MakeLabel(QStringLiteral("備考"), header), "Lbikou");
    Lbikou->hide();
    Lsyspath = tavor::Named(MakeLabel(QString(), header), "Lsyspath");
    Lsyspath->hide();
    BBclose = tavor::Named(new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton),
                                           QStringLiteral("このメニューを閉じる"), header),
                           "BBclose");
    connect(BBclose, &QPushButton::clicked, this, plat::guardedSlot([this] { close(); }));
    top->addWidget(Lschool);
    top->addSpacing(24);
    top->addWidget(Lgakki);
    top->addSpacing(12);
    top->addWidget(Lzigen);
    top->addStretch();
    top->addWidget(BBclose);
    rows->addLayout(top);

    auto* second = new QHBoxLayout;
    Lnendo = tavor::Named(MakeLabel(QStringLiteral("----"), header, "QLabel { color: blue; font-weight: bold; }"),
                          "Lnendo");
    Lnendo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Lnendo->setMinimumWidth(48);
    // No grade is chosen at first (FormActivate sets the index to -1), so the user must pick one,
    // and the activated signal then runs CBgradeClick.
    CBgrade = tavor::Named(new QComboBox(header), "CBgrade",
                           QStringLiteral("インポートする生徒の学年を選択して下さい。選択後、表示される「年度入学生」の年度を確認して下さい。正しい年度が表示されない場合は、システムデータの異常が考えられます。既に登録された名簿があれば、読み込んで表示します。"));
    CBgrade->setMinimumWidth(90);
    CBsenseiList = tavor::Named(new QComboBox(header), "CBsenseiList",
                                QStringLiteral("先生一覧から担任をクリックして選択し、直後に書くクラスの担任欄をクリックすると、そのクラスに担任データが配置されます。"));
    CBsenseiList->setPlaceholderText(QStringLiteral("選んで下さい。"));
    CBsenseiList->setMinimumWidth(220);
    BsaveSensei = tavor::Named(new QPushButton(QStringLiteral("先生一覧を保存"), header), "BsaveSensei",
                               QStringLiteral("先生データのインポート後、左の先生一覧にデータがセットされたことを確認のうえ、このボタンをクリックして先生一覧を保存して下さい。"));
    BsaveAll = tavor::Named(new QPushButton(QStringLiteral("クラス名簿・生徒IDリストを保存"), header), "BsaveAll",
                            QStringLiteral("各クラスの生徒名簿が全て完了した段階で、このボタンをクリックすると、全生徒のクラス名簿ファイルが一括して保存されます。"));
    second->addWidget(Lnendo);
    second->addWidget(BoldLabel(QStringLiteral("年度のクラス名簿作成"), header));
    second->addSpacing(24);
    second->addWidget(MakeLabel(QStringLiteral("作成する学年："), header));
    second->addWidget(CBgrade);
    second->addSpacing(24);
    second->addWidget(MakeLabel(QStringLiteral("先生一覧："), header));
    second->addWidget(CBsenseiList);
    second->addWidget(BsaveSensei);
    second->addStretch();
    second->addWidget(BsaveAll);
    rows->addLayout(second);

    auto* third = new QHBoxLayout;
    Lgakunen = tavor::Named(MakeLabel(QStringLiteral("学年構成："), header), "Lgakunen");
    Lkurasu = tavor::Named(MakeLabel(QStringLiteral("クラス構成："), header), "Lkurasu");
    LnyuugakuNendo = tavor::Named(MakeLabel(QStringLiteral("年度入学生"), header, "QLabel { color: maroon; }"),
                                  "LnyuugakuNendo");
    LselectedTan = tavor::Named(MakeLabel(QString(), header, "QLabel { color: green; }"), "LselectedTan");
    LselectedTan->setMinimumWidth(200);
    BmakeTanList = tavor::Named(new QPushButton(QStringLiteral("担任一覧を作成"), header), "BmakeTanList",
                                QStringLiteral("各クラスの担任の設定が終わったら、このボタンをクリックして「学年担任一覧データファイル」を作成して下さい。"));
    third->addWidget(Lgakunen);
    third->addSpacing(12);
    third->addWidget(Lkurasu);
    third->addSpacing(24);
    third->addWidget(LnyuugakuNendo);
    third->addSpacing(24);
    third->addWidget(LselectedTan);
    third->addWidget(BmakeTanList);
    third->addStretch();
    third->addWidget(MakeLabel(QStringLiteral("※個別に保存する場合は、組番号橫の＜保存＞をクリックして下さい。"), header));
    rows->addLayout(third);

    // These three buttons stay disabled until a teacher import, an import of pupils, or a homeroom
    // choice makes them useful.
    BsaveSensei->setEnabled(false);
    BsaveAll->setEnabled(false);
    BmakeTanList->setEnabled(false);
    connect(CBgrade, &QComboBox::activated, this, plat::guardedSlot([this] { CBgradeClick(); }));
    connect(CBsenseiList, &QComboBox::activated, this, plat::guardedSlot([this] { CBsenseiListClick(); }));
    connect(BsaveSensei, &QPushButton::clicked, this, plat::guardedSlot([this] { BsaveSenseiClick(); }));
    connect(BsaveAll, &QPushButton::clicked, this, plat::guardedSlot([this] { BsaveAllClick(); }));
    connect(BmakeTanList, &QPushButton::clicked, this, plat::guardedSlot([this] { BmakeTanListClick(); }));
    return header;
}

void TMainForm::buildBody(QWidget* body)
{
    // The class grid panel and the pupil-ID list panel share the left-hand place.
    PclassID = new ClassGridPanel(body);
    // Both left panels take the same rectangle; only one is shown at a time (showGridPanel and
    // LhyouziIPClick switch them).
    PclassID->setGeometry(0, 0, kLeftPanelWidth, kBodyHeight);
    Pother = new SeitoIdPanel(store_.idList(), body);
    Pother->setGeometry(0, 0, kLeftPanelWidth, kBodyHeight);
    Pother->hide();
    connect(PclassID, &ClassGridPanel::saveClicked, this, plat::guardedSlot([this] { BsaveClick(); }));
    connect(PclassID, &ClassGridPanel::cancelClicked, this, plat::guardedSlot([this] { BcanClick(); }));
    connect(PclassID, &ClassGridPanel::idListClicked, this, plat::guardedSlot([this] { LhyouziIPClick(); }));
    // Any grid edit marks the grid unsaved until it is opened again, cancelled or saved, which is
    // what FormCloseQuery checks.
    connect(PclassID, &ClassGridPanel::edited, this, plat::guardedSlot([this] { gridUnsaved_ = true; }));
    connect(Pother, &SeitoIdPanel::gridClicked, this, plat::guardedSlot([this] { LclosePidClick(); }));
    connect(Pother, &SeitoIdPanel::saveClicked, this, plat::guardedSlot([this] { BsaveIdDataClick(); }));
    connect(Pother, &SeitoIdPanel::changed, this, plat::guardedSlot([this] { store_.idListEdited(); }));

    // Pbase is created after the two left panels, so it would cover them once it moves left onto
    // page two. Raising the left panels puts them back on top, and the overlay panels made
    // afterwards lie above all of them.
    buildClassPanel(body);
    PclassID->raise();
    Pother->raise();
    PsenseiMeibo = buildSenseiPanel(body);
    buildSeitoPanel(body);
    Pkari = buildPreviewPanel(body);
}

void TMainForm::buildClassPanel(QWidget* body)
{
    Pbase = tavor::Named(new QFrame(body), "Pbase");
    // Pbase is two pages wide, and only the part inside the body is visible.
    Pbase->setGeometry(kPageOneLeft, 0, 2 * kPageShift, kBodyHeight);
    for (int k = 1; k <= kMaxClasses; ++k)
        buildClassBlock(k);
    auto* right = tavor::Named(new tavor::LinkLabel(QStringLiteral("＞＞"), Pbase), "Lright",
                               QStringLiteral("表示されていないクラスを表示します。"));
    // Puts the ">>" link under the fifth block of page one's lower row: x = 5 + 4 × 180 + 177 − 30
    // = 872, y = 2 × 218 + 8 = 444.
    right->move(5 + 4 * kBlockStep + kBlockWidth - 30, 2 * kBlockHeight + 8);
    auto* left = tavor::Named(new tavor::LinkLabel(QStringLiteral("＜＜"), Pbase), "Lleft");
    // Puts "<<" under page two's first block, so it is visible only after LrightClick.
    left->move(kPageShift + 5, 2 * kBlockHeight + 8);
    connect(right, &tavor::LinkLabel::clicked, this, plat::guardedSlot([this] { LrightClick(); }));
    connect(left, &tavor::LinkLabel::clicked, this, plat::guardedSlot([this] { LleftClick(); }));
    // The blocks stay disabled until CBgradeClick has loaded a grade.
    Pbase->setEnabled(false);
}

void TMainForm::buildClassBlock(int k)
{
    // Ten classes per page, in two rows of five. Class 7 gives onPage 6: x = 5 + 1 × 180 = 185, y
    // = 4 + 218 = 222. Class 13 gives onPage 2 on page two: x = 1020 + 5 + 360 = 1385, y = 4.
    const int onPage = (k - 1) % 10;
    const int x = ((k - 1) / 10) * kPageShift + 5 + (onPage % 5) * kBlockStep;
    const int y = 4 + (onPage / 5) * kBlockHeight;
    ClassBlock& block = blocks_[k];
    block.frame = new QFrame(Pbase);
    block.frame->setGeometry(x, y, kBlockWidth, kBlockHeight - 2);
    auto* column = new QVBoxLayout(block.frame);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);

    auto* caption = new QHBoxLayout;
    // Only the first ten blocks get status hints.
    const bool hinted = k <= 10;
    auto* edit = NamedButton(QStringLiteral("編集"), block.frame, controlName("Bedit", k).constData(),
                             hinted ? QStringLiteral("このクラスの名簿を編集します。") : QString());
    auto* save = NamedButton(QStringLiteral("保存"), block.frame, controlName("Bsave", k).constData(),
                             hinted ? QStringLiteral("このクラスの名簿データを単独で保存します。") : QString());
    edit->setFixedWidth(kBlockButtonWidth);
    save->setFixedWidth(kBlockButtonWidth);
    caption->addWidget(BoldLabel(classCaption(k), block.frame));
    caption->addStretch();
    caption->addWidget(edit);
    caption->addWidget(save);
    column->addLayout(caption);

    // Starts with kTanninPlaceholder as its text.
    block.Etan = tavor::Named(new ClickEdit(kTanninPlaceholder, block.frame), controlName("Etan", k).constData());
    if (hinted)
        block.Etan->setStatusTip(
            QStringLiteral("担任の入力は、このテキストボックスをクリック後、先生一覧リストから先生名を選択して下さい。"));
    column->addWidget(block.Etan);
    block.LBclass = tavor::Named(new QListWidget(block.frame), controlName("LBclass", k).constData());
    block.LBclass->setFixedHeight(kClassListHeight);
    column->addWidget(block.LBclass);
    column->addStretch();
    connect(edit, &QPushButton::clicked, this, plat::guardedSlot([this, k] { BeditClick(k); }));
    connect(save, &QPushButton::clicked, this, plat::guardedSlot([this, k] { BsaveClassClick(k); }));
    connect(block.Etan, &ClickEdit::clicked, this, plat::guardedSlot([this, k] { EtanClick(k); }));
    // Typing in the box writes the teacher straight to store_; a click instead runs the
    // pick-from-list flow in EtanClick.
    connect(block.Etan, &QLineEdit::textEdited, this,
            plat::guardedSlot([this, k] { store_.setTannin(k, tavor::EditText(blocks_[k].Etan)); }));
}

void TMainForm::buildSeitoPanel(QWidget* body)
{
    PseitoMeibo = new SeitoImportPanel(body);
    connect(PseitoMeibo, &SeitoImportPanel::runClicked, this, plat::guardedSlot([this] { BinportSeitoClick(); }));
    connect(PseitoMeibo, &SeitoImportPanel::closeClicked, this, plat::guardedSlot([this] { LclosePseitoClick(); }));
    connect(PseitoMeibo, &SeitoImportPanel::arkivoScanClicked, this,
            plat::guardedSlot([this] { LinportFromArkClick(); }));
    connect(PseitoMeibo, &SeitoImportPanel::driveChosen, this, plat::guardedSlot([this] { DCBarkivoClick(); }));
    // The numbers are the same kind of position and width given to FitPanel for the other overlay
    // panels.
    FitPanel(PseitoMeibo, 10, 6, 600);
}

QFrame* TMainForm::buildSenseiPanel(QWidget* body)
{
    QFrame* panel = OverlayPanel(new QFrame(body), "PsenseiMeibo");
    auto* v = new QVBoxLayout(panel);
    v->addWidget(BoldLabel(QStringLiteral("先生一覧にインポートできるファイルの形式"), panel));
    AddFileFormat(v, panel, QStringLiteral("職員番号，職員名，，，"),
                  {QStringLiteral("１００１，青葉　太郎，，，"), QStringLiteral("１００２，青葉　花子，，，"),
                   QStringLiteral("１００３，青葉　次郎，，，")});
    v->addWidget(WrappedLabel(QStringLiteral("インポートに使用するのは、先頭から２項目だけです。３項目目以降にデータがあっても、無視します。"),
                         panel));
    v->addWidget(MakeLabel(QStringLiteral("職員番号は、必ず４桁にして下さい。"), panel, "QLabel { color: red; }"));
    v->addWidget(WrappedLabel(QStringLiteral("インポートするデータファイルは、実行前にExcel等で正しい形式に成形しておいて下さい。"),
                         panel, "QLabel { color: red; }"));
    auto* run = tavor::Named(new QPushButton(QStringLiteral("インポート実行"), panel), "BinportSensei",
                             kSelectFileHint);
    auto* close = tavor::Named(new tavor::LinkLabel(QStringLiteral("このパネルを閉じる"), panel), "LclosePsensei");
    auto* foot = new QHBoxLayout;
    foot->addWidget(run);
    foot->addStretch();
    foot->addWidget(close);
    v->addLayout(foot);
    connect(run, &QPushButton::clicked, this, plat::guardedSlot([this] { BinportSenseiClick(); }));
    connect(close, &tavor::LinkLabel::clicked, this, plat::guardedSlot([this] { LclosePsenseiClick(); }));
    FitPanel(panel, 10, 6, 560);
    return panel;
}

QFrame* TMainForm::buildPreviewPanel(QWidget* body)
{
    QFrame* panel = OverlayPanel(new QFrame(body), "Pkari");
    auto* v = new QVBoxLayout(panel);
    v->addWidget(BoldLabel(QStringLiteral("読み込んだデータを仮表示"), panel));
    LBkari = tavor::Named(new QListWidget(panel), "LBkari");
    LBkari->setFixedHeight(300);
    v->addWidget(LBkari);
    LsenseiExp = tavor::Named(
        WrappedLabel(QStringLiteral("職員番号が４桁以外の職員（管理ユーザー）情報はインポートされません。"), panel,
                "QLabel { color: red; }"),
        "LsenseiExp");
    v->addWidget(LsenseiExp);
    auto* answer = new QHBoxLayout;
    answer->addWidget(MakeLabel(QStringLiteral("このデータでよろしいか?"), panel));
    auto* ok = tavor::Named(new tavor::LinkLabel(QStringLiteral("作業継続"), panel), "LkariOK",
                            QStringLiteral("表示されたデータが、インポートするデータとして問題なければクリックして作業を進めます。"));
    auto* no = tavor::Named(new tavor::LinkLabel(QStringLiteral("作業中止"), panel), "LkariNO",
                            QStringLiteral("表示のデータでのインポートを中止します。"));
    answer->addStretch();
    answer->addWidget(ok);
    answer->addSpacing(16);
    answer->addWidget(no);
    v->addLayout(answer);
    Lkarifnm = tavor::Named(WrappedLabel(QString(), panel), "Lkarifnm");
    v->addWidget(Lkarifnm);
    connect(ok, &tavor::LinkLabel::clicked, this, plat::guardedSlot([this] { LkariOKClick(); }));
    connect(no, &tavor::LinkLabel::clicked, this, plat::guardedSlot([this] { LkariNOClick(); }));
    connect(LBkari, &QListWidget::itemClicked, this, plat::guardedSlot([this] { LBkariClick(); }));
    // Positioned to the right of the import panels, so the file description and the preview can be
    // seen side by side.
    FitPanel(panel, 630, 6, 520);
    return panel;
}

// ---------------------------------------------------------------- start-up

void TMainForm::FormCreate()
{
    // A missing or wrong launch code puts the form in standalone mode, which is passed to
    // LoadOrStartWriter.
    standalone_ = !tavor::LaunchCodeOk(tavor::kRostermkCode);
    // Keeps the start-up folder, which chooseFile restores after each file dialog.
    Lsyspath->setText(plat::currentFolder());
    SetSchoolYear();
    // The loader reports success when ReadSchoolSettings does not return -1; the two messages are
    // for the case where the settings cannot be found.
    tavor::LoadOrStartWriter([this] { return ReadSchoolSettings() != -1; },
                             {tavor::kCampuscfg, standalone_, kNoSettingsStartMessage, kNoSettingsMessage}, this);
    // The teacher combo is filled only when loadTeachers returns 0.
    if (store_.loadTeachers() == 0)
        showTeacherCombo();
}

void TMainForm::SetSchoolYear()
{
    schoolYear_ = tavor::SchoolYearOf(plat::today());
    yearText_ = QString::number(schoolYear_);
    // admissionYears_ is indexed by grade in CBgradeClick.
    admissionYears_ = tavor::AdmissionYearsOf(schoolYear_);
    Lnendo->setText(yearText_);
}

int TMainForm::ReadSchoolSettings()
{
    if (tavor::ReadSchoolSettings(settings_) == -1)
        return -1;
    const std::pair<const std::optional<QString>&, QLabel*> captions[] = {
        {settings_.school, Lschool}, {settings_.gakunen, Lgakunen}, {settings_.kurasu, Lkurasu},
        {settings_.gakki, Lgakki},   {settings_.zigen, Lzigen},     {settings_.bikou, Lbikou},
    };
    for (const auto& [caption, target] : captions) {
        // Only settings that are present replace a caption; the others keep what buildHeader gave
        // them.
        if (caption)
            target->setText(*caption);
    }
    return 0;
}

// The scope of a grade load: the school-year text and the class count from the settings.
RosterScope TMainForm::scope() const { return RosterScope{yearText_, settings_.classCount}; }

void TMainForm::FormActivate()
{
    // The grade list is built once, on the first activation after the settings are read, with one
    // entry per grade up to settings_.gradeCount; later activations leave the user's choice alone.
    if (CBgrade->count() == 0) {
        for (int n = 1; n <= settings_.gradeCount; ++n)
            CBgrade->addItem(QString::number(n) + QStringLiteral("学年"));
        CBgrade->setCurrentIndex(-1);
    }
    // The column titles are set again on every activation.
    PclassID->setTitles();
}

void TMainForm::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // Runs only when the window has just become the active one, not when it loses focus.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

// A window that is shown without ever being activated (no window manager)
// still gets its grade choice.
void TMainForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    FormActivate();
}

bool TMainForm::unsavedPupils() const { return store_.unsaved() || gridUnsaved_; }

bool TMainForm::FormCloseQuery()
{
    if (!unsavedPupils())
        return true;
    // With nothing unsaved, the window closes without asking.
    return plat::askYesNo(kUnsavedQuestion, kUnsavedTitle);
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    bool mayClose = true;
    // mayClose starts as true and is set from FormCloseQuery's answer.
    plat::guarded([&] { mayClose = FormCloseQuery(); });
    if (mayClose)
        event->accept();
    else
        event->ignore();
}

void TMainForm::N2Click() { close(); }

void TMainForm::N4Click() { plat::showMessage(kVersionMessage); }

void TMainForm::N5Click()
{
    PseitoMeibo->show();
    PseitoMeibo->raise();
    // Keeps the preview panel above the panel that has just been raised, so an open preview stays
    // visible.
    Pkari->raise();
}

void TMainForm::N6Click()
{
    PsenseiMeibo->show();
    PsenseiMeibo->raise();
    Pkari->raise();
}

// ---------------------------------------------------------------- preview and teacher list

QString TMainForm::chooseFile()
{
    const QString path = plat::openFileName(this, QString(), QString());
    // Restores the start-up folder recorded in Lsyspath, whatever folder the dialog left as
    // current.
    plat::setCurrentFolder(Lsyspath->text());
    return path;
}

bool TMainForm::loadPreview(const QString& path)
{
    if (!plat::fileExists(path)) {
        plat::showMessage(kUnreadableFileMessage);
        return false;
    }
    tavor::LineList lines;
    tavor::loadLineFile(path, lines);
    // The preview holds the whole loaded file; LkariOKClick later imports kari_.lines.
    kari_ = lines;
    Lkarifnm->setText(plat::windowsPath(path));
    return true;
}

void TMainForm::showPreview(ImportMode mode)
{
    importMode_ = mode;
    ShowLines(LBkari, kari_.lines);
    // The note about staff numbers is shown only for a staff preview.
    LsenseiExp->setVisible(mode == kStaffImport);
    Pkari->show();
    Pkari->raise();
}

void TMainForm::BinportSenseiClick()
{
    const QString path = chooseFile();
    if (path.isEmpty())
        return;
    plat::guarded([&] {
        if (loadPreview(path))
            showPreview(kStaffImport);
    });
}

void TMainForm::hideImportPanels()
{
    Pkari->hide();
    PseitoMeibo->hide();
    PsenseiMeibo->hide();
}

void TMainForm::endImport()
{
    importMode_ = kNoImport;
    Lkarifnm->clear();
}

void TMainForm::LkariOKClick()
{
    // All import panels close whatever the mode; endImport then resets the mode, so a second OK
    // does nothing.
    hideImportPanels();
    if (importMode_ == kStaffImport) {
        store_.importTeachers(kari_.lines);
        showTeacherCombo();
        // Saving the teacher list becomes possible once an import has produced lines.
        if (!store_.teachers().lines.isEmpty())
            BsaveSensei->setEnabled(true);
    } else if (importMode_ == kPupilImport) {
        // The import fills a copy of the workspace, and importDone then hands it to store_.
        RosterWorkspace imported = store_.workspace();
        ImportSeitoCsv(kari_.lines, PupilImport{imported.grade, nyuugakuNendo_, PseitoMeibo->csvLayout()}, imported);
        importDone(imported);
    }
    endImport();
}

void TMainForm::LkariNOClick()
{
    hideImportPanels();
    // Only a cancelled staff import gets a message.
    if (importMode_ == kStaffImport)
        plat::showMessage(QStringLiteral("作業を中止しました。"));
    endImport();
}

void TMainForm::LBkariClick()
{
    // Clicking anywhere in the list shows the first loaded line.
    if (!kari_.lines.isEmpty())
        plat::showMessage(kari_.lines.constFirst());
}

void TMainForm::showTeacherCombo() { ShowLines(CBsenseiList, store_.teachers().lines); }

void TMainForm::BsaveSenseiClick()
{
    SaveResult result;
    // The message is shown only when the save ran and saveWrote accepted the result; a Missing
    // outcome gives the failure message.
    if (!plat::guarded([&] { result = store_.saveTeachers(); }) || !saveWrote(result))
        return;
    showTeacherCombo();
    plat::showMessage(result.outcome == SaveOutcome::Saved ? QStringLiteral("先生一覧データを更新しました。")
                                                          : QStringLiteral("先生一覧データの更新に失敗しました！"));
}

void TMainForm::LclosePsenseiClick() { PsenseiMeibo->hide(); }

// ---------------------------------------------------------------- pupil imports

bool TMainForm::gradeChosen()
{
    // Grade 0 means no grade has been chosen yet.
    if (store_.workspace().grade != 0)
        return true;
    plat::showMessage(kChooseGradeMessage);
    return false;
}

void TMainForm::importDone(const RosterWorkspace& imported)
{
    // After an import: store_ takes the workspace, every block and the ID list are refreshed, and
    // bulk saving may become possible.
    store_.takeImport(imported);
    pupilsImported_ = true;
    showClassLists();
    Pother->showList();
    enableBulkSave();
}

// Bulk save needs an import in this session and a store whose grade data was read.
void TMainForm::enableBulkSave() { BsaveAll->setEnabled(pupilsImported_ && !store_.unread()); }

void TMainForm::BinportSeitoClick()
{
    if (!gradeChosen())
        return;
    // Set by DCBarkivoClick once an Arkivo drive is chosen; the import button then reads from
    // Arkivo instead of asking for a file.
    if (importSourceFlag_) {
        readArkivoIntoPreview();
        return;
    }
    const QString path = chooseFile();
    if (path.isEmpty())
        return;
    plat::guarded([&] {
        if (loadPreview(path))
            showPreview(kPupilImport);
    });
}

void TMainForm::readArkivoIntoPreview()
{
    if (PseitoMeibo->schoolNumber().isEmpty()) {
        plat::showMessage(kNoArkivoSchoolMessage);
        return;
    }
    QProgressDialog progress(QStringLiteral("Arkivoの生徒データを読み込んでいます..."), QStringLiteral("中止"),
                             kArkivoFirstSerial - 1, kArkivoLastSerial, this);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    const std::optional<QStringList> lines =
        ReadArkivoRecords(nyuugakuNendo_, PseitoMeibo->arkivoDrive(), PseitoMeibo->schoolNumber(), [&](int serial) {
            // The callback advances the bar and tells the reader to stop once the user presses
            // cancel.
            progress.setValue(serial - 1);
            return !progress.wasCanceled();
        });
    progress.setValue(kArkivoLastSerial);
    // No result means nothing new is previewed; kari_ and the preview list are left as they were.
    if (!lines)
        return;
    kari_.lines = *lines;
    Lkarifnm->clear();
    // An empty result clears the preview list and shows a message instead of opening the preview.
    if (kari_.lines.isEmpty()) {
        LBkari->clear();
        plat::showMessage(kNoArkivoRecordsMessage);
        return;
    }
    showPreview(kPupilImport);
}

void TMainForm::LclosePseitoClick() { PseitoMeibo->hide(); }

void TMainForm::DCBarkivoClick()
{
    PseitoMeibo->takeChosenDrive();
    // The chosen drive decides the source of BinportSeitoClick.
    importSourceFlag_ = PseitoMeibo->arkivoDriveChosen();
}

void TMainForm::LinportFromArkClick()
{
    if (!gradeChosen())
        return;
    if (!PseitoMeibo->arkivoDriveChosen()) {
        plat::showMessage(kNoArkivoDriveMessage);
        return;
    }
    RosterWorkspace scanned = store_.workspace();
    // Scans into a copy of the workspace; a non-zero return leaves store_ unchanged and shows the
    // year-not-found message.
    if (ImportFromArkivoFolder(PseitoMeibo->arkivoDrive(), nyuugakuNendo_, scanned.grade, scanned) != 0) {
        plat::showMessage(kNoArkivoYearMessage);
        return;
    }
    importDone(scanned);
}

// ---------------------------------------------------------------- grade, pages, bulk save

void TMainForm::CBgradeClick()
{
    // currentIndex is -1 when nothing is chosen, so grade becomes 0 and the handler returns.
    const int grade = CBgrade->currentIndex() + 1;
    if (grade < 1 || grade > tavor::kMaxGrades)
        return;
    // The admission year is looked up by grade; at() checks the index.
    nyuugakuNendo_ = admissionYears_.at(grade);
    LnyuugakuNendo->setText(QString::number(nyuugakuNendo_) + QStringLiteral("年度入学生"));
    // The grid shows a class of the grade that was chosen before: close it.
    BcanClick();
    // The grade is loaded only after the grid is closed, then bulk save, the blocks and Pbase are
    // updated from what was loaded.
    plat::guarded([&] { store_.chooseGrade(grade, scope()); });
    enableBulkSave();
    showWorkspace();
    Pbase->setEnabled(true);
}

// Shows page two by moving Pbase left by one page.
void TMainForm::LrightClick() { Pbase->move(kPageOneLeft - kPageShift, Pbase->y()); }

void TMainForm::LleftClick() { Pbase->move(kPageOneLeft, Pbase->y()); }

// Returns true only for Saved and Missing; the caller then shows a success or a failure message.
// The three other outcomes show their own message and stop the caller.
bool TMainForm::saveWrote(const SaveResult& result)
{
    switch (result.outcome) {
    case SaveOutcome::NoGrade:
        plat::showMessage(kChooseGradeMessage);
        return false;
    case SaveOutcome::Unread:
        plat::showMessage(kLoadFailedMessage);
        return false;
    case SaveOutcome::Refused:
        plat::showMessage(result.refusal);
        return false;
    case SaveOutcome::Saved:
    case SaveOutcome::Missing:
        break;
    }
    return true;
}

void TMainForm::BsaveAllClick()
{
    SaveResult result;
    if (!plat::guarded([&] { result = store_.saveAll(); }) || !saveWrote(result))
        return;
    showWorkspace();
    plat::showMessage(QStringLiteral("クラス名簿を作成しました。"));
}

void TMainForm::showTannin()
{
    // Blocks are indexed by class number from 1, as are the workspace's tannin and classes.
    for (int k = 1; k <= kMaxClasses; ++k)
        blocks_[k].Etan->setText(store_.workspace().tannin[k]);
}

void TMainForm::showClassLists()
{
    for (int k = 1; k <= kMaxClasses; ++k)
        ShowLines(blocks_[k].LBclass, store_.workspace().classes[k]);
}

void TMainForm::showWorkspace()
{
    showTannin();
    showClassLists();
    Pother->showList();
}

// ---------------------------------------------------------------- homeroom teachers

void TMainForm::setTannin(int classNo, const QString& text)
{
    store_.setTannin(classNo, text);
    blocks_[classNo].Etan->setText(text);
}

void TMainForm::CBsenseiListClick()
{
    // When a box is waiting (EtanClick ran first), the chosen teacher goes to it; otherwise the
    // choice is held in LselectedTan for the next box clicked. Either way the waiting class is
    // reset to 0.
    const QString text = WholeLine(CBsenseiList->currentData());
    LselectedTan->clear();
    if (waitingClass_ >= 1 && waitingClass_ <= kMaxClasses) {
        setTannin(waitingClass_, text);
        BmakeTanList->setEnabled(true);
    } else {
        LselectedTan->setText(text);
    }
    waitingClass_ = 0;
}

void TMainForm::EtanClick(int classNo)
{
    // Clicking a box always writes the held choice to that class. If nothing was held, this
    // empties the class's teacher and leaves the box waiting for the combo. If a choice was held,
    // the choice is used and nothing is left waiting.
    const QString waiting = LselectedTan->text();
    setTannin(classNo, waiting);
    waitingClass_ = classNo;
    if (!waiting.isEmpty()) {
        LselectedTan->clear();
        waitingClass_ = 0;
        BmakeTanList->setEnabled(true);
    }
}

void TMainForm::BmakeTanListClick()
{
    SaveResult result;
    // showTannin runs even when the save does not.
    const bool ran = plat::guarded([&] { result = store_.saveHomeroomList(); });
    showTannin(); // the placeholders are gone, saved or not
    if (!ran || !saveWrote(result))
        return;
    plat::showMessage(result.outcome == SaveOutcome::Saved ? QStringLiteral("年度担任一覧データを更新しました。")
                                                          : QStringLiteral("年度担任一覧データの更新に失敗しました！"));
}

// ---------------------------------------------------------------- class grid

void TMainForm::showGridPanel()
{
    Pother->hide();
    PclassID->show();
}

void TMainForm::BeditClick(int classNo)
{
    showGridPanel();
    // classes.at() checks classNo; the grid starts clean, so gridUnsaved_ is reset.
    PclassID->openClass(classNo, GridRowsOfClass(store_.workspace().classes.at(classNo)));
    gridUnsaved_ = false;
}

void TMainForm::BcanClick()
{
    PclassID->closeClass();
    gridUnsaved_ = false;
}

void TMainForm::BsaveClick()
{
    const int k = PclassID->classNo();
    // With no class open there is nothing to save, so the grid is just closed.
    if (k == 0) {
        BcanClick();
        return;
    }
    SaveResult result;
    // store_ checks the rows; a refusal comes back through saveWrote and leaves the grid open.
    if (!plat::guarded([&] { result = store_.saveGrid(k, PclassID->rows()); }) || !saveWrote(result))
        return;
    showTannin();
    showClassLists();
    // Closing after a save also clears gridUnsaved_.
    BcanClick();
    plat::showMessage(result.outcome == SaveOutcome::Saved ? kClassSavedMessage : kClassNotSavedMessage);
}

void TMainForm::BsaveClassClick(int classNo)
{
    SaveResult result;
    // Saves the class from store_'s workspace, not from the grid.
    if (!plat::guarded([&] { result = store_.saveClass(classNo); }) || !saveWrote(result))
        return;
    showTannin();
    showClassLists();
    plat::showMessage(result.outcome == SaveOutcome::Saved ? kClassSavedMessage : kClassNotSavedMessage);
}

// ---------------------------------------------------------------- pupil-ID list

void TMainForm::LhyouziIPClick()
{
    // Only the left-hand place is switched; the grid's contents and gridUnsaved_ are left as they
    // are.
    PclassID->hide();
    Pother->show();
}

void TMainForm::LclosePidClick() { showGridPanel(); }

void TMainForm::BsaveIdDataClick()
{
    SaveResult result;
    if (!plat::guarded([&] { result = store_.saveIdList(); }) || !saveWrote(result))
        return;
    Pother->showList();
    // afterSave is called only after showList has refreshed the list.
    Pother->afterSave();
    plat::showMessage(kIdListSavedMessage);
}

} // namespace rostermk
