/*
 * Shows and edits the period table held in the shared ZigenTable through a grid whose row 0 holds
 * titles and column 0 row labels, with a name list, a time edit and buttons beside it. Each click
 * on a data cell writes straight into the table: a picked list name goes into column 1, the time
 * edit's text goes into columns 2 and 3, or the cell is cleared when the clear button armed the
 * next click. showGrid then repaints every cell from the table. A click in column 0 marks one row,
 * which enables insert and delete; both act on that row and then unmark it. Saving builds the file
 * lines, writes them, reloads the table and redraws.
 */
#include "zigenpanel.h"

#include "envparts.h"
#include "formkit.h"

#include "common/textrules.h"
#include "platform/dialogs.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace carelog {

namespace {

// Grid row r shows table entry r - 1, so grid row 1 is entry 0 and the last grid row is entry
// kZigenGridRows - 1.
constexpr int kGridRows = kZigenGridRows + 1; // row 0 holds the titles
constexpr int kGridColumns = 4;               // column 0 holds the row labels
constexpr int kRowHeight = 20;

// The names offered in the side list; picking one holds it for the next click on a column-1 cell.
const QStringList kZigenNames{
    QStringLiteral("0時間目"), QStringLiteral("1時間目"), QStringLiteral("2時間目"), QStringLiteral("3時間目"),
    QStringLiteral("4時間目"), QStringLiteral("5時間目"), QStringLiteral("6時間目"), QStringLiteral("7時間目"),
    QStringLiteral("8時間目"), QStringLiteral("朝"),      QStringLiteral("休み時間"), QStringLiteral("昼休み"),
    QStringLiteral("放課後"),  QStringLiteral("放課後前半"), QStringLiteral("放課後後半")};

// The grid column of a period's name, start and end.
QStringList& gridColumn(ZigenTable& zigen, int column)
{
    // Any column other than 1 or 2 gives the end times, so column 0 would too; each caller
    // range-checks first and passes only 1 to 3.
    return column == 1 ? zigen.names : column == 2 ? zigen.starts : zigen.ends;
}

} // namespace

