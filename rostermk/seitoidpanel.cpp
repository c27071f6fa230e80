/*
 * Edits the window's SeitoIdList in place through a reference. Clicking a row loads it into the
 * editor and enables 修正 and 選択行を削除, while 追加 opens only after the add link clears the editor.
 * Every add, replace or delete goes through lineChanged(), which redraws the list, resets the
 * editor, enables saving and emits changed(). The save itself leaves as saveClicked(), and the
 * window calls afterSave() to turn the save button off again. Every connection is wrapped in
 * plat::guardedSlot.
 */
#include "seitoidpanel.h"

#include "panelparts.h"

#include "common/formparts.h"
#include "common/linklabel.h"
#include "platform/app.h"
#include "platform/dialogs.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace rostermk {

// list_ is a reference, so the window's list must outlive the panel.
SeitoIdPanel::SeitoIdPanel(SeitoIdList& list, QWidget* parent) : QFrame(parent), list_(list)
{
    QVBoxLayout* v = SetUpSidePanel(this, "Pother");

    auto* top = new QHBoxLayout;
    auto* close = tavor::Named(new tavor::LinkLabel(QStringLiteral("クラス名簿を表示"), this), "LclosePid",
                               QStringLiteral("クラス毎の生徒名簿を表示します。クラスデータを表示させるには、クラス番号橫の＜編集＞をクリックして下さい。"));
    top->addWidget(BoldLabel(QStringLiteral("生徒ID順："), this));
    top->addStretch();
    top->addWidget(close);
    v->addLayout(top);

    LBseitoID = tavor::Named(new QListWidget(this), "LBseitoID",
                             QStringLiteral("修正が必要なデータや不用なデータがある場合は、リストをクリックして選択後、＜選択行を削除＞をクリックして下さい。"));
    v->addWidget(LBseitoID, 1);
    EseitoIDdata = tavor::Named(new QLineEdit(this), "EseitoIDdata");
    v->addWidget(EseitoIDdata);
    LaddIdData = tavor::Named(new tavor::LinkLabel(QStringLiteral("データを追加する時は最初にここをクリックして下さい。"), this),
                              "LaddIdData");
    v->addWidget(LaddIdData);

    BaddIdData = NamedButton(QStringLiteral("追加"), this, "BaddIdData",
                             QStringLiteral("入力したデータをリストに追加します。追加したデータは、自動的にソートされます。"), false);
    BeditIdData = NamedButton(QStringLiteral("修正"), this, "BeditIdData", QStringLiteral("修正したデータをリストに反映します。"),
                              false);
    BcanIdData = NamedButton(QStringLiteral("中止"), this, "BcanIdData", QStringLiteral("操作を中止します。"));
    BdelIdData = NamedButton(QStringLiteral("選択行を削除"), this, "BdelIdData",
                             QStringLiteral("選択した生徒データを表示から削除します。実際のデータ削除には、＜更新して保存＞をクリックする必要があります。"),
                             false);
    BsaveIdData = NamedButton(QStringLiteral("更新して保存"), this, "BsaveIdData",
                              QStringLiteral("変更したID 順生徒データリストを保存します。"), false);
    auto* buttons = new QGridLayout;
    buttons->addWidget(BaddIdData, 0, 0);
    buttons->addWidget(BeditIdData, 0, 1);
    buttons->addWidget(BcanIdData, 0, 2);
    buttons->addWidget(BdelIdData, 1, 0, 1, 2);
    buttons->addWidget(BsaveIdData, 1, 2);
    v->addLayout(buttons);

    // The link only emits a signal; switching to the class view is the window's job.
    connect(close, &tavor::LinkLabel::clicked, this, plat::guardedSlot([this] { emit gridClicked(); }));
    connect(LBseitoID, &QListWidget::itemClicked, this, plat::guardedSlot([this] { LBseitoIDClick(); }));
    connect(LaddIdData, &tavor::LinkLabel::clicked, this, plat::guardedSlot([this] { LaddIdDataClick(); }));
    connect(BaddIdData, &QPushButton::clicked, this, plat::guardedSlot([this] { BaddIdDataClick(); }));
    connect(BeditIdData, &QPushButton::clicked, this, plat::guardedSlot([this] { BeditIdDataClick(); }));
    connect(BcanIdData, &QPushButton::clicked, this, plat::guardedSlot([this] { BcanIdDataClick(); }));
    connect(BdelIdData, &QPushButton::clicked, this, plat::guardedSlot([this] { BdelIdDataClick(); }));
    connect(BsaveIdData, &QPushButton::clicked, this, plat::guardedSlot([this] { emit saveClicked(); }));
}

