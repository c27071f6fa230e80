/*
 * Builds and runs the staff-register window: a table over the in-memory register reg_, an input
 * panel for one record, and an affiliation settings panel placed over the table's right side.
 * FormCreate fills reg_ at start-up from the terminal file, the school name, the affiliation lists
 * and then the staff file. Adding, editing and deleting all work on targetRow_, the 1-based record
 * row the input panel edits. The link or a click on the grid sets it, the buttons write or delete
 * it, and closeInput sets it back to 0. SaveUserFile is called only from BsaveUserClick, and the
 * buttons are enabled and disabled to follow this sequence.
 */
#include "mainform.h"

#include "passwordcelldelegate.h"
#include "staffrules.h"
#include "syozokupanel.h"
#include "usergridmodel.h"
#include "userinputpanel.h"

#include "common/formparts.h"
#include "common/launch.h"
#include "common/linklabel.h"
#include "common/passscramble.h"
#include "platform/app.h"
#include "platform/dialogs.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace staffreg {

using plat::guardedSlot;
using tavor::LinkLabel;
using tavor::Named;

namespace {

constexpr int kClientWidth = 1006;
constexpr int kClientHeight = 640;
// Width in pixels of each grid column, indexed like the model's columns.
constexpr int kColumnWidths[UserGridModel::kColumns] = {50,  79,  110, 106, 109, 102, 133, 133,
                                                        79,  57,  138, 64,  64,  64,  64};

QLabel* redNote(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("QLabel { color: red; }"));
    return label;
}

} // namespace

QString KeptLinesMessage(int count)
{
    // The count is placed into %1, so 3 unshown lines give a message that begins with 3 lines.
    return QStringLiteral("職員データの%1行は読み取れない形式か999件を超える分のため、表に表示していません。\n"
                          "これらの行は保存しても失われず、そのまま残ります。")
        .arg(count);
}

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent)
{
    // The widgets must exist before FormCreate fills them. FormCreate runs inside plat::guarded,
    // so an error in it is handled there and does not leave the constructor.
    buildWindow();
    plat::guarded([this] { FormCreate(); });
}

TMainForm::~TMainForm() = default;

void TMainForm::buildWindow()
{
    QVBoxLayout* layout = tavor::SetUpMainWindow(this, kCaption);
    QWidget* central = centralWidget();
    buildMenu();

    auto* top = new QHBoxLayout;
    top->addWidget(tavor::TitleLabel(QStringLiteral("学校職員を追加・編集します"), central));
    top->addStretch();
    Lschool = Named(new QLabel(central), "Lschool");
    LtanmatuNUM = Named(new QLabel(kNoTanmatuLabel, central), "LtanmatuNUM");
    top->addWidget(Lschool);
    top->addSpacing(24);
    top->addWidget(LtanmatuNUM);
    layout->addLayout(top);

    // The grid, with the settings panel over its right part while shown.
    auto* gridArea = new QWidget(central);
    auto* gridLayout = new QGridLayout(gridArea);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    SGuser = Named(new QTableView(gridArea), "SGuser");
    // The model is built over reg_, so every change to reg_ needs grid_->refresh() before the
    // table shows it.
    grid_ = new UserGridModel(reg_, this);
    SGuser->setModel(grid_);
    SGuser->verticalHeader()->hide();
    SGuser->verticalHeader()->setDefaultSectionSize(18);
    SGuser->verticalHeader()->setMinimumSectionSize(18);
    SGuser->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    SGuser->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    // The lambda reads Pinput only when an editor opens, so Pinput can still be created after this
    // line, as it is below.
    SGuser->setItemDelegate(new PasswordCellDelegate([this] { return Pinput->passwordMasked(); }, SGuser));
    for (int column = 0; column < UserGridModel::kColumns; ++column)
        SGuser->setColumnWidth(column, kColumnWidths[column]);
    Psettei = new SyozokuPanel(gridArea);
    gridLayout->addWidget(SGuser, 0, 0);
    gridLayout->addWidget(Psettei, 0, 0, Qt::AlignRight);
    layout->addWidget(gridArea, 1);

    Pinput = new UserInputPanel(central);
    layout->addWidget(Pinput);
    layout->addWidget(buildButtons(central));

    connect(SGuser, &QTableView::clicked, this, guardedSlot([this] { SGuserClick(); }));
    // The row argument has to be passed on, so plat::guarded is used here instead of guardedSlot.
    connect(grid_, &UserGridModel::edited, this, [this](int row) { plat::guarded([&] { cellEdited(row); }); });
    // The refusal is shown once the grid's editor has closed.
    connect(grid_, &UserGridModel::refused, this,
            guardedSlot([this] { plat::showMessage(grid_->takeRefusal()); }), Qt::QueuedConnection);
    connect(Pinput->Bgetnum, &QPushButton::clicked, this, guardedSlot([this] { BgetnumClick(); }));
    connect(Psettei, &SyozokuPanel::comboItemsChanged, this, guardedSlot([this] { showSyozokuItems(); }));

    // The menu bar's height is added so the area below it keeps the 640-pixel client height.
    resize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());
}

