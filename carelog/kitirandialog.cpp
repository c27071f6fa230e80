/*
 * Shows one month's visit records of a school year as a table whose rows are marked for printing,
 * with a PIN panel to unlock protected rows. The year and month boxes drive BuildMonthList, which
 * rebuilds list_ through the shared cache_ and reloads the model. Table clicks mark rows or open
 * the PIN panel. The menus write list_ either to a chosen CSV file or to the print hand-over file,
 * after which a print workbook is opened. They also start the history rebuild, emitting
 * rirekiRebuilt when it is done.
 */
#include "kitirandialog.h"

#include "formkit.h"
#include "hokenexport.h"
#include "kitiranmodel.h"
#include "historyrebuild.h"

#include "common/datatree.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/shell.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressDialog>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace carelog {

namespace {

const QString kCaption = QStringLiteral("Tavor・保健記録・記録一覧");
const QString kNothingMessage = QStringLiteral("出力するデータがありません！");
const QString kWrongPin = QStringLiteral("パスワードが違います！");
const QString kListWorkbook = QStringLiteral("TVQfphokenkiroku.xls");
const QString kSheetWorkbook = QStringLiteral("tvqfphokenkiroku.xls");
// One width per list column in pixels, set once; the header stays interactive so the nurse can
// widen them.
constexpr int kColumnWidths[kListColumns] = {64, 64, 48, 64, 112, 137, 64, 64, 196, 139, 181, 64, 64, 64, 64};

QAction* namedAction(QMenu* menu, const char* name, const QString& caption)
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(QLatin1String(name));
    return action;
}

QMenu* namedMenu(QMenuBar* bar, const char* name, const QString& caption)
{
    QMenu* menu = bar->addMenu(caption);
    menu->setObjectName(QLatin1String(name));
    menu->menuAction()->setObjectName(QLatin1String(name));
    return menu;
}

} // namespace

TKitiranDialog::TKitiranDialog(const CarelogState& state, QWidget* parent) : QDialog(parent), state_(state)
{
    setObjectName(QStringLiteral("TKitiranDialog"));
    setWindowTitle(kCaption);
    buildWindow();
    resize(1201, 636);
    // FormCreate runs after buildWindow because it fills the combo boxes built there, and it is
    // wrapped in plat::guarded as the slots are.
    plat::guarded([this] { FormCreate(); });
}

// ---------------------------------------------------------------- window

QMenuBar* TKitiranDialog::buildMenus()
{
    auto* bar = new QMenuBar(this);
    QMenu* n1 = namedMenu(bar, "N1", QStringLiteral("メニュー"));
    connect(namedAction(n1, "N3", QStringLiteral("閉じる")), &QAction::triggered, this, guardedSlot([this] { N3Click(); }));

    QAction* n2 = bar->addAction(QStringLiteral("履歴データ再構成"));
    n2->setObjectName(QStringLiteral("N2"));
    connect(n2, &QAction::triggered, this, guardedSlot([this] { N2Click(); }));

    QMenu* n4 = namedMenu(bar, "N4", QStringLiteral("一覧出力"));
    connect(namedAction(n4, "N6", QStringLiteral("一覧ファイル出力")), &QAction::triggered, this,
            guardedSlot([this] { N6Click(); }));
    n4->addSeparator();
    // Both list print entries share N5Click and differ only in the preview flag; N8 and N15 open
    // the same printer setup.
    connect(namedAction(n4, "N5", QStringLiteral("一覧印刷（プレビューなし）")), &QAction::triggered, this,
            guardedSlot([this] { N5Click(false); }));
    connect(namedAction(n4, "N7", QStringLiteral("一覧印刷（プレビューあり）")), &QAction::triggered, this,
            guardedSlot([this] { N5Click(true); }));
    n4->addSeparator();
    connect(namedAction(n4, "N8", QStringLiteral("プリンターの設定")), &QAction::triggered, this,
            guardedSlot([this] { N8Click(); }));

    QMenu* n11 = namedMenu(bar, "N11", QStringLiteral("個票印刷"));
    connect(namedAction(n11, "N12", QStringLiteral("選択したデータの個票を印刷（プレビューなし）")), &QAction::triggered,
            this, guardedSlot([this] { N12Click(false); }));
    connect(namedAction(n11, "N13", QStringLiteral("選択したデータの個票を印刷（プレビューあり）")), &QAction::triggered,
            this, guardedSlot([this] { N12Click(true); }));
    n11->addSeparator();
    connect(namedAction(n11, "N15", QStringLiteral("プリンターの設定")), &QAction::triggered, this,
            guardedSlot([this] { N8Click(); }));
    return bar;
}

