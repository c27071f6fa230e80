#include "mainform.h"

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
#include <QHeaderView>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QTableWidget>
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

// Window geometry: the client area, the class panel's pages and blocks.
constexpr int kClientWidth = 1369;
constexpr int kClientHeight = 632;
constexpr int kBodyHeight = 500;
constexpr int kLeftPanelWidth = 355;
constexpr int kPageOneLeft = 360;
constexpr int kPageShift = 1020;
constexpr int kBlockWidth = 177;
constexpr int kBlockStep = 200;
constexpr int kClassListHeight = 160;
constexpr int kBlockHeight = 218;

QString twoDigitName(int k) { return (k < 10 ? QStringLiteral("0") : QString()) + QString::number(k); }

// "１組" ... "２０組".
QString classCaption(int k)
{
    QString digits = QString::number(k);
    for (QChar& c : digits)
        c = QChar(c.unicode() - u'0' + 0xFF10);
    return digits + QStringLiteral("組");
}

QLabel* label(const QString& text, QWidget* parent, const char* style = nullptr)
{
    auto* l = new QLabel(text, parent);
    if (style)
        l->setStyleSheet(QLatin1String(style));
    return l;
}

QLabel* wrapped(const QString& text, QWidget* parent, const char* style = nullptr)
{
    QLabel* l = label(text, parent, style);
    l->setWordWrap(true);
    return l;
}

QLabel* boldLabel(const QString& text, QWidget* parent)
{
    return label(text, parent, "QLabel { font-weight: bold; }");
}

// "データ形式：" with the layout of a file, and "データ例：" with its example lines.
void addFileFormat(QVBoxLayout* v, QWidget* panel, const QString& format, const QStringList& examples)
{
    v->addWidget(label(QStringLiteral("データ形式：　") + format, panel));
    v->addWidget(label(QStringLiteral("データ例：　") + examples.join(QStringLiteral("\n　　　　　　")), panel));
}

QFrame* overlayPanel(const char* name, QWidget* parent)
{
    auto* panel = tavor::Named(new QFrame(parent), name);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    panel->setAutoFillBackground(true);
    panel->hide();
    return panel;
}

// Sets a panel built with a layout to its width and the height it needs.
void fitPanel(QFrame* panel, int x, int y, int width)
{
    panel->setFixedWidth(width);
    panel->adjustSize();
    panel->move(x, y);
}

} // namespace

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent)
{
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

    resize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = geometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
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
    Lschool = tavor::Named(label(QStringLiteral("学校名"), header, "QLabel { color: navy; font-weight: bold; }"),
                           "Lschool");
    Lgakki = tavor::Named(label(QStringLiteral("学期構成"), header), "Lgakki");
    Lzigen = tavor::Named(label(QStringLiteral("時限構成"), header), "Lzigen");
    Lbikou = tavor::Named(label(QStringLiteral("備考"), header), "Lbikou");
    Lbikou->hide();
    Lsyspath = tavor::Named(label(QString(), header), "Lsyspath");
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
    Lnendo = tavor::Named(label(QStringLiteral("----"), header, "QLabel { color: blue; font-weight: bold; }"),
                          "Lnendo");
    Lnendo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Lnendo->setMinimumWidth(48);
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
    second->addWidget(boldLabel(QStringLiteral("年度のクラス名簿作成"), header));
    second->addSpacing(24);
    second->addWidget(label(QStringLiteral("作成する学年："), header));
    second->addWidget(CBgrade);
    second->addSpacing(24);
    second->addWidget(label(QStringLiteral("先生一覧："), header));
    second->addWidget(CBsenseiList);
    second->addWidget(BsaveSensei);
    second->addStretch();
    second->addWidget(BsaveAll);
    rows->addLayout(second);

    auto* third = new QHBoxLayout;
    Lgakunen = tavor::Named(label(QStringLiteral("学年構成："), header), "Lgakunen");
    Lkurasu = tavor::Named(label(QStringLiteral("クラス構成："), header), "Lkurasu");
    LnyuugakuNendo = tavor::Named(label(QStringLiteral("年度入学生"), header, "QLabel { color: maroon; }"),
                                  "LnyuugakuNendo");
    LselectedTan = tavor::Named(label(QString(), header, "QLabel { color: green; }"), "LselectedTan");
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
    third->addWidget(label(QStringLiteral("※個別に保存する場合は、組番号橫の＜保存＞をクリックして下さい。"), header));
    rows->addLayout(third);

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
    // The class grid panel on the left; its editing belongs to the grid editor.
    PclassID = tavor::Named(new QFrame(body), "PclassID");
    PclassID->setFrameShape(QFrame::StyledPanel);
    PclassID->setAutoFillBackground(true);
    PclassID->setGeometry(0, 0, kLeftPanelWidth, kBodyHeight);
    SGclass = tavor::Named(new QTableWidget(99, 10, PclassID), "SGclass");
    SGclass->verticalHeader()->hide();
    SGclass->verticalHeader()->setDefaultSectionSize(18);
    const int widths[] = {30, 30, 30, 30, 95, 92, 30, 30, 30, 30};
    for (int column = 0; column < 10; ++column)
        SGclass->setColumnWidth(column, widths[column]);
    auto* gridLayout = new QVBoxLayout(PclassID);
    gridLayout->addWidget(SGclass);

    buildClassPanel(body);
    PclassID->raise();
    PsenseiMeibo = buildSenseiPanel(body);
    PseitoMeibo = buildSeitoPanel(body);
    Pkari = buildPreviewPanel(body);
}