QWidget* TMainForm::buildButtons(QWidget* parent)
{
    auto* area = new QWidget(parent);
    auto* grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);
    Ltuika = Named(new LinkLabel(QStringLiteral("職員を追加する"), area), "Ltuika");
    auto* linkRow = new QHBoxLayout;
    linkRow->addWidget(Ltuika);
    linkRow->addWidget(redNote(QStringLiteral("教室を追加する場合は、まずこのリンクをクリックして下さい。"), area));
    linkRow->addStretch();
    grid->addLayout(linkRow, 0, 0, 1, 2);

    Badd = Named(new QPushButton(QStringLiteral("追加"), area), "Badd");
    Bedit = Named(new QPushButton(QStringLiteral("編集"), area), "Bedit");
    Bdel = Named(new QPushButton(QStringLiteral("削除"), area), "Bdel");
    Bcan = Named(new QPushButton(QStringLiteral("中止"), area), "Bcan");
    BsaveUser = Named(new QPushButton(QStringLiteral("変更を保存"), area), "BsaveUser");
    BBclose = Named(new QPushButton(QStringLiteral("閉じる"), area), "BBclose");
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {Badd, Bedit, Bdel, Bcan}) {
        // These start disabled: the link enables 追加 and 中止, and a grid click enables 編集, 削除 and
        // 中止.
        button->setEnabled(false);
        buttons->addWidget(button);
    }
    BsaveUser->setEnabled(false);
    buttons->addSpacing(24);
    buttons->addWidget(BsaveUser);
    buttons->addWidget(redNote(QStringLiteral("このボタンをクリックするまでは、データの更新は行われません。"), area));
    buttons->addStretch();
    buttons->addWidget(BBclose);
    grid->addLayout(buttons, 1, 0, 1, 2);

    connect(Ltuika, &LinkLabel::clicked, this, guardedSlot([this] { LtuikaClick(); }));
    connect(Badd, &QPushButton::clicked, this, guardedSlot([this] { BaddClick(); }));
    connect(Bedit, &QPushButton::clicked, this, guardedSlot([this] { BeditClick(); }));
    connect(Bdel, &QPushButton::clicked, this, guardedSlot([this] { BdelClick(); }));
    connect(Bcan, &QPushButton::clicked, this, guardedSlot([this] { BcanClick(); }));
    connect(BsaveUser, &QPushButton::clicked, this, guardedSlot([this] { BsaveUserClick(); }));
    connect(BBclose, &QPushButton::clicked, this, guardedSlot([this] { close(); }));
    return area;
}

void TMainForm::buildMenu()
{
    QMenu* menu = menuBar()->addMenu(QStringLiteral("メニュー"));
    menu->setObjectName(QStringLiteral("N1"));
    N2 = Named(menu->addAction(QStringLiteral("このメニューを終了する")), "N2");
    // 設定 is an action directly on the menu bar, not a menu. Choosing it toggles the settings
    // panel.
    N3 = Named(menuBar()->addAction(QStringLiteral("設定")), "N3");
    QMenu* help = menuBar()->addMenu(QStringLiteral("ヘルプ"));
    help->setObjectName(QStringLiteral("N4"));
    N5 = Named(help->addAction(QStringLiteral("バージョン情報")), "N5");
    connect(N2, &QAction::triggered, this, guardedSlot([this] { N2Click(); }));
    connect(N3, &QAction::triggered, this, guardedSlot([this] { N3Click(); }));
    connect(N5, &QAction::triggered, this, guardedSlot([this] { N5Click(); }));
}

