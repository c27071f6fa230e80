/*
 * Shows and edits the working copies of both affiliation lists in a frame that starts hidden.
 * LoadSyozokuLists fills lists_ and both list boxes. From then on, showList rebuilds a box from
 * lists_ after every change, so each box row equals its index in items.lines. "項目を追加する", or a
 * click on an item, opens the input frame. "追加", "編集" and "削除" change only lists_ and enable "更新",
 * which writes only the list chosen by the radio buttons and then emits comboItemsChanged. Whether
 * "編集" and "削除" are enabled depends on both itemButtonsOn_ and the chosen list's selection.
 */
#include "syozokupanel.h"

#include "common/formparts.h"
#include "common/linklabel.h"
#include "platform/app.h"
#include "platform/dialogs.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace staffreg {

using plat::guardedSlot;
using tavor::LinkLabel;
using tavor::Named;

// The frame stays hidden until something outside shows it; the tests find it by the object name
// Psettei.
SyozokuPanel::SyozokuPanel(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("Psettei"));
    build();
    hide();
}

void SyozokuPanel::build()
{
    setFrameShape(QFrame::Box);
    // Without auto fill, the palette's Window colour would not be painted behind the child
    // widgets.
    setAutoFillBackground(true);
    QPalette pale = palette();
    pale.setColor(QPalette::Window, QColor(255, 255, 204));
    setPalette(pale);

    // The names given here are the ones the tests use to find widgets, such as LtuikaKM, BaddKM
    // and BsaveKM.
    LBsyozoku1 = Named(new QListWidget(this), "LBsyozoku1");
    LBsyozoku2 = Named(new QListWidget(this), "LBsyozoku2");
    RBsyozoku1 = Named(new QRadioButton(QStringLiteral("所属１を編集"), this), "RBsyozoku1");
    RBsyozoku2 = Named(new QRadioButton(QStringLiteral("所属２を編集"), this), "RBsyozoku2");
    // The two radio buttons share a parent, so they exclude each other; list 1 is chosen at start.
    RBsyozoku1->setChecked(true);
    PinputKM = Named(new QFrame(this), "PinputKM");
    Lkoumokunum = Named(new QLabel(PinputKM), "Lkoumokunum");
    Lkoumokunum->setMinimumWidth(30);
    Ekoumokuname = Named(new QLineEdit(PinputKM), "Ekoumokuname");
    BaddKM = Named(new QPushButton(QStringLiteral("追加"), this), "BaddKM");
    BeditKM = Named(new QPushButton(QStringLiteral("編集"), this), "BeditKM");
    BdelKM = Named(new QPushButton(QStringLiteral("削除"), this), "BdelKM");
    BcanKM = Named(new QPushButton(QStringLiteral("中止"), this), "BcanKM");
    BsaveKM = Named(new QPushButton(QStringLiteral("更新"), this), "BsaveKM");
    LtuikaKM = Named(new LinkLabel(QStringLiteral("項目を追加する"), this), "LtuikaKM");
    LclosePset = Named(new LinkLabel(QStringLiteral("このパネルを閉じる"), this), "LclosePset");

    auto* layout = new QGridLayout(this);
    // Builds one column head: a bold title, a line of description and that list's radio button.
    auto heading = [this](const char* title, const char* text, QRadioButton* radio) {
        auto* box = new QVBoxLayout;
        auto* titleLabel = new QLabel(QString::fromUtf8(title), this);
        QFont bold = titleLabel->font();
        bold.setBold(true);
        titleLabel->setFont(bold);
        box->addWidget(titleLabel);
        box->addWidget(new QLabel(QString::fromUtf8(text), this));
        box->addWidget(radio);
        return box;
    };
    layout->addLayout(heading("所属１", "所属する教科を設定します。", RBsyozoku1), 0, 0);
    layout->addLayout(heading("所属２", "所属する分掌や学年を設定します。", RBsyozoku2), 0, 1);
    layout->addWidget(LBsyozoku1, 1, 0);
    layout->addWidget(LBsyozoku2, 1, 1);

    auto* side = new QVBoxLayout;
    side->addWidget(LtuikaKM);
    auto* input = new QGridLayout(PinputKM);
    input->setContentsMargins(0, 0, 0, 0);
    input->addWidget(new QLabel(QStringLiteral("項目番号："), PinputKM), 0, 0);
    input->addWidget(Lkoumokunum, 0, 1);
    input->addWidget(new QLabel(QStringLiteral("項目名："), PinputKM), 1, 0);
    input->addWidget(Ekoumokuname, 1, 1);
    side->addWidget(PinputKM);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {BaddKM, BeditKM, BdelKM, BcanKM})
        buttons->addWidget(button);
    side->addLayout(buttons);
    side->addWidget(BsaveKM, 0, Qt::AlignLeft);
    auto* note = new QLabel(
        QStringLiteral("項目を追加するのは問題ありませんが、既存の項目を変更したり、削除すると、"
                       "それまでに登録したユーザーの所属情報と整合性がとれなくなることがあるので注意して下さい。"
                       "また、削除した場合は、その項目番号のデータが無くなるだけで、他の項目番号はそのままです。"
                       "（削除項目は空番となります。）"),
        this);
    note->setWordWrap(true);
    side->addWidget(note);
    side->addStretch();
    side->addWidget(LclosePset, 0, Qt::AlignRight);
    // The side column spans both grid rows at column 2 and takes all the spare width.
    layout->addLayout(side, 0, 2, 2, 1);
    layout->setColumnStretch(2, 1);
    LBsyozoku1->setMinimumWidth(150);
    LBsyozoku2->setMinimumWidth(150);
    setFixedWidth(620);

    // Runs after every widget exists, because closeItemInput touches them; the panel starts with
    // the input closed and nothing to save.
    closeItemInput();
    BsaveKM->setEnabled(false);

    connect(LclosePset, &LinkLabel::clicked, this, guardedSlot([this] { LclosePsetClick(); }));
    connect(LtuikaKM, &LinkLabel::clicked, this, guardedSlot([this] { LtuikaKMClick(); }));
    connect(BaddKM, &QPushButton::clicked, this, guardedSlot([this] { BaddKMClick(); }));
    connect(LBsyozoku1, &QListWidget::itemClicked, this, guardedSlot([this] { LBsyozoku1Click(); }));
    connect(LBsyozoku2, &QListWidget::itemClicked, this, guardedSlot([this] { LBsyozoku2Click(); }));
    connect(BeditKM, &QPushButton::clicked, this, guardedSlot([this] { BeditKMClick(); }));
    connect(BdelKM, &QPushButton::clicked, this, guardedSlot([this] { BdelKMClick(); }));
    connect(BcanKM, &QPushButton::clicked, this, guardedSlot([this] { BcanKMClick(); }));
    connect(BsaveKM, &QPushButton::clicked, this, guardedSlot([this] { BsaveKMClick(); }));
    // Only list 1's button is watched: since the buttons exclude each other, a switch in either
    // direction toggles it.
    connect(RBsyozoku1, &QRadioButton::toggled, this, guardedSlot([this] { updateItemButtons(); }));
    for (QListWidget* box : {LBsyozoku1, LBsyozoku2})
        connect(box, &QListWidget::itemSelectionChanged, this, guardedSlot([this] { updateItemButtons(); }));
}