void TMainForm::buildClassPanel(QWidget* body)
{
    Pbase = tavor::Named(new QFrame(body), "Pbase");
    Pbase->setGeometry(kPageOneLeft, 0, 2 * kPageShift, kBodyHeight);
    for (int k = 1; k <= kMaxClasses; ++k) {
        const int onPage = (k - 1) % 10;
        const int x = ((k - 1) / 10) * kPageShift + 5 + (onPage % 5) * kBlockStep;
        const int y = 4 + (onPage / 5) * kBlockHeight;
        ClassBlock& block = blocks_[k];
        block.frame = new QFrame(Pbase);
        block.frame->setGeometry(x, y, kBlockWidth, kBlockHeight - 6);
        auto* column = new QVBoxLayout(block.frame);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(2);
        auto* caption = new QHBoxLayout; // the class's own edit and save buttons go here
        caption->addWidget(boldLabel(classCaption(k), block.frame));
        caption->addStretch();
        column->addLayout(caption);
        const QByteArray etan = "Etan" + twoDigitName(k).toLatin1();
        block.Etan = tavor::Named(new ClickEdit(kTanninPlaceholder, block.frame), etan.constData());
        if (k <= 10)
            block.Etan->setStatusTip(
                QStringLiteral("担任の入力は、このテキストボックスをクリック後、先生一覧リストから先生名を選択して下さい。"));
        column->addWidget(block.Etan);
        const QByteArray lbclass = "LBclass" + twoDigitName(k).toLatin1();
        block.LBclass = tavor::Named(new QListWidget(block.frame), lbclass.constData());
        block.LBclass->setFixedHeight(kClassListHeight);
        column->addWidget(block.LBclass);
        column->addStretch();
        connect(block.Etan, &ClickEdit::clicked, this, plat::guardedSlot([this, k] { EtanClick(k); }));
        connect(block.Etan, &QLineEdit::textEdited, this,
                plat::guardedSlot([this, k] { workspace_.tannin[k] = blocks_[k].Etan->text(); }));
    }
    auto* right = tavor::Named(new tavor::LinkLabel(QStringLiteral("＞＞"), Pbase), "Lright",
                               QStringLiteral("表示されていないクラスを表示します。"));
    right->move(5 + 4 * kBlockStep + kBlockWidth - 30, 2 * kBlockHeight + 8);
    auto* left = tavor::Named(new tavor::LinkLabel(QStringLiteral("＜＜"), Pbase), "Lleft");
    left->move(kPageShift + 5, 2 * kBlockHeight + 8);
    connect(right, &tavor::LinkLabel::clicked, this, plat::guardedSlot([this] { LrightClick(); }));
    connect(left, &tavor::LinkLabel::clicked, this, plat::guardedSlot([this] { LleftClick(); }));
    Pbase->setEnabled(false);
}