QFrame* TKitiranDialog::buildPinPanel()
{
    auto* panel = Named(new QFrame(this), "Pisecu");
    panel->setFrameShape(QFrame::Box);
    panel->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(panel);
    layout->addWidget(new QLabel(QStringLiteral("この記録のパスワードを入力して下さい。"), panel));
    auto* row = new QHBoxLayout;
    Eipass = Named(new QLineEdit(panel), "Eipass");
    Eipass->setEchoMode(QLineEdit::Password);
    Eipass->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhHiddenText);
    row->addWidget(Eipass);
    row->addWidget(redLabel(QStringLiteral("エンター"), panel));
    auto* close = Named(new LinkLabel(QStringLiteral("中　止"), panel), "LcloseIpanel");
    row->addWidget(close);
    layout->addLayout(row);
    onKeyPress(Eipass, [this](int key) { return EipassKeyPress(key); });
    connect(close, &LinkLabel::clicked, this, guardedSlot([this] { LcloseIpanelClick(); }));
    panel->adjustSize();
    // The panel is built hidden and kept out of the layout, so placePinPanel positions it by hand
    // over the table.
    panel->hide();
    return panel;
}

void TKitiranDialog::buildWindow()
{
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(buildMenus());
    layout->addWidget(redNote(
        QStringLiteral("パスワードがセットされているデータは暗証番号（４桁の数字）で解除して下さい。"), this));

    auto* choice = new QHBoxLayout;
    CBnendo = Named(new QComboBox(this), "CBnendo");
    // A typed year or month only chooses what the list shows: Return adds no item.
    CBnendo->setEditable(true);
    CBnendo->setInsertPolicy(QComboBox::NoInsert);
    CBmonth = Named(new QComboBox(this), "CBmonth");
    CBmonth->setEditable(true);
    CBmonth->setInsertPolicy(QComboBox::NoInsert);
    // Months in school-year order, April first.
    CBmonth->addItems({QStringLiteral("4月"), QStringLiteral("5月"), QStringLiteral("6月"), QStringLiteral("7月"),
                       QStringLiteral("8月"), QStringLiteral("9月"), QStringLiteral("10月"), QStringLiteral("11月"),
                       QStringLiteral("12月"), QStringLiteral("1月"), QStringLiteral("2月"), QStringLiteral("3月")});
    choice->addWidget(CBnendo);
    choice->addWidget(new QLabel(QStringLiteral("年度"), this));
    choice->addWidget(CBmonth);
    choice->addWidget(new QLabel(QStringLiteral("月の保健室利用記録の一覧"), this));
    choice->addStretch();
    auto* selAll = Named(new LinkLabel(QStringLiteral("全て選択"), this), "LselAll");
    auto* delAll = Named(new LinkLabel(QStringLiteral("全て解除"), this), "LdelAll");
    choice->addWidget(selAll);
    choice->addWidget(delAll);
    choice->addWidget(new QLabel(QStringLiteral("「秘密」のデータを選択する場合は、秘密を解除して下さい。"), this));
    layout->addLayout(choice);
    connect(selAll, &LinkLabel::clicked, this, guardedSlot([this] { LselAllClick(); }));
    connect(delAll, &LinkLabel::clicked, this, guardedSlot([this] { LdelAllClick(); }));
    connect(CBnendo, &QComboBox::editTextChanged, this, guardedSlot([this] { CBnendoChange(); }));
    connect(CBmonth, &QComboBox::editTextChanged, this, guardedSlot([this] { CBmonthChange(); }));

    SGlist = Named(new QTableView(this), "SGlist");
    model_ = new KitiranModel(list_, this);
    SGlist->setModel(model_);
    SGlist->setShowGrid(true);
    SGlist->setSelectionMode(QAbstractItemView::ContiguousSelection);
    SGlist->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SGlist->setWordWrap(false);
    SGlist->verticalHeader()->hide();
    // Rows are one text line plus 6 pixels high, as word wrap is off.
    SGlist->verticalHeader()->setDefaultSectionSize(SGlist->fontMetrics().height() + 6);
    SGlist->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    for (int c = 0; c < kListColumns; ++c)
        SGlist->setColumnWidth(c, kColumnWidths[c]);
    connect(SGlist, &QTableView::clicked, this,
            [this](const QModelIndex& index) { plat::guarded([this, index] { SGlistClick(index.row() + 1); }); });
    layout->addWidget(SGlist, 1);

    auto* bottom = new QLabel(QStringLiteral("この画面で、記録を修正することはできません。"
                                             "表示がセルに収まっていない場合は、項目セルの境界線をドラッグしてセルを広げて下さい。"),
                              this);
    bottom->setWordWrap(true);
    layout->addWidget(bottom);
    Pisecu = buildPinPanel();
}

void TKitiranDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The list is rebuilt on every showing, so records changed since the last one appear; the
    // cache rereads only changed files.
    plat::guarded([this] { FormActivate(); });
}

void TKitiranDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    placePinPanel();
}

void TKitiranDialog::placePinPanel()
{
    // Centred across and a third of the way down: a 300 pixel wide panel in a 1201 wide dialog
    // lands at x 450.
    Pisecu->move((width() - Pisecu->width()) / 2, (height() - Pisecu->height()) / 3);
}

void TKitiranDialog::hidePinPanel()
{
    Pisecu->hide();
    // pinRow_ 0 means no row waits for its PIN, as list rows start at 1.
    pinRow_ = 0;
}

// ---------------------------------------------------------------- list

void TKitiranDialog::FormCreate()
{
    // Signals are blocked while the boxes are filled, so setting their texts does not build the
    // list before the first showing; FormActivate does that.
    const QSignalBlocker blockYear(CBnendo);
    const QSignalBlocker blockMonth(CBmonth);
    QStringList years;
    // The years offered are the admission years of grades 1 to 14, sorted as text, which orders
    // four-digit years numerically.
    for (int grade = 1; grade <= 14; ++grade)
        years << QString::number(state_.today.admissionYears[grade]);
    std::sort(years.begin(), years.end());
    CBnendo->clear();
    CBnendo->addItems(years);
    CBnendo->setEditText(state_.today.schoolYearText);
    // The month is set as a bare number such as "12", not the item "12月"; MonthListTitle reads
    // both forms.
    CBmonth->setEditText(QString::number(state_.today.month));
}

void TKitiranDialog::FormActivate()
{
    BuildMonthList(tavor::EditText(CBnendo), tavor::EditText(CBmonth));
}

void TKitiranDialog::BuildMonthList(const QString& schoolYear, const QString& month)
{
    // The PIN panel closes first because pinRow_ is a row number of the old list and would name
    // another record in the new one.
    hidePinPanel();
    list_ = carelog::BuildMonthList(schoolYear, month, state_.zigen, cache_);
    model_->reload();
}

// Every edit of either box, each typed character included, rebuilds the list.
void TKitiranDialog::CBnendoChange() { FormActivate(); }
void TKitiranDialog::CBmonthChange() { FormActivate(); }

void TKitiranDialog::SGlistClick(int row)
{
    if (row < 1 || row > list_.rows.size())
        return;
    // An unprotected row just toggles its mark; a locked row instead opens the PIN panel for that
    // row.
    if (!IsLocked(list_.rows[row - 1])) {
        ToggleMark(list_, row);
        model_->rowChanged(row);
        return;
    }
    pinRow_ = row;
    placePinPanel();
    Pisecu->show();
    Pisecu->raise();
    Eipass->setFocus();
}

bool TKitiranDialog::EipassKeyPress(int key)
{
    if (key != kEnterKey)
        return false;
    // A wrong PIN leaves the panel open with the typed text for another try; Enter is consumed
    // either way.
    if (pinRow_ == 0 || !PinUnlocks(tavor::EditText(Eipass), ExpectedPin(list_, pinRow_))) {
        plat::showMessage(kWrongPin);
        return true;
    }
    UnlockRow(list_, pinRow_);
    model_->rowChanged(pinRow_);
    hidePinPanel();
    return true;
}

void TKitiranDialog::LcloseIpanelClick() { hidePinPanel(); }

void TKitiranDialog::LselAllClick()
{
    SetAllMarks(list_, true);
    // Marks may change on any row, so the whole model is reloaded rather than single rows.
    model_->reload();
}

void TKitiranDialog::LdelAllClick()
{
    SetAllMarks(list_, false);
    model_->reload();
}

void TKitiranDialog::N3Click() { close(); }

void TKitiranDialog::N8Click() { plat::printerSetup(this); }

// ---------------------------------------------------------------- history rebuild