void TMainForm::showSyozokuItems()
{
    // Lists 1 and 2 each fill the matching affiliation combo in the input panel from the settings
    // panel's chosen list.
    for (int list : {1, 2})
        Pinput->setSyozokuItems(list, ChosenList(Psettei->lists(), list).comboItems);
}

void TMainForm::FormCreate()
{
    if (!tavor::LaunchCodeOk(tavor::kStaffregCode)) {
        plat::showMessage(tavor::StandaloneRefusedMessage());
        // Loading still goes on after the end request. Only the kept-lines message below checks
        // for that request.
        plat::requestEnd();
    }
    // Each file in its own step: one that cannot be read is told and leaves
    // the others loaded.
    const bool tanmatuRead = plat::guarded([this] { loadTanmatu(); });
    plat::guarded([this] { readSchoolName(); });
    Psettei->LoadSyozokuLists();
    Pinput->clearFields();
    if (tanmatuRead)
        plat::guarded([this] { LoadUserFile(UserFilePath(tanmatu_.dataRoot), reg_); });
    else
        reg_.unread = true; // the terminal file names the drive of the staff file
    // The grid is refreshed in both cases, so it shows whatever reg_ holds after loading.
    grid_->refresh();
    if (!reg_.keptLines.isEmpty() && !plat::endRequested())
        plat::showMessage(KeptLinesMessage(int(reg_.keptLines.size())));
}

void TMainForm::loadTanmatu()
{
    tavor::LoadTanmatuInfo(tanmatu_);
    if (tanmatu_.badDrive)
        plat::showMessage(tavor::BadDriveCurrentDriveMessage(*tanmatu_.badDrive));
    // Without a terminal number the label keeps kNoTanmatuLabel.
    if (tanmatu_.number)
        LtanmatuNUM->setText(tanmatu_.numberLabel());
}

void TMainForm::readSchoolName()
{
    QString school = Lschool->text();
    // ReadSchoolName starts from the label's current text, and the label shows whatever that text
    // holds afterwards.
    ReadSchoolName(tanmatu_.dataRoot, school);
    Lschool->setText(school);
}

void TMainForm::FormActivate()
{
    grid_->showTitles();
}

void TMainForm::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // ActivationChange fires both when the window gains focus and when it loses it. The
    // isActiveWindow test keeps only the gain.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

bool TMainForm::FormCloseQuery()
{
    return true;
}

void TMainForm::ClearUserInput(int mode)
{
    if (mode == 1) {
        // With 12 records the target is row 13. With 999 records it would be 0, which is why
        // LtuikaClick checks that case first.
        targetRow_ = FirstFreeRow(reg_.rows);
        Pinput->Lseiribangou->setText(QString::number(targetRow_));
    } else {
        Pinput->Lseiribangou->clear();
    }
    Pinput->clearFields();
}

void TMainForm::LtuikaClick()
{
    if (FirstFreeRow(reg_.rows) == 0) {
        plat::showMessage(kRegisterFullMessage);
        return;
    }
    ClearUserInput(1);
    Pinput->setEnabled(true);
    Badd->setEnabled(true);
    Bcan->setEnabled(true);
    Pinput->Eusernum->setFocus();
}

bool TMainForm::writeTargetRow(WriteKind kind)
{
    // On a refusal the panel keeps what was typed, so it can be corrected. Otherwise WriteRecord
    // replaces the target row's record or adds a new one at the first free row.
    const CheckedUser checked = CheckUserInput(Pinput->typed(), targetRow_, kind, reg_);
    if (!checked.refusal.isEmpty()) {
        plat::showMessage(checked.refusal);
        return false;
    }
    WriteRecord(reg_.rows, targetRow_, checked.record);
    grid_->refresh();
    return true;
}

void TMainForm::closeInput()
{
    ClearUserInput(0);
    // Resetting targetRow_ to 0 makes a later 削除 without a new grid click refuse with
    // kNoRowMessage.
    targetRow_ = 0;
    Pinput->setEnabled(false);
}

