#include "envdialog.h"

#include "formkit.h"
#include "users.h"

#include "common/passscramble.h"
#include "common/textrules.h"
#include "platform/dialogs.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTableWidget>
#include <QVBoxLayout>

namespace carelog {

namespace {

constexpr int kGridRows = kZigenGridRows + 1; // row 0 holds the titles
constexpr int kGridColumns = 4;               // column 0 holds the row labels

const QStringList kZigenNames{
    QStringLiteral("0時間目"), QStringLiteral("1時間目"), QStringLiteral("2時間目"), QStringLiteral("3時間目"),
    QStringLiteral("4時間目"), QStringLiteral("5時間目"), QStringLiteral("6時間目"), QStringLiteral("7時間目"),
    QStringLiteral("8時間目"), QStringLiteral("朝"),      QStringLiteral("休み時間"), QStringLiteral("昼休み"),
    QStringLiteral("放課後"),  QStringLiteral("放課後前半"), QStringLiteral("放課後後半")};

QLabel* heading(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

QPushButton* button(const QString& caption, const char* name, const QString& hint, QWidget* parent)
{
    auto* b = Named(new QPushButton(caption, parent), name, hint);
    b->setAutoDefault(false);
    return b;
}

QLineEdit* asciiEdit(const char* name, const QString& hint, QWidget* parent)
{
    auto* edit = Named(new QLineEdit(parent), name, hint);
    edit->setAttribute(Qt::WA_InputMethodEnabled, false);
    return edit;
}

// The grid column of a period's name, start and end.
QStringList& gridColumn(ZigenTable& zigen, int column)
{
    return column == 1 ? zigen.names : column == 2 ? zigen.starts : zigen.ends;
}

} // namespace

TEnvDialog::TEnvDialog(tavor::LineList& users, ZigenTable& zigen, const QString& zigenKousei, QWidget* parent)
    : QDialog(parent), users_(users), zigen_(zigen), zigenKousei_(zigenKousei)
{
    setObjectName(QStringLiteral("TEnvDialog"));
    setWindowTitle(QStringLiteral("Medora・設定"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 8, 10, 0);
    auto* title = heading(QStringLiteral("◆◆Medoraの設定◆◆"), this);
    QFont titleFont = title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    title->setFont(titleFont);
    layout->addWidget(title);
    auto* panels = new QHBoxLayout;
    panels->addWidget(buildUserPanel());
    panels->addWidget(buildZigenPanel(), 1);
    layout->addLayout(panels, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    auto* close = button(QStringLiteral("閉じる"), "BBclose", {}, this);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    bottom->addWidget(close);
    layout->addLayout(bottom);
    StatusBar1 = Named(new QStatusBar(this), "StatusBar1");
    StatusBar1->setSizeGripEnabled(false);
    layout->addWidget(StatusBar1);
    plat::guarded([this] { FormCreate(); });
}

QWidget* TEnvDialog::buildUserPanel()
{
    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFixedWidth(330);
    auto* v = new QVBoxLayout(panel);
    v->addWidget(heading(QStringLiteral("◇Medoraの管理ユーザー◇"), panel));
    LBhokenuser = Named(new QListWidget(panel), "LBhokenuser", QStringLiteral("編集するデータをクリックして下さい。"));
    v->addWidget(LBhokenuser, 1);
    Ladduser = Named(new LinkLabel(QStringLiteral("追加する時は最初にここをクリック"), panel), "Ladduser",
                     QStringLiteral("アカウントを追加する場合は、最初にこのリンクをクリックして、追加モードにして下さい。"));
    v->addWidget(Ladduser);

    Puserinput = Named(new QFrame(panel), "Puserinput");
    Puserinput->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(Puserinput);
    grid->addWidget(new QLabel(QStringLiteral("ユーザー名："), Puserinput), 0, 0);
    Euser = asciiEdit("Euser", QStringLiteral("20桁以内です。半角英数字のみで入力して下さい。"), Puserinput);
    grid->addWidget(Euser, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("パスワード："), Puserinput), 1, 0);
    Epass = asciiEdit("Epass",
                      QStringLiteral("20桁以内です。半角英数字及び一部の記号が使用できます。"
                                     "エンターキーを押すとエンコードされます。"),
                      Puserinput);
    grid->addWidget(Epass, 1, 1);
    grid->addWidget(redLabel(QStringLiteral("半角 英数字・＄＆＠＿－"), Puserinput), 2, 1);
    Epass2 = asciiEdit("Epass2", {}, Puserinput);
    Epass2->setReadOnly(true);
    grid->addWidget(Epass2, 3, 1);
    Lpass = Named(new LinkLabel(QStringLiteral("エンコード"), Puserinput), "Lpass",
                  QStringLiteral("入力したパスワードを暗号化/復号化します。"));
    grid->addWidget(Lpass, 4, 1, Qt::AlignRight);
    Puserinput->setEnabled(false);
    v->addWidget(Puserinput);

    auto* buttons = new QGridLayout;
    BaddU = button(QStringLiteral("追加"), "BaddU",
                   QStringLiteral("入力したデータをリストに追加します。＜更新保存＞をクリックするまでは保存されません。"),
                   panel);
    BeditU = button(QStringLiteral("変更"), "BeditU",
                    QStringLiteral("修正したデータをリストに戻します。＜更新保存＞をクリックするまでは保存されません。"),
                    panel);
    BdelU = button(QStringLiteral("削除"), "BdelU",
                   QStringLiteral("選択したデータを削除します。＜更新保存＞をクリックするまでは、保存されません。"),
                   panel);
    BcanU = button(QStringLiteral("中止"), "BcanU", {}, panel);
    BsaveUser = button(QStringLiteral("更新保存"), "BsaveUser", QStringLiteral("変更したリストを保存します。"), panel);
    buttons->addWidget(BaddU, 0, 0);
    buttons->addWidget(BeditU, 0, 1);
    buttons->addWidget(BdelU, 0, 2);
    buttons->addWidget(BcanU, 1, 0);
    buttons->addWidget(BsaveUser, 1, 1, 1, 2);
    for (QPushButton* b : {BaddU, BeditU, BdelU, BsaveUser})
        b->setEnabled(false);
    v->addLayout(buttons);

    connect(Ladduser, &LinkLabel::clicked, this, guardedSlot([this] { LadduserClick(); }));
    connect(LBhokenuser, &QListWidget::itemClicked, this, guardedSlot([this] { LBhokenuserClick(); }));
    onKeyPress(Euser, [this](int key) { return EuserKeyPress(key); });
    onKeyPress(Epass, [this](int key) { return EpassKeyPress(key); });
    connect(Lpass, &LinkLabel::clicked, this, guardedSlot([this] { LpassClick(); }));
    const std::pair<QPushButton*, void (TEnvDialog::*)()> handlers[] = {
        {BaddU, &TEnvDialog::BaddUClick}, {BeditU, &TEnvDialog::BeditUClick}, {BdelU, &TEnvDialog::BdelUClick},
        {BcanU, &TEnvDialog::BcanUClick}, {BsaveUser, &TEnvDialog::BsaveUserClick}};
    for (const auto& [b, handler] : handlers)
        connect(b, &QPushButton::clicked, this, guardedSlot([this, h = handler] { (this->*h)(); }));
    return panel;
}

QWidget* TEnvDialog::buildZigenPanel()
{
    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    auto* h = new QHBoxLayout(panel);
    auto* left = new QVBoxLayout;
    auto* top = new QHBoxLayout;
    top->addWidget(heading(QStringLiteral("◇時限の設定："), panel));
    Lzigeninfo = Named(new QLabel(panel), "Lzigeninfo");
    top->addWidget(Lzigeninfo, 1);
    left->addLayout(top);

    SGzigenName = Named(new QTableWidget(kGridRows, kGridColumns, panel), "SGzigenName",
                        QStringLiteral("固定列クリックで行選択、1列目クリックで時限名セット、2・3列目クリックで時刻セット"));
    SGzigenName->horizontalHeader()->hide();
    SGzigenName->verticalHeader()->hide();
    SGzigenName->verticalHeader()->setDefaultSectionSize(21);
    SGzigenName->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                 | QAbstractItemView::AnyKeyPressed);
    SGzigenName->setSelectionMode(QAbstractItemView::SingleSelection);
    const int widths[kGridColumns] = {80, 130, 80, 80};
    for (int c = 0; c < kGridColumns; ++c)
        SGzigenName->setColumnWidth(c, widths[c]);
    for (int r = 0; r < kGridRows; ++r) {
        for (int c = 0; c < kGridColumns; ++c) {
            auto* item = new QTableWidgetItem;
            if (r == 0 || c == 0) {
                item->setFlags(Qt::ItemIsEnabled);
                item->setBackground(palette().button());
            }
            SGzigenName->setItem(r, c, item);
        }
    }
    SGzigenName->setFixedWidth(80 + 130 + 80 + 80 + 2 * SGzigenName->frameWidth() + 2);
    SGzigenName->setMinimumHeight(21 * 12);
    left->addWidget(SGzigenName, 1);
    h->addLayout(left);

    auto* side = new QVBoxLayout;
    side->addWidget(new QLabel(QStringLiteral("時限名のリスト"), panel));
    LBzigenmeiList = Named(new QListWidget(panel), "LBzigenmeiList",
                           QStringLiteral("左のグリッドの1列目にセットする時限名を選択します。"));
    LBzigenmeiList->addItems(kZigenNames);
    side->addWidget(LBzigenmeiList, 1);
    auto* listNote = redLabel(
        QStringLiteral("上の時限名リストから時限名を選択後、左のグリッドの時限セルをクリックして下さい。"), panel);
    listNote->setWordWrap(true);
    side->addWidget(listNote);

    auto* timeRow = new QHBoxLayout;
    timeRow->addWidget(new QLabel(QStringLiteral("セットする時刻："), panel));
    Ezikoku = asciiEdit("Ezikoku", QStringLiteral("セットする時刻を「時：分」の形式で入力して下さい。"), panel);
    Ezikoku->setText(QStringLiteral("hh:mm"));
    Ezikoku->setAlignment(Qt::AlignCenter);
    Ezikoku->setFixedWidth(70);
    timeRow->addWidget(Ezikoku);
    BresetZikoku = button(QStringLiteral("ﾘｾｯﾄ"), "BresetZikoku", {}, panel);
    timeRow->addWidget(BresetZikoku);
    side->addLayout(timeRow);
    auto* timeNote = redLabel(QStringLiteral("テキストボックに時刻を hh:mm の形で入力した直後に、"
                                             "セットする時刻のセルをクリックして下さい。"),
                              panel);
    timeNote->setWordWrap(true);
    side->addWidget(timeNote);
    BselCls = button(QStringLiteral("クリックしたセルをリセット"), "BselCls",
                     QStringLiteral("現在選択されているセルの情報を消します。"), panel);
    side->addWidget(BselCls);
    auto* rowButtons = new QHBoxLayout;
    Binsert = button(QStringLiteral("▼1行挿入"), "Binsert",
                     QStringLiteral("現在の選択行以下を下にずらせて1行挿入します。"), panel);
    Bdelete = button(QStringLiteral("■1行削除"), "Bdelete", QStringLiteral("現在の選択行を削除します。"), panel);
    Binsert->setEnabled(false);
    Bdelete->setEnabled(false);
    rowButtons->addWidget(Binsert);
    rowButtons->addWidget(Bdelete);
    side->addLayout(rowButtons);
    auto* rowNote = redLabel(QStringLiteral("左端の固定列をクリックした直後に、追加・削除をクリックして下さい。"), panel);
    rowNote->setWordWrap(true);
    side->addWidget(rowNote);
    side->addStretch(1);
    auto* saveRow = new QHBoxLayout;
    BzigenCls = button(QStringLiteral("リセット"), "BzigenCls", QStringLiteral("現在の時限設定表示を消去します。"), panel);
    BzigenName = button(QStringLiteral("更　新"), "BzigenName", QStringLiteral("新しい時限設定を保存します。"), panel);
    saveRow->addWidget(BzigenCls);
    saveRow->addWidget(BzigenName);
    side->addLayout(saveRow);
    h->addLayout(side, 1);

    connect(LBzigenmeiList, &QListWidget::itemClicked, this, guardedSlot([this] { LBzigenmeiListClick(); }));
    connect(SGzigenName, &QTableWidget::cellClicked, this, [this](int row, int column) {
        plat::guarded([&] {
            if (column == 0)
                SGzigenNameFixedCellClick(row);
            else
                SGzigenNameClick(row, column);
        });
    });
    connect(SGzigenName, &QTableWidget::cellChanged, this,
            [this](int row, int column) { plat::guarded([&] { gridEdited(row, column); }); });
    const std::pair<QPushButton*, void (TEnvDialog::*)()> handlers[] = {
        {BselCls, &TEnvDialog::BselClsClick},     {BresetZikoku, &TEnvDialog::BresetZikokuClick},
        {BzigenCls, &TEnvDialog::BzigenClsClick}, {Binsert, &TEnvDialog::BinsertClick},
        {Bdelete, &TEnvDialog::BdeleteClick},     {BzigenName, &TEnvDialog::BzigenNameClick}};
    for (const auto& [b, handler] : handlers)
        connect(b, &QPushButton::clicked, this, guardedSlot([this, h = handler] { (this->*h)(); }));
    return panel;
}

bool TEnvDialog::event(QEvent* event)
{
    if (event->type() == QEvent::StatusTip) {
        StatusBar1->showMessage(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QDialog::event(event);
}

void TEnvDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    plat::guarded([this] { FormActivate(); });
}

void TEnvDialog::FormCreate()
{
    LoadZigenTable(zigen_);
    Lzigeninfo->setText(zigenKousei_);
    const QStringList titles{QStringLiteral(" 時限"), QStringLiteral("時限名"), QStringLiteral("開始時間"),
                             QStringLiteral("終了時間")};
    for (int c = 0; c < kGridColumns; ++c)
        SGzigenName->item(0, c)->setText(titles.at(c));
    showGrid();
}

// ---------------------------------------------------------------- management users

void TEnvDialog::FormActivate()
{
    // Each opening starts from the list the login checks; what an earlier
    // opening left unsaved is gone, and so is its half-done input.
    list_ = users_;
    showUsers();
    inputReset();
    Puserinput->setEnabled(false);
    BsaveUser->setEnabled(false);
}

void TEnvDialog::showUsers()
{
    LBhokenuser->clear();
    LBhokenuser->addItems(list_.lines);
}

void TEnvDialog::inputReset()
{
    Euser->clear();
    Epass->clear();
    Epass2->clear();
    selected_ = -1;
    for (QPushButton* b : {BaddU, BeditU, BdelU})
        b->setEnabled(false);
}

void TEnvDialog::LadduserClick()
{
    Puserinput->setEnabled(true);
    inputReset();
    BaddU->setEnabled(true);
    BcanU->setEnabled(true);
    Euser->setFocus();
}

void TEnvDialog::LBhokenuserClick()
{
    const int row = LBhokenuser->currentRow();
    if (row < 0 || row >= list_.lines.size())
        return;
    inputReset();
    const QStringList fields = tavor::SplitCommaText(list_.lines.at(row));
    if (fields.size() != 2)
        return;
    Puserinput->setEnabled(true);
    selected_ = row;
    Euser->setText(fields.at(0));
    Epass->setText(tavor::PassScramble(fields.at(1), tavor::ScrambleMode::Decode));
    showEncoded(fields.at(1));
    for (QPushButton* b : {BeditU, BdelU, BcanU})
        b->setEnabled(true);
}

bool TEnvDialog::EuserKeyPress(int key)
{
    if (key != kEnterKey)
        return false;
    Epass->setFocus();
    return true;
}

bool TEnvDialog::EpassKeyPress(int key)
{
    if (key != kEnterKey)
        return false;
    showEncoded(tavor::PassScramble(Epass->text(), tavor::ScrambleMode::Encode));
    return true;
}

void TEnvDialog::showEncoded(const QString& scrambled)
{
    Epass2->setText(scrambled);
    encodedView_ = true;
    Lpass->setText(QStringLiteral("デコード"));
}

void TEnvDialog::LpassClick()
{
    if (!encodedView_) {
        showEncoded(tavor::PassScramble(Epass->text(), tavor::ScrambleMode::Encode));
        return;
    }
    Epass2->setText(tavor::PassScramble(Epass2->text(), tavor::ScrambleMode::Decode));
    encodedView_ = false;
    Lpass->setText(QStringLiteral("エンコード"));
}

void TEnvDialog::takeTypedUser(qsizetype replacing)
{
    const QString user = Euser->text();
    const QString password = Epass->text();
    if (user.isEmpty()) {
        Euser->setFocus();
        return;
    }
    if (password.isEmpty()) {
        Epass->setFocus();
        return;
    }
    const QString refusal = HokenUserRefusal(list_, user, password, replacing);
    if (!refusal.isEmpty()) {
        plat::showMessage(refusal);
        return;
    }
    const QString line = HokenUserLine(user, password);
    if (replacing < 0)
        list_.lines << line;
    else
        list_.lines[replacing] = line;
    showUsers();
    inputReset();
    Puserinput->setEnabled(false);
    BsaveUser->setEnabled(true);
}

void TEnvDialog::BaddUClick()
{
    takeTypedUser(-1);
}

void TEnvDialog::BeditUClick()
{
    if (selected_ >= 0 && selected_ < list_.lines.size())
        takeTypedUser(selected_);
}

void TEnvDialog::BdelUClick()
{
    if (selected_ < 0 || selected_ >= list_.lines.size())
        return;
    list_.lines.removeAt(selected_);
    showUsers();
    inputReset();
    Puserinput->setEnabled(false);
    BsaveUser->setEnabled(true);
}

void TEnvDialog::BcanUClick()
{
    inputReset();
    Puserinput->setEnabled(false);
}

void TEnvDialog::BsaveUserClick()
{
    const QString refusal = SaveHokenUsers(list_);
    if (!refusal.isEmpty()) {
        plat::showMessage(refusal);
        return;
    }
    // The login checks the saved list from now on.
    users_ = list_;
    plat::showMessage(kSavedMessage);
    inputReset();
    Puserinput->setEnabled(false);
    BsaveUser->setEnabled(false);
}

// ---------------------------------------------------------------- period table

void TEnvDialog::showGrid()
{
    showingGrid_ = true;
    for (int r = 1; r <= kZigenGridRows; ++r) {
        SGzigenName->item(r, 0)->setText((r == markedRow_ ? QStringLiteral("*") : QString()) + ZigenRowLabel(r));
        for (int c = 1; c < kGridColumns; ++c)
            SGzigenName->item(r, c)->setText(gridColumn(zigen_, c).at(r - 1));
    }
    showingGrid_ = false;
}

void TEnvDialog::gridEdited(int row, int column)
{
    if (showingGrid_ || row < 1 || row > kZigenGridRows || column < 1 || column >= kGridColumns)
        return;
    gridColumn(zigen_, column)[row - 1] = SGzigenName->item(row, column)->text();
}

void TEnvDialog::LBzigenmeiListClick()
{
    if (const QListWidgetItem* item = LBzigenmeiList->currentItem())
        pickedName_ = item->text();
}

void TEnvDialog::SGzigenNameClick(int row, int column)
{
    if (row < 1 || row > kZigenGridRows || column < 1 || column >= kGridColumns)
        return;
    QString& cell = gridColumn(zigen_, column)[row - 1];
    if (clearNext_) {
        cell.clear();
        clearNext_ = false;
    } else if (column == 1) {
        if (pickedName_.isEmpty())
            return;
        cell = pickedName_;
        pickedName_.clear();
    } else {
        cell = Ezikoku->text();
    }
    showGrid();
}

void TEnvDialog::unmark()
{
    markedRow_ = 0;
    Binsert->setEnabled(false);
    Bdelete->setEnabled(false);
}

void TEnvDialog::SGzigenNameFixedCellClick(int row)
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

void TEnvDialog::BselClsClick()
{
    clearNext_ = true;
}

void TEnvDialog::BresetZikokuClick()
{
    Ezikoku->clear();
    Ezikoku->setFocus();
}

void TEnvDialog::BzigenClsClick()
{
    ClearZigenRows(zigen_);
    showGrid();
}

void TEnvDialog::BinsertClick()
{
    if (markedRow_ == 0)
        return;
    InsertZigenRow(zigen_, markedRow_);
    unmark();
    showGrid();
}

void TEnvDialog::BdeleteClick()
{
    if (markedRow_ == 0)
        return;
    DeleteZigenRow(zigen_, markedRow_);
    unmark();
    showGrid();
}

void TEnvDialog::BzigenNameClick()
{
    const ZigenLines table = ZigenFileLines(zigen_);
    if (!table.refusal.isEmpty()) {
        plat::showMessage(table.refusal);
        return;
    }
    SaveZigenFile(table.lines, zigen_.encoding);
    if (LoadZigenTable(zigen_) != 0) {
        plat::showMessage(kZigenNotSavedMessage);
        return;
    }
    showGrid();
    plat::showMessage(kSavedMessage);
}

} // namespace carelog
