/*
 * Builds the side panel that shows one class as a grid of kGridPupilRows or more rows by
 * kGridColumns columns, with buttons to delete a row, save and cancel. The window fills the grid
 * through openClass and closeClass and reads it back through rows(); the panel does not save
 * anything itself, it only emits signals. showRows sets filling_ while it replaces every cell, so
 * only typing or BdelClick raises edited. The delete path is always click a row (SGclassClick
 * records it) and then BdelClick; a click also enables Bdel. Pressing Enter, or closing a cell
 * editor with the submit hint, enables Bsave.
 */
#include "classgridpanel.h"

#include "panelparts.h"

#include "common/formparts.h"
#include "common/textrules.h"
#include "common/linklabel.h"
#include "platform/app.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace rostermk {

namespace {
// SGclassKeyPress treats this value as Enter. Both Enter keys on the table, and a cell editor
// closed with the submit hint, pass it in; its only effect is to enable Bsave.
constexpr char16_t kEnter = 13;
constexpr int kRowHeight = 18;
// Shown in the class label while no class is open (classNo_ 0).
const QString kNoClass = QStringLiteral("--");
} // namespace

ClassGridPanel::ClassGridPanel(QWidget* parent) : QFrame(parent)
{
    // SetUpSidePanel gives back the vertical layout that the rest of the panel is added to.
    QVBoxLayout* v = SetUpSidePanel(this, "PclassID");

    auto* top = new QHBoxLayout;
    LgridCL = tavor::Named(MakeLabel(kNoClass, this, "QLabel { color: blue; font-weight: bold; }"), "LgridCL");
    auto* ip = tavor::Named(new tavor::LinkLabel(QStringLiteral("IP順名簿を表示"), this), "LhyouziIP",
                            QStringLiteral("所属学年の全生徒データを、ID番号順に表示します。"));
    top->addWidget(LgridCL);
    top->addWidget(BoldLabel(QStringLiteral("組"), this));
    top->addStretch();
    top->addWidget(ip);
    v->addLayout(top);

    // The grid starts with kGridPupilRows rows; showRows later sets the row count to whatever
    // GridRows it is given.
    SGclass = tavor::Named(new QTableWidget(kGridPupilRows, kGridColumns, this), "SGclass",
                           QStringLiteral("削除や編集するデータをクリックして下さい。編集する場合は、変更するセルを、ゆっくり２回機リックして下さい。"));
    SGclass->verticalHeader()->hide();
    SGclass->verticalHeader()->setDefaultSectionSize(kRowHeight);
    // The name and ID columns (4 and 5) are wider; the last four columns have no titles and stay
    // narrow.
    const int widths[kGridColumns] = {30, 30, 30, 30, 95, 92, 30, 30, 30, 30};
    for (int column = 0; column < kGridColumns; ++column)
        SGclass->setColumnWidth(column, widths[column]);
    // Cells open for editing on a double click, on a click on an already selected cell, on the
    // edit key, or as soon as any key is typed.
    SGclass->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
                             | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    SGclass->setTabKeyNavigation(true);
    // The filter sees Enter presses that reach the table itself, when no cell editor has taken the
    // key.
    SGclass->installEventFilter(this);
    v->addWidget(SGclass, 1);
    v->addWidget(WrappedLabel(QStringLiteral("追加・修正する場合は、ゆっくりセルを2回クリックして直接入力して下さい。"), this));

    Bdel = NamedButton(QStringLiteral("選択行を削除"), this, "Bdel",
                       QStringLiteral("選択した生徒データを表示から削除します。実際のデータ削除には、＜更新して保存＞をクリックする必要があります。"),
                       false);
    Bsave = NamedButton(QStringLiteral("更新して保存"), this, "Bsave", QStringLiteral("変更した生徒データリストを保存します。"),
                        false);
    Bcan = NamedButton(QStringLiteral("中止"), this, "Bcan", QStringLiteral("このクラスの名簿表示を終了します。"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Bdel);
    buttons->addWidget(Bsave);
    buttons->addStretch();
    buttons->addWidget(Bcan);
    v->addLayout(buttons);

    // Enter in an open cell ends its editing with the hint to submit.
    connect(SGclass->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget*, QAbstractItemDelegate::EndEditHint hint) { lastEndEdit_ = hint; });
    // Qt calls slots in the order they were connected, so the lambda above has already stored this
    // close's hint in lastEndEdit_ when this one reads it.
    connect(SGclass->itemDelegate(), &QAbstractItemDelegate::closeEditor, this, plat::guardedSlot([this] {
                if (lastEndEdit_ == QAbstractItemDelegate::SubmitModelCache)
                    SGclassKeyPress(kEnter);
            }));
    // setItem in showRows also fires itemChanged for each cell; filling_ keeps those from being
    // counted as user edits.
    connect(SGclass, &QTableWidget::itemChanged, this, plat::guardedSlot([this] {
                if (!filling_)
                    emit edited();
            }));
    // Every click on a cell, in any column, selects that cell's row for deletion.
    connect(SGclass, &QTableWidget::cellClicked, this, plat::guardedSlot([this] { SGclassClick(); }));
    connect(Bdel, &QPushButton::clicked, this, plat::guardedSlot([this] { BdelClick(); }));
    connect(Bsave, &QPushButton::clicked, this, plat::guardedSlot([this] { emit saveClicked(); }));
    connect(Bcan, &QPushButton::clicked, this, plat::guardedSlot([this] { emit cancelClicked(); }));
    connect(ip, &tavor::LinkLabel::clicked, this, plat::guardedSlot([this] { emit idListClicked(); }));
}