void TMainForm::BaddClick()
{
    if (!writeTargetRow(WriteKind::Add))
        return;
    closeInput();
    Badd->setEnabled(false);
    Bcan->setEnabled(false);
    // The record is only in reg_ until 変更を保存 is clicked, so that button is enabled.
    BsaveUser->setEnabled(true);
}

bool TMainForm::showTargetRecord()
{
    // targetRow_ must already be in the range 1 to reg_.rows.size(), and the record sits at index
    // targetRow_ − 1.
    const UserRecord& record = reg_.rows[std::size_t(targetRow_ - 1)];
    Pinput->Lseiribangou->setText(QString::number(targetRow_));
    Pinput->showFields(record);
    return Pinput->showPassword(record[kPassword]);
}

void TMainForm::SGuserClick()
{
    // The view's row is 0-based. No current index gives −1 + 1 = 0, which the range check rejects,
    // as it does any row past the last record.
    const int row = SGuser->currentIndex().row() + 1;
    if (row < 1 || row > int(reg_.rows.size()))
        return;
    targetRow_ = row;
    // The record is shown even when its password cannot be decoded. The message only warns that
    // the password edits are empty.
    if (!showTargetRecord())
        plat::showMessage(tavor::kBadPasswordMessage);
    Badd->setEnabled(false);
    for (QPushButton* button : {Bedit, Bdel, Bcan})
        button->setEnabled(true);
    Pinput->setEnabled(true);
}

void TMainForm::cellEdited(int row)
{
    BsaveUser->setEnabled(true);
    // The record in the input panel is shown as it now stands, so that "編集"
    // writes the edited cell, not the value it had before.
    if (row == targetRow_)
        showTargetRecord();
}

void TMainForm::BeditClick()
{
    if (!writeTargetRow(WriteKind::Edit))
        return;
    closeInput();
    Bedit->setEnabled(false);
    Bdel->setEnabled(false);
    Bcan->setEnabled(false);
    BsaveUser->setEnabled(true);
}

void TMainForm::BdelClick()
{
    if (targetRow_ < 1) {
        plat::showMessage(kNoRowMessage);
        return;
    }
    // The records after the deleted one each move up one row, so row numbers shown earlier no
    // longer match.
    DeleteRecord(reg_.rows, targetRow_);
    grid_->refresh();
    closeInput();
    Bedit->setEnabled(false);
    Bdel->setEnabled(false);
    Bcan->setEnabled(false);
    BsaveUser->setEnabled(true);
    BsaveUser->setFocus();
}

void TMainForm::BcanClick()
{
    closeInput();
    // 変更を保存 stays as it is, so changes not yet saved can still be saved after cancelling.
    for (QPushButton* button : {Badd, Bedit, Bdel, Bcan})
        button->setEnabled(false);
}

void TMainForm::BsaveUserClick()
{
    const int result = SaveUserFile(UserFilePath(tanmatu_.dataRoot), reg_);
    // 0 means the file was saved, 9 means there were no records, and kUserFileUnread means the
    // file was never read. Any other code is appended to the message.
    if (result == 0)
        plat::showMessage(kSavedMessage);
    else if (result == 9)
        plat::showMessage(kNoRecordsMessage);
    else if (result == kUserFileUnread)
        plat::showMessage(kUnreadMessage);
    else
        plat::showMessage(kNotSavedMessage + QString::number(result));
    // These are disabled whatever the result was.
    for (QPushButton* button : {Badd, Bedit, Bdel, BsaveUser})
        button->setEnabled(false);
}

void TMainForm::BgetnumClick()
{
    // With staff numbers 1003 and 1010 the proposal is 1011, and with no records it is 1001.
    const std::optional<int> number = NextStaffNumber(reg_.rows);
    if (!number) {
        plat::showMessage(kNoMoreNumbersMessage);
        return;
    }
    Pinput->Eusernum->setText(QString::number(*number));
    Pinput->Eusername->setFocus();
}

void TMainForm::N2Click()
{
    close();
}

void TMainForm::N3Click()
{
    // Flips between shown and hidden each time it is chosen.
    Psettei->setVisible(Psettei->isHidden());
}

void TMainForm::N5Click()
{
    plat::showMessage(kVersionMessage);
}

} // namespace staffreg