void TKitiranDialog::N2Click()
{
    const QString year = tavor::EditText(CBnendo);
    // Range 0..0 shows a busy bar until the first callback sets the total; the dialog appears only
    // if the rebuild lasts over half a second.
    QProgressDialog progress(QStringLiteral("履歴データを再構成しています…"), QStringLiteral("中止"), 0, 0, this);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    // The rebuild reads through the dialog's cache_; the callback returns false once 中止 was
    // pressed.
    const Rebuilt rebuilt = RebuildHistory(year, cache_, [&progress](int done, int total) {
        progress.setMaximum(total);
        progress.setValue(done);
        return !progress.wasCanceled();
    });
    progress.reset();
    // A cancelled rebuild shows nothing; every other result gets its message, and only Done emits
    // rirekiRebuilt with the year.
    if (rebuilt.result == RebuildResult::Cancelled)
        return;
    plat::showMessage(RebuildMessage(rebuilt.result, year));
    if (rebuilt.result == RebuildResult::Done)
        emit rirekiRebuilt(year);
}

// ---------------------------------------------------------------- exports

void TKitiranDialog::openPrintProgram(const QString& workbook, bool preview, int replaced)
{
    // The message comes before the workbook opens and ends with the note on characters code page
    // 932 could not hold, if any.
    plat::showMessage((preview ? QStringLiteral("印刷プレビューの画面が開きます。\n内容を確かめてから印刷して下さい。")
                               : QStringLiteral("印刷の画面が開きます。\nプリンターを選んで印刷して下さい。"))
                      + ReplacedCharactersNote(replaced));
    const plat::ShellOpen opened = plat::shellExecute(workbook);
    if (opened != plat::ShellOpen::Started)
        plat::showMessage(plat::shellFailureMessage(opened, workbook));
}

namespace {

// The outcome of writing the hand-over file; true when it was written.
bool handedOver(int r)
{
    // kNothingToExport gets its own message; any other non-zero code, such as kExportMissing (-1),
    // is shown as its number.
    if (r == kNothingToExport)
        plat::showMessage(kNothingMessage);
    else if (r != kExportWritten)
        plat::showMessage(QStringLiteral("仮ファイルが作成できませんでした！ err=") + QString::number(r));
    return r == kExportWritten;
}

} // namespace

void TKitiranDialog::N5Click(bool preview)
{
    // The print folder is made first so the hand-over file can be written into it.
    plat::createFolder(tavor::kPrintFolder);
    const ListHeading heading{tavor::EditText(CBnendo), tavor::EditText(CBmonth), state_.today.todayText};
    // Preview chooses mode 2, otherwise 1, which decides the mode line of the written list.
    const Exported exported =
        ExportMonthList(preview ? kListPrintPreview : kListPrint, tavor::kPrintHandOverPath, list_, heading);
    if (handedOver(exported.result))
        openPrintProgram(kListWorkbook, preview, exported.replaced);
}

void TKitiranDialog::N12Click(bool preview)
{
    plat::createFolder(tavor::kPrintFolder);
    // Preview is passed as 1 or 0, giving the sheet form's mode line "1,1" or "1,0".
    const Exported exported = ExportKohyo(preview ? 1 : 0, tavor::kPrintHandOverPath, list_, tavor::EditText(CBnendo),
                                          state_.today.todayText, state_.zigen, cache_);
    if (handedOver(exported.result))
        openPrintProgram(kSheetWorkbook, preview, exported.replaced);
}

void TKitiranDialog::N6Click()
{
    const QString path = plat::saveFileName(this, QStringLiteral("一覧ファイル出力"),
                                             QStringLiteral("CSVファイル (*.csv)"), {}, QStringLiteral("csv"));
    // The current folder returns to the start folder right after the dialog, before the cancel
    // check, so it is restored even when nothing was chosen.
    plat::setCurrentFolder(state_.startFolder);
    if (path.isEmpty())
        return;
    const ListHeading heading{tavor::EditText(CBnendo), tavor::EditText(CBmonth), state_.today.todayText};
    const Exported exported = ExportMonthList(kListCsv, path, list_, heading);
    // Unlike the print exports, a write failure here shows no code.
    if (exported.result == kNothingToExport)
        plat::showMessage(kNothingMessage);
    else if (exported.result == kExportWritten)
        plat::showMessage(plat::windowsPath(path) + QStringLiteral(" に出力しました。")
                          + ReplacedCharactersNote(exported.replaced));
    else
        plat::showMessage(QStringLiteral("出力できませんでした！"));
}

} // namespace carelog