void ClassGridPanel::setTitles()
{
    // There are ten titles, one per column; the last four columns get empty titles.
    SGclass->setHorizontalHeaderLabels({QStringLiteral("番号"), QStringLiteral("年"), QStringLiteral("組"),
                                        QStringLiteral("席"), QStringLiteral("氏名"), QStringLiteral("生徒ID"),
                                        QString(), QString(), QString(), QString()});
}

bool ClassGridPanel::eventFilter(QObject* watched, QEvent* event)
{
    // Enter is acted on here, but the event still goes on to the base filter, so the table handles
    // the key as usual.
    if (watched == SGclass && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Both the main Return key and the keypad Enter count.
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            plat::guarded([this] { SGclassKeyPress(kEnter); });
    }
    return QFrame::eventFilter(watched, event);
}

void ClassGridPanel::showRows(const GridRows& rows)
{
    filling_ = true;
    // The table takes the size of rows, so a class list longer than kGridPupilRows grows the grid.
    // Each cell gets a new item, which replaces the item already there.
    SGclass->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        for (int c = 0; c < kGridColumns; ++c)
            SGclass->setItem(r, c, new QTableWidgetItem(rows[size_t(r)][size_t(c)]));
    }
    filling_ = false;
}

GridRows ClassGridPanel::rows() const
{
    // The result has one row per table row. A cell without an item stays empty, and every cell's
    // text goes through tavor::FromEdit.
    GridRows out(size_t(SGclass->rowCount()));
    for (int r = 0; r < SGclass->rowCount(); ++r) {
        for (int c = 0; c < kGridColumns; ++c) {
            if (const QTableWidgetItem* item = SGclass->item(r, c))
                out[size_t(r)][size_t(c)] = tavor::FromEdit(item->text());
        }
    }
    return out;
}

void ClassGridPanel::openClass(int classNo, const GridRows& rows)
{
    classNo_ = classNo;
    // The label shows the plain number, for example 7 for class 7.
    LgridCL->setText(QString::number(classNo));
    showRows(rows);
}

void ClassGridPanel::closeClass()
{
    classNo_ = 0;
    LgridCL->setText(kNoClass);
    // GridRows(kGridPupilRows) is kGridPupilRows rows of empty strings, so every cell is cleared
    // and the grid goes back to its base size.
    showRows(GridRows(kGridPupilRows));
}

void ClassGridPanel::SGclassKeyPress(char16_t key)
{
    // Any key other than kEnter leaves the buttons as they are.
    if (key == kEnter)
        Bsave->setEnabled(true);
}

void ClassGridPanel::SGclassClick()
{
    // currentRow is 0-based, so the selected row becomes 1-based; when there is no current row
    // (-1), selectedRow_ becomes 0 and BdelClick does nothing.
    selectedRow_ = SGclass->currentRow() + 1;
    Bdel->setEnabled(true);
}

void ClassGridPanel::BdelClick()
{
    if (selectedRow_ < 1)
        return;
    // The delete works on a copy of the cells: it reads them, lets DeleteGridRow shift and
    // renumber the rows, then shows the result again. Because showRows hides itemChanged, edited
    // is emitted by hand at the end. Deleting also clears the selection and disables Bdel, so
    // another delete needs a fresh click.
    GridRows current = rows();
    DeleteGridRow(current, selectedRow_);
    showRows(current);
    selectedRow_ = 0;
    Bdel->setEnabled(false);
    emit edited();
}

} // namespace rostermk