ZigenPanel::ZigenPanel(ZigenTable& zigen, QWidget* parent) : QFrame(parent), zigen_(zigen)
{
    setFrameShape(QFrame::StyledPanel);
    auto* h = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* top = new QHBoxLayout;
    top->addWidget(boldLabel(QStringLiteral("◇時限の設定："), this));
    Lzigeninfo = Named(new QLabel(this), "Lzigeninfo");
    top->addWidget(Lzigeninfo, 1);
    left->addLayout(top);

    SGzigenName = Named(new QTableWidget(kGridRows, kGridColumns, this), "SGzigenName",
                        QStringLiteral("固定列クリックで行選択、1列目クリックで時限名セット、2・3列目クリックで時刻セット"));
    SGzigenName->horizontalHeader()->hide();
    SGzigenName->verticalHeader()->hide();
    SGzigenName->verticalHeader()->setMinimumSectionSize(kRowHeight);
    SGzigenName->verticalHeader()->setDefaultSectionSize(kRowHeight);
    SGzigenName->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SGzigenName->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Typed edits in data cells reach the table through cellChanged and gridEdited, not through
    // the click handlers.
    SGzigenName->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                 | QAbstractItemView::AnyKeyPressed);
    SGzigenName->setSelectionMode(QAbstractItemView::SingleSelection);
    const int widths[kGridColumns] = {80, 130, 80, 80};
    for (int c = 0; c < kGridColumns; ++c)
        SGzigenName->setColumnWidth(c, widths[c]);
    for (int r = 0; r < kGridRows; ++r) {
        for (int c = 0; c < kGridColumns; ++c) {
            auto* item = new QTableWidgetItem;
            // The title row and label column carry only ItemIsEnabled, so they cannot be edited or
            // selected, yet they still report clicks; the column-0 clicks drive row marking.
            if (r == 0 || c == 0) {
                item->setFlags(Qt::ItemIsEnabled);
                item->setBackground(palette().button());
            }
            SGzigenName->setItem(r, c, item);
        }
    }
    // The whole grid shows, without scrolling.
    SGzigenName->setFixedSize(80 + 130 + 80 + 80 + 2 * SGzigenName->frameWidth(),
                              kGridRows * kRowHeight + 2 * SGzigenName->frameWidth());
    left->addWidget(SGzigenName, 1);
    h->addLayout(left);

    auto* side = new QVBoxLayout;
    side->addWidget(new QLabel(QStringLiteral("時限名のリスト"), this));
    LBzigenmeiList = Named(new QListWidget(this), "LBzigenmeiList",
                           QStringLiteral("左のグリッドの1列目にセットする時限名を選択します。"));
    LBzigenmeiList->addItems(kZigenNames);
    side->addWidget(LBzigenmeiList, 1);
    auto* listNote = redNote(
        QStringLiteral("上の時限名リストから時限名を選択後、左のグリッドの時限セルをクリックして下さい。"), this);
    side->addWidget(listNote);

    auto* timeRow = new QHBoxLayout;
    timeRow->addWidget(new QLabel(QStringLiteral("セットする時刻："), this));
    Ezikoku = asciiEdit("Ezikoku", QStringLiteral("セットする時刻を「時：分」の形式で入力して下さい。"), this);
    Ezikoku->setText(QStringLiteral("hh:mm"));
    Ezikoku->setAlignment(Qt::AlignCenter);
    Ezikoku->setFixedWidth(70);
    timeRow->addWidget(Ezikoku);
    BresetZikoku = plainButton(QStringLiteral("ﾘｾｯﾄ"), "BresetZikoku", {}, this);
    timeRow->addWidget(BresetZikoku);
    side->addLayout(timeRow);
    auto* timeNote = redNote(QStringLiteral("テキストボックに時刻を hh:mm の形で入力した直後に、"
                                             "セットする時刻のセルをクリックして下さい。"),
                              this);
    side->addWidget(timeNote);
    BselCls = plainButton(QStringLiteral("クリックしたセルをリセット"), "BselCls",
                          QStringLiteral("現在選択されているセルの情報を消します。"), this);
    side->addWidget(BselCls);
    auto* rowButtons = new QHBoxLayout;
    Binsert = plainButton(QStringLiteral("▼1行挿入"), "Binsert",
                          QStringLiteral("現在の選択行以下を下にずらせて1行挿入します。"), this);
    Bdelete = plainButton(QStringLiteral("■1行削除"), "Bdelete", QStringLiteral("現在の選択行を削除します。"), this);
    // Insert and delete stay off until a row is marked, because both act on markedRow_.
    Binsert->setEnabled(false);
    Bdelete->setEnabled(false);
    rowButtons->addWidget(Binsert);
    rowButtons->addWidget(Bdelete);
    side->addLayout(rowButtons);
    auto* rowNote = redNote(QStringLiteral("左端の固定列をクリックした直後に、追加・削除をクリックして下さい。"), this);
    side->addWidget(rowNote);
    auto* saveRow = new QHBoxLayout;
    BzigenCls = plainButton(QStringLiteral("リセット"), "BzigenCls", QStringLiteral("現在の時限設定表示を消去します。"), this);
    BzigenName = plainButton(QStringLiteral("更　新"), "BzigenName", QStringLiteral("新しい時限設定を保存します。"), this);
    saveRow->addWidget(BzigenCls);
    saveRow->addWidget(BzigenName);
    side->addLayout(saveRow);
    h->addLayout(side, 1);

    connect(LBzigenmeiList, &QListWidget::itemClicked, this, guardedSlot([this] { LBzigenmeiListClick(); }));
    // Column 0 clicks mark or unmark a row; every other column sets a cell.
    connect(SGzigenName, &QTableWidget::cellClicked, this, [this](int row, int column) {
        plat::guarded([&] {
            if (column == 0)
                SGzigenNameFixedCellClick(row);
            else
                SGzigenNameClick(row, column);
        });
    });
    // cellChanged also fires for showGrid's own setText calls; gridEdited drops those through
    // showingGrid_.
    connect(SGzigenName, &QTableWidget::cellChanged, this,
            [this](int row, int column) { plat::guarded([&] { gridEdited(row, column); }); });
    // Each button paired with its member handler, connected in the loop below so every one runs
    // through guardedSlot.
    const std::pair<QPushButton*, void (ZigenPanel::*)()> handlers[] = {
        {BselCls, &ZigenPanel::BselClsClick},     {BresetZikoku, &ZigenPanel::BresetZikokuClick},
        {BzigenCls, &ZigenPanel::BzigenClsClick}, {Binsert, &ZigenPanel::BinsertClick},
        {Bdelete, &ZigenPanel::BdeleteClick},     {BzigenName, &ZigenPanel::BzigenNameClick}};
    for (const auto& [b, handler] : handlers)
        connect(b, &QPushButton::clicked, this, guardedSlot([this, h = handler] { (this->*h)(); }));
}