void SeitoIdPanel::showList()
{
    // Redraws the whole list after each change.
    ShowLines(LBseitoID, list_.lines());
}

void SeitoIdPanel::endEdit()
{
    EseitoIDdata->clear();
    // The add link is not re-enabled here; the callers that should re-enable it do so themselves.
    BeditIdData->setEnabled(false);
    BdelIdData->setEnabled(false);
    BaddIdData->setEnabled(false);
}

void SeitoIdPanel::lineChanged()
{
    showList();
    endEdit();
    // This is the only place that enables the save button, and afterSave() is the only place that
    // disables it.
    BsaveIdData->setEnabled(true);
    emit changed();
}

std::optional<QString> SeitoIdPanel::editorLine(const QString& row)
{
    // On a refusal the editor keeps the typed text and the list is left unchanged, so the user can
    // correct it and press the button again.
    const tavor::StoredField line = StoreTypedIdLine(tavor::EditText(EseitoIDdata), row);
    if (!line.refusal.isEmpty()) {
        plat::showMessage(line.refusal);
        return std::nullopt;
    }
    return line.text;
}

void SeitoIdPanel::LBseitoIDClick()
{
    const QListWidgetItem* item = LBseitoID->currentItem();
    // A click that leaves no current item does nothing.
    if (!item)
        return;
    // The editor is filled from the item's Qt::UserRole data through WholeLine, not from the text
    // shown in the list.
    EseitoIDdata->setText(WholeLine(item->data(Qt::UserRole)));
    BeditIdData->setEnabled(true);
    BdelIdData->setEnabled(true);
    // The add link stays disabled until 修正 or 中止 re-enables it.
    LaddIdData->setEnabled(false);
}

void SeitoIdPanel::LaddIdDataClick()
{
    EseitoIDdata->clear();
    EseitoIDdata->setFocus();
    // 追加 is enabled only here, after the editor has been emptied for a new line.
    BaddIdData->setEnabled(true);
}

void SeitoIdPanel::BaddIdDataClick()
{
    const std::optional<QString> line = editorLine(QStringLiteral("追加する行"));
    if (!line)
        return;
    list_.add(*line);
    LaddIdData->setEnabled(true);
    lineChanged();
}

void SeitoIdPanel::BeditIdDataClick()
{
    // currentRow() is -1 when no row is selected. Otherwise it serves both as the list index and,
    // plus one, as the row named in messages: row 0 is reported as 生徒IDリストの1行目, like storeIds().
    const int row = LBseitoID->currentRow();
    if (row < 0)
        return;
    const std::optional<QString> line = editorLine(QStringLiteral("生徒IDリストの%1行目").arg(row + 1));
    if (!line)
        return;
    list_.replace(row, *line);
    LaddIdData->setEnabled(true);
    lineChanged();
}

void SeitoIdPanel::BdelIdDataClick()
{
    const int row = LBseitoID->currentRow();
    if (row < 0)
        return;
    // Only the list in memory loses the line; the file changes on the next save.
    list_.remove(row);
    lineChanged();
}

void SeitoIdPanel::BcanIdDataClick()
{
    endEdit();
    // Cancelling re-enables the add link but leaves the save button as it was, so earlier changes
    // can still be saved.
    LaddIdData->setEnabled(true);
}

void SeitoIdPanel::afterSave()
{
    endEdit();
    // The editor and edit buttons reset, and the save button is disabled until the next change.
    BsaveIdData->setEnabled(false);
}

} // namespace rostermk