QFrame* TMainForm::buildSenseiPanel(QWidget* body)
{
    QFrame* panel = overlayPanel("PsenseiMeibo", body);
    auto* v = new QVBoxLayout(panel);
    v->addWidget(boldLabel(QStringLiteral("先生一覧にインポートできるファイルの形式"), panel));
    addFileFormat(v, panel, QStringLiteral("職員番号，職員名，，，"),
                  {QStringLiteral("１００１，青葉　太郎，，，"), QStringLiteral("１００２，青葉　花子，，，"),
                   QStringLiteral("１００３，青葉　次郎，，，")});
    v->addWidget(wrapped(QStringLiteral("インポートに使用するのは、先頭から２項目だけです。３項目目以降にデータがあっても、無視します。"),
                         panel));
    v->addWidget(label(QStringLiteral("職員番号は、必ず４桁にして下さい。"), panel, "QLabel { color: red; }"));
    v->addWidget(wrapped(QStringLiteral("インポートするデータファイルは、実行前にExcel等で正しい形式に成形しておいて下さい。"),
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
    fitPanel(panel, 10, 6, 560);
    return panel;
}

QFrame* TMainForm::buildSeitoPanel(QWidget* body)
{
    QFrame* panel = overlayPanel("PseitoMeibo", body);
    auto* v = new QVBoxLayout(panel);
    v->setSpacing(3);
    v->addWidget(boldLabel(QStringLiteral("クラス名簿にインポートできるファイルの形式"), panel));
    addFileFormat(v, panel, QStringLiteral("生徒ID，年，組，席，生徒氏名，，"),
                  {QStringLiteral("20190001，1，1，1，青葉　太郎"), QStringLiteral("20190002，1，1，2，青葉　花子"),
                   QStringLiteral("20190003，1，1，3，青葉　次郎")});
    RBidari = tavor::Named(new QRadioButton(QStringLiteral("IDありでインポート"), panel), "RBidari",
                           QStringLiteral("インポートするデータに生徒ID番号を含めます。通常この形式でインポートするのは、既に生徒個人のID番号が確定している在校生の「学年進行」の時です。"));
    RBidari->setChecked(true);
    v->addWidget(RBidari);
    v->addWidget(label(QStringLiteral("生徒ID＝西暦４桁＋４桁番号"), panel));
    v->addWidget(wrapped(QStringLiteral("インポートに使用するのは、先頭から５項目だけです。６項目目以降にデータがあっても、無視します。"),
                         panel));
    v->addWidget(wrapped(QStringLiteral("生徒IDをインポート時に自動発番する場合は、先頭の生徒IDデータは不要です。その場合のデータ形式は次のようになります。（5項目目以降のデータは無視します。）"),
                         panel));
    v->addWidget(label(QStringLiteral("生徒IDは、先頭データからの連番になります。"), panel));
    addFileFormat(v, panel, QStringLiteral("年，組，席，生徒氏名，，"),
                  {QStringLiteral("1，1，1，青葉　太郎"), QStringLiteral("1，1，2，青葉　花子"),
                   QStringLiteral("1，1，3，青葉　次郎")});
    RBidnasi = tavor::Named(new QRadioButton(QStringLiteral("IDなしでインポート"), panel), "RBidnasi",
                            QStringLiteral("インポートするデータに、生徒ID番号を含めません。この形式でインポートするのは、生徒を新規登録（通常は1年生）時、データ順にID番号を自動発行して登録する場合です。在学生でも、新たにID番号を自動発行する場合は、この形式でインポートして下さい。"));
    v->addWidget(RBidnasi);
    auto* run = tavor::Named(new QPushButton(QStringLiteral("インポート実行"), panel), "BinportSeito",
                             kSelectFileHint);
    auto* runRow = new QHBoxLayout;
    runRow->addWidget(run);
    runRow->addWidget(wrapped(QStringLiteral("インポートするデータファイルは、実行前にExcel等で正しい形式に成形しておいて下さい。（CSV形式）"),
                              panel),
                      1);
    v->addLayout(runRow);
    auto* close = tavor::Named(new tavor::LinkLabel(QStringLiteral("このパネルを閉じる"), panel), "LclosePseito");
    v->addWidget(close, 0, Qt::AlignRight);
    connect(run, &QPushButton::clicked, this, plat::guardedSlot([this] { BinportSeitoClick(); }));
    connect(close, &tavor::LinkLabel::clicked, this, plat::guardedSlot([this] { LclosePseitoClick(); }));
    fitPanel(panel, 10, 6, 600);
    return panel;
}

QFrame* TMainForm::buildPreviewPanel(QWidget* body)
{
    QFrame* panel = overlayPanel("Pkari", body);
    auto* v = new QVBoxLayout(panel);
    v->addWidget(boldLabel(QStringLiteral("読み込んだデータを仮表示"), panel));
    LBkari = tavor::Named(new QListWidget(panel), "LBkari");
    LBkari->setFixedHeight(300);
    v->addWidget(LBkari);
    LsenseiExp = tavor::Named(
        wrapped(QStringLiteral("職員番号が４桁以外の職員（管理ユーザー）情報はインポートされません。"), panel,
                "QLabel { color: red; }"),
        "LsenseiExp");
    v->addWidget(LsenseiExp);
    auto* answer = new QHBoxLayout;
    answer->addWidget(label(QStringLiteral("このデータでよろしいか?"), panel));
    auto* ok = tavor::Named(new tavor::LinkLabel(QStringLiteral("作業継続"), panel), "LkariOK",
                            QStringLiteral("表示されたデータが、インポートするデータとして問題なければクリックして作業を進めます。"));
    auto* no = tavor::Named(new tavor::LinkLabel(QStringLiteral("作業中止"), panel), "LkariNO",
                            QStringLiteral("表示のデータでのインポートを中止します。"));
    answer->addStretch();
    answer->addWidget(ok);
    answer->addSpacing(16);
    answer->addWidget(no);
    v->addLayout(answer);
    Lkarifnm = tavor::Named(wrapped(QString(), panel), "Lkarifnm");
    v->addWidget(Lkarifnm);
    connect(ok, &tavor::LinkLabel::clicked, this, plat::guardedSlot([this] { LkariOKClick(); }));
    connect(no, &tavor::LinkLabel::clicked, this, plat::guardedSlot([this] { LkariNOClick(); }));
    connect(LBkari, &QListWidget::itemClicked, this, plat::guardedSlot([this] { LBkariClick(); }));
    fitPanel(panel, 630, 6, 520);
    return panel;
}

// ---------------------------------------------------------------- start-up

void TMainForm::FormCreate()
{
    standalone_ = !tavor::LaunchCodeOk(tavor::kRostermkCode);
    Lsyspath->setText(plat::currentFolder());
    SetSchoolYear();
    tavor::LoadOrStartWriter([this] { return ReadSchoolSettings() != -1; },
                             {tavor::kCampuscfg, standalone_, kNoSettingsStartMessage, kNoSettingsMessage}, this);
    if (LoadSenseiList(senseiList_) == 0)
        showTeacherCombo();
}

void TMainForm::SetSchoolYear()
{
    schoolYear_ = tavor::SchoolYearOf(plat::today());
    yearText_ = QString::number(schoolYear_);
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
        if (caption)
            target->setText(*caption);
    }
    return 0;
}

RosterScope TMainForm::scope() const { return RosterScope{yearText_, settings_.classCount}; }

void TMainForm::FormActivate()
{
    if (CBgrade->count() == 0) {
        for (int n = 1; n <= settings_.gradeCount; ++n)
            CBgrade->addItem(QString::number(n) + QStringLiteral("学年"));
        CBgrade->setCurrentIndex(-1);
    }
    SGclass->setHorizontalHeaderLabels({QStringLiteral("番号"), QStringLiteral("年"), QStringLiteral("組"),
                                        QStringLiteral("席"), QStringLiteral("氏名"), QStringLiteral("生徒ID"),
                                        QString(), QString(), QString(), QString()});
}

void TMainForm::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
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

bool TMainForm::FormCloseQuery() { return true; }

void TMainForm::closeEvent(QCloseEvent* event)
{
    if (FormCloseQuery())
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
    kari_ = lines;
    Lkarifnm->setText(path);
    LBkari->clear();
    LBkari->addItems(kari_.lines);
    return true;
}

void TMainForm::BinportSenseiClick()
{
    const QString path = chooseFile();
    if (path.isEmpty())
        return;
    plat::guarded([&] {
        if (!loadPreview(path))
            return;
        importMode_ = kStaffImport;
        LsenseiExp->show();
        Pkari->show();
        Pkari->raise();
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
    hideImportPanels();
    if (importMode_ == kStaffImport) {
        senseiList_.lines = BuildSenseiList(kari_.lines);
        showTeacherCombo();
        if (!senseiList_.lines.isEmpty())
            BsaveSensei->setEnabled(true);
    } else if (importMode_ == kPupilImport) {
        const PupilImport import{workspace_.grade, nyuugakuNendo_,
                                 RBidari->isChecked() ? CsvLayout::WithIds : CsvLayout::WithoutIds};
        ImportSeitoCsv(kari_.lines, import, workspace_);
        showClassLists();
        BsaveAll->setEnabled(true);
    }
    endImport();
}

void TMainForm::LkariNOClick()
{
    hideImportPanels();
    if (importMode_ == kStaffImport)
        plat::showMessage(QStringLiteral("作業を中止しました。"));
    endImport();
}

void TMainForm::LBkariClick()
{
    if (!kari_.lines.isEmpty())
        plat::showMessage(kari_.lines.constFirst());
}

void TMainForm::showTeacherCombo()
{
    CBsenseiList->clear();
    CBsenseiList->addItems(senseiList_.lines);
    CBsenseiList->setCurrentIndex(-1);
}

void TMainForm::BsaveSenseiClick()
{
    bool exists = false;
    if (!plat::guarded([&] { exists = SaveSenseiList(senseiList_); }))
        return;
    plat::showMessage(exists ? QStringLiteral("先生一覧データを更新しました。")
                             : QStringLiteral("先生一覧データの更新に失敗しました！"));
}

void TMainForm::LclosePsenseiClick() { PsenseiMeibo->hide(); }

// ---------------------------------------------------------------- pupil import

bool TMainForm::gradeChosen()
{
    if (workspace_.grade != 0)
        return true;
    plat::showMessage(kChooseGradeMessage);
    return false;
}

void TMainForm::BinportSeitoClick()
{
    if (!gradeChosen())
        return;
    const QString path = chooseFile();
    if (path.isEmpty())
        return;
    plat::guarded([&] {
        if (!loadPreview(path))
            return;
        importMode_ = kPupilImport;
        LsenseiExp->hide();
        Pkari->show();
        Pkari->raise();
    });
}

void TMainForm::LclosePseitoClick() { PseitoMeibo->hide(); }

// ---------------------------------------------------------------- grade, pages, bulk save

void TMainForm::CBgradeClick()
{
    const int grade = CBgrade->currentIndex() + 1;
    if (grade < 1 || grade > tavor::kMaxGrades)
        return;
    workspace_.grade = grade;
    nyuugakuNendo_ = admissionYears_.at(grade);
    LnyuugakuNendo->setText(QString::number(nyuugakuNendo_) + QStringLiteral("年度入学生"));
    plat::guarded([&] {
        LoadTanList(workspace_, scope(), grade);
        LoadClassFiles(workspace_, scope(), grade);
        LoadSeitoIdList(workspace_, scope(), grade);
    });
    showTannin();
    showClassLists();
    Pbase->setEnabled(true);
}

void TMainForm::LrightClick() { Pbase->move(kPageOneLeft - kPageShift, Pbase->y()); }

void TMainForm::LleftClick() { Pbase->move(kPageOneLeft, Pbase->y()); }

void TMainForm::BsaveAllClick()
{
    if (!gradeChosen())
        return;
    const bool saved = plat::guarded([&] {
        SaveSeitoIdList(workspace_, scope(), workspace_.grade);
        SaveClassFiles(workspace_, scope(), workspace_.grade);
    });
    if (saved)
        plat::showMessage(QStringLiteral("クラス名簿を作成しました。"));
}

void TMainForm::showTannin()
{
    for (int k = 1; k <= kMaxClasses; ++k)
        blocks_[k].Etan->setText(workspace_.tannin[k]);
}

void TMainForm::showClassLists()
{
    for (int k = 1; k <= kMaxClasses; ++k) {
        blocks_[k].LBclass->clear();
        blocks_[k].LBclass->addItems(workspace_.classes[k]);
    }
}

// ---------------------------------------------------------------- homeroom teachers

void TMainForm::setTannin(int classNo, const QString& text)
{
    workspace_.tannin[classNo] = text;
    blocks_[classNo].Etan->setText(text);
}

void TMainForm::CBsenseiListClick()
{
    const QString text = CBsenseiList->currentText();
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
    if (!gradeChosen())
        return;
    ClearTanninPlaceholders(workspace_);
    showTannin();
    bool exists = false;
    if (!plat::guarded([&] { exists = WriteHomeroomList(workspace_, scope()); }))
        return;
    plat::showMessage(exists ? QStringLiteral("年度担任一覧データを更新しました。")
                             : QStringLiteral("年度担任一覧データの更新に失敗しました！"));
}

} // namespace rostermk