QListWidget* SyozokuPanel::listBox(int list) const
{
    // Any value other than 1 names list 2.
    return SyozokuListNumber(list) == 1 ? LBsyozoku1 : LBsyozoku2;
}

int SyozokuPanel::chosenList() const
{
    return RBsyozoku1->isChecked() ? 1 : 2;
}

void SyozokuPanel::showList(int list)
{
    QListWidget* box = listBox(list);
    // Rebuilding from the working copy keeps each row equal to its index in items.lines, which
    // selectedItem and itemClicked rely on.
    box->clear();
    box->addItems(ChosenList(lists_, list).items.lines);
}

int SyozokuPanel::selectedItem(int list) const
{
    const QListWidget* box = listBox(list);
    const QListWidgetItem* item = box->currentItem();
    // The current item can stay set after its selection is cleared, so it counts only while it is
    // selected.
    return item && item->isSelected() ? box->row(item) : -1;
}

int SyozokuPanel::LoadSyozokuLists()
{
    // Each list in its own step: a list that cannot be read leaves the other
    // one loaded.
    for (int list : {1, 2}) {
        plat::guarded([&] { LoadSyozokuList(list, lists_); });
        // The box is shown even after a failed load, so it lists whatever items that list kept.
        showList(list);
    }
    // Emitted once, after both lists, even when a load failed.
    emit comboItemsChanged();
    return 0;
}

void SyozokuPanel::LclosePsetClick()
{
    hide();
}

void SyozokuPanel::LtuikaKMClick()
{
    // The number comes from the chosen list's working copy, so items that were added but not yet
    // saved count too.
    const std::optional<int> number = NextSyozokuNumber(ChosenList(lists_, chosenList()).items.lines);
    // With no number left, the message is shown and the input frame stays as it was.
    if (!number) {
        plat::showMessage(kNoMoreItemNumbersMessage);
        return;
    }
    Lkoumokunum->setText(QString::number(*number));
    PinputKM->setEnabled(true);
    // Only "追加" is enabled here; "編集" and "削除" stay off because itemButtonsOn_ is not set.
    BaddKM->setEnabled(true);
    BcanKM->setEnabled(true);
    Ekoumokuname->setFocus();
}