// Run once after construction: the title row is empty until this fills it.
void ZigenPanel::FormCreate(const QString& zigenKousei)
{
    Lzigeninfo->setText(zigenKousei);
    const QStringList titles{QStringLiteral(" 時限"), QStringLiteral("時限名"), QStringLiteral("開始時間"),
                             QStringLiteral("終了時間")};
    for (int c = 0; c < kGridColumns; ++c)
        SGzigenName->item(0, c)->setText(titles.at(c));
    showGrid();
}

void ZigenPanel::showGrid()
{
    // Held true while cells are rewritten, so the cellChanged events this causes do not write the
    // shown text back into the table.
    showingGrid_ = true;
    for (int r = 1; r <= kZigenGridRows; ++r) {
        // The marked row's label gets a leading "*"; markedRow_ 0 marks none, since r starts at 1.
        SGzigenName->item(r, 0)->setText((r == markedRow_ ? QStringLiteral("*") : QString()) + ZigenRowLabel(r));
        for (int c = 1; c < kGridColumns; ++c)
            SGzigenName->item(r, c)->setText(gridColumn(zigen_, c).at(r - 1));
    }
    showingGrid_ = false;
}

void ZigenPanel::gridEdited(int row, int column)
{
    // Edits during a redraw, and edits to the title row or label column, never reach the table.
    if (showingGrid_ || row < 1 || row > kZigenGridRows || column < 1 || column >= kGridColumns)
        return;
    gridColumn(zigen_, column)[row - 1] = tavor::FromEdit(SGzigenName->item(row, column)->text());
}

void ZigenPanel::LBzigenmeiListClick()
{
    // currentItem() can be null when nothing is selected; pickedName_ then keeps its old value.
    if (const QListWidgetItem* item = LBzigenmeiList->currentItem())
        pickedName_ = item->text();
}

void ZigenPanel::SGzigenNameClick(int row, int column)
{
    if (row < 1 || row > kZigenGridRows || column < 1 || column >= kGridColumns)
        return;
    QString& cell = gridColumn(zigen_, column)[row - 1];
    // An armed clear wins over any column and is spent by one click, whatever the picked name or
    // time text.
    if (clearNext_) {
        cell.clear();
        clearNext_ = false;
    } else if (column == 1) {
        // Without a picked name the click does nothing and no redraw happens; a name is used once,
        // then cleared.
        if (pickedName_.isEmpty())
            return;
        cell = pickedName_;
        pickedName_.clear();
    } else {
        // The start or end cell takes the edit's text as it stands; no time format is checked
        // here.
        cell = tavor::EditText(Ezikoku);
    }
    showGrid();
}

void ZigenPanel::unmark()
{
    markedRow_ = 0;
    Binsert->setEnabled(false);
    Bdelete->setEnabled(false);
}

void ZigenPanel::SGzigenNameFixedCellClick(int row)
{
    if (row < 1 || row > kZigenGridRows)
        return;
    // One row is marked at a time: marking another unmarks the first.
    if (row == markedRow_) {
        unmark();
    } else {
        markedRow_ = row;
        Binsert->setEnabled(true);
        Bdelete->setEnabled(true);
    }
    showGrid();
}

void ZigenPanel::BselClsClick()
{
    // Stays armed until the next click on a data cell, which it clears instead of setting.
    clearNext_ = true;
}

void ZigenPanel::BresetZikokuClick()
{
    Ezikoku->clear();
    Ezikoku->setFocus();
}

void ZigenPanel::BzigenClsClick()
{
    ClearZigenRows(zigen_);
    showGrid();
}

void ZigenPanel::BinsertClick()
{
    // Both buttons are disabled while no row is marked, so this is a second guard.
    if (markedRow_ == 0)
        return;
    InsertZigenRow(zigen_, markedRow_);
    // The mark is dropped after the rows shift, so the next insert or delete needs a fresh row
    // click.
    unmark();
    showGrid();
}

void ZigenPanel::BdeleteClick()
{
    if (markedRow_ == 0)
        return;
    DeleteZigenRow(zigen_, markedRow_);
    unmark();
    showGrid();
}

void ZigenPanel::BzigenNameClick()
{
    const ZigenLines table = ZigenFileLines(zigen_);
    // A non-empty refusal stops the save before anything is written and shows the reason.
    if (!table.refusal.isEmpty()) {
        plat::showMessage(table.refusal);
        return;
    }
    // The file is written back in the encoding the table recorded.
    SaveZigenFile(table.lines, zigen_.encoding);
    // On a nonzero result the not-saved message shows and the grid is not redrawn.
    if (LoadZigenTable(zigen_) != 0) {
        plat::showMessage(kZigenNotSavedMessage);
        return;
    }
    showGrid();
    plat::showMessage(kSavedMessage);
}

} // namespace carelog