void SyozokuPanel::BaddKMClick()
{
    // Row -1 appends the item; a refused item leaves the input open so the name can be corrected.
    if (storeItem(NewSyozokuItem(Lkoumokunum->text(), tavor::EditText(Ekoumokuname)), -1))
        itemChanged();
}

void SyozokuPanel::LBsyozoku1Click() { itemClicked(1); }
void SyozokuPanel::LBsyozoku2Click() { itemClicked(2); }

void SyozokuPanel::itemClicked(int list)
{
    // list names the box that was clicked, which need not be the list chosen by the radio buttons.
    const int row = selectedItem(list);
    if (row < 0)
        return;
    const SyozokuParts parts = SplitSyozokuItem(ChosenList(lists_, list).items.lines.at(row));
    Ekoumokuname->setText(parts.name);
    // Without a separator the whole item goes to the name, and the number label keeps whatever it
    // showed before.
    if (parts.separated)
        Lkoumokunum->setText(parts.number);
    else
        plat::showMessage(kNoSeparatorMessage);
    PinputKM->setEnabled(true);
    BcanKM->setEnabled(true);
    // Opening the input from a click lets "編集" and "削除" act on the selection; "追加" keeps its
    // state.
    itemButtonsOn_ = true;
    updateItemButtons();
    Ekoumokuname->setFocus();
}

void SyozokuPanel::BeditKMClick()
{
    const int row = selectedItem(chosenList());
    if (row < 0)
        return;
    // Replaces the item at the selected row of the chosen list.
    if (storeItem(EditedSyozokuItem(Lkoumokunum->text(), tavor::EditText(Ekoumokuname)), row))
        itemChanged();
}

void SyozokuPanel::BdelKMClick()
{
    const int row = selectedItem(chosenList());
    if (row < 0)
        return;
    // The other items keep their number texts, so the deleted number simply goes unused.
    ChosenList(lists_, chosenList()).items.lines.removeAt(row);
    showList(chosenList());
    itemChanged();
}

bool SyozokuPanel::storeItem(const QString& item, int row)
{
    SyozokuList& list = ChosenList(lists_, chosenList());
    // The check comes before any change, so a refused item leaves both the working copy and the
    // list box as they were.
    const QString refusal = SyozokuItemRefusal(chosenList(), item);
    if (!refusal.isEmpty()) {
        plat::showMessage(refusal);
        return false;
    }
    if (row < 0)
        list.items.lines.append(item);
    else
        list.items.lines[row] = item;
    // Re-shown after both an append and a replace, so box rows and items stay aligned.
    showList(chosenList());
    return true;
}

void SyozokuPanel::itemChanged()
{
    closeItemInput();
    BsaveKM->setEnabled(true);
}

void SyozokuPanel::closeItemInput()
{
    Lkoumokunum->clear();
    Ekoumokuname->clear();
    PinputKM->setEnabled(false);
    BaddKM->setEnabled(false);
    BcanKM->setEnabled(false);
    // Cleared so that "編集" and "削除" turn off even while an item stays selected.
    itemButtonsOn_ = false;
    updateItemButtons();
}

void SyozokuPanel::updateItemButtons()
{
    // Both must hold: the input was opened by a click on an item, and the chosen list, not
    // necessarily the one clicked, has a selected row.
    const bool on = itemButtonsOn_ && selectedItem(chosenList()) >= 0;
    BeditKM->setEnabled(on);
    BdelKM->setEnabled(on);
}

void SyozokuPanel::BcanKMClick()
{
    closeItemInput();
}

void SyozokuPanel::BsaveKMClick()
{
    const int list = chosenList();
    int result = -1;
    try {
        result = SaveSyozokuList(list, lists_);
    } catch (...) {
        showList(list); // the empty items are gone all the same
        // Rethrown so the error still reaches the slot's wrapper once the box shows the trimmed
        // list.
        throw;
    }
    // For an unread list only the message is shown: the input stays open and "更新" stays enabled.
    if (result == kSyozokuListUnread) {
        plat::showMessage(SyozokuUnreadMessage(list));
        return;
    }
    showList(list);
    // Also emitted after -1, when the combo items were left unchanged.
    emit comboItemsChanged();
    plat::showMessage(result == 0 ? SyozokuSavedMessage(list) : SyozokuNotSavedMessage(list));
    closeItemInput();
    // Disabled after -1 as well as after 0.
    BsaveKM->setEnabled(false);
}

} // namespace staffreg
