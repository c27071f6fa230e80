/*
 * Edits the health room's management accounts in a working copy of the users file and saves them
 * back. FormActivate reads the file. A list click or the add link opens the input frame, and the
 * add, change and delete buttons rewrite only the working list. 更新保存 alone hands that list, with
 * the bytes first read, to SaveHokenUsers. A successful save also replaces the login's list
 * `users_`; a save refused because the file changed elsewhere shows the file's current list
 * instead.
 */
#include "hokenuserpanel.h"

#include "envparts.h"
#include "formkit.h"
#include "users.h"

#include "common/passscramble.h"
#include "common/textrules.h"
#include "platform/dialogs.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace carelog {

HokenUserPanel::HokenUserPanel(tavor::LineList& users, QWidget* parent) : QFrame(parent), users_(users)
{
    setFrameShape(QFrame::StyledPanel);
    setFixedWidth(330);
    auto* v = new QVBoxLayout(this);
    v->addWidget(boldLabel(QStringLiteral("◇Medoraの管理ユーザー◇"), this));
    LBhokenuser = Named(new QListWidget(this), "LBhokenuser", QStringLiteral("編集するデータをクリックして下さい。"));
    v->addWidget(LBhokenuser, 1);
    Ladduser = Named(new LinkLabel(QStringLiteral("追加する時は最初にここをクリック"), this), "Ladduser",
                     QStringLiteral("アカウントを追加する場合は、最初にこのリンクをクリックして、追加モードにして下さい。"));
    v->addWidget(Ladduser);

    Puserinput = Named(new QFrame(this), "Puserinput");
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
    BaddU = plainButton(QStringLiteral("追加"), "BaddU",
                        QStringLiteral("入力したデータをリストに追加します。＜更新保存＞をクリックするまでは保存されません。"),
                        this);
    BeditU = plainButton(QStringLiteral("変更"), "BeditU",
                         QStringLiteral("修正したデータをリストに戻します。＜更新保存＞をクリックするまでは保存されません。"),
                         this);
    BdelU = plainButton(QStringLiteral("削除"), "BdelU",
                        QStringLiteral("選択したデータを削除します。＜更新保存＞をクリックするまでは、保存されません。"),
                        this);
    BcanU = plainButton(QStringLiteral("中止"), "BcanU", {}, this);
    BsaveUser = plainButton(QStringLiteral("更新保存"), "BsaveUser", QStringLiteral("変更したリストを保存します。"), this);
    buttons->addWidget(BaddU, 0, 0);
    buttons->addWidget(BeditU, 0, 1);
    buttons->addWidget(BdelU, 0, 2);
    buttons->addWidget(BcanU, 1, 0);
    buttons->addWidget(BsaveUser, 1, 1, 1, 2);
    // Every control starts closed: the input frame stays disabled until the add link or a list
    // line opens it, and add, change, delete and save wait for a mode or an edit; only 中止 is live.
    for (QPushButton* b : {BaddU, BeditU, BdelU, BsaveUser})
        b->setEnabled(false);
    v->addLayout(buttons);

    connect(Ladduser, &LinkLabel::clicked, this, guardedSlot([this] { LadduserClick(); }));
    connect(LBhokenuser, &QListWidget::itemClicked, this, guardedSlot([this] { LBhokenuserClick(); }));
    onKeyPress(Euser, [this](int key) { return EuserKeyPress(key); });
    onKeyPress(Epass, [this](int key) { return EpassKeyPress(key); });
    connect(Lpass, &LinkLabel::clicked, this, guardedSlot([this] { LpassClick(); }));
    // The five buttons are wired from one table of member-function pointers; each lambda copies
    // its pointer as h and calls it on this panel.
    const std::pair<QPushButton*, void (HokenUserPanel::*)()> handlers[] = {
        {BaddU, &HokenUserPanel::BaddUClick}, {BeditU, &HokenUserPanel::BeditUClick}, {BdelU, &HokenUserPanel::BdelUClick},
        {BcanU, &HokenUserPanel::BcanUClick}, {BsaveUser, &HokenUserPanel::BsaveUserClick}};
    for (const auto& [b, handler] : handlers)
        connect(b, &QPushButton::clicked, this, guardedSlot([this, h = handler] { (this->*h)(); }));
}

void HokenUserPanel::FormActivate()
{
    // Each opening starts from the users file as it stands now, which other
    // terminals may have changed; what an earlier opening left unsaved is
    // gone, and so is its half-done input.
    showFile(ReadHokenUsers());
}

void HokenUserPanel::showFile(const HokenUsersFile& file)
{
    list_ = file.list;
    // read_ keeps the bytes this list came from; BsaveUserClick passes them to SaveHokenUsers with
    // the edited list.
    read_ = file.bytes;
    showUsers();
    inputReset();
    Puserinput->setEnabled(false);
    // Nothing is unsaved after a fresh read, so saving stays off until an add, change or delete.
    BsaveUser->setEnabled(false);
}

void HokenUserPanel::showUsers()
{
    LBhokenuser->clear();
    LBhokenuser->addItems(list_.lines);
}

void HokenUserPanel::inputReset()
{
    Euser->clear();
    Epass->clear();
    Epass2->clear();
    // -1 means no line is picked, which BeditUClick and BdelUClick check before touching list_; 中止
    // stays enabled because it only closes the input.
    selected_ = -1;
    for (QPushButton* b : {BaddU, BeditU, BdelU})
        b->setEnabled(false);
}

void HokenUserPanel::LadduserClick()
{
    Puserinput->setEnabled(true);
    inputReset();
    BaddU->setEnabled(true);
    BcanU->setEnabled(true);
    Euser->setFocus();
}

void HokenUserPanel::LBhokenuserClick()
{
    const int row = LBhokenuser->currentRow();
    if (row < 0 || row >= list_.lines.size())
        return;
    // The input is reset before the line is split, so a line that does not give exactly two fields
    // (user, scrambled password) leaves nothing picked and change and delete off.
    inputReset();
    const QStringList fields = tavor::SplitCommaText(list_.lines.at(row));
    if (fields.size() != 2)
        return;
    Puserinput->setEnabled(true);
    selected_ = row;
    Euser->setText(fields.at(0));
    // Epass gets the decoded password for editing while Epass2 shows the stored scrambled field,
    // putting the link into its デコード state.
    Epass->setText(tavor::PassScramble(fields.at(1), tavor::ScrambleMode::Decode));
    showEncoded(fields.at(1));
    for (QPushButton* b : {BeditU, BdelU, BcanU})
        b->setEnabled(true);
}

bool HokenUserPanel::EuserKeyPress(int key)
{
    // Only Enter is taken (true); any other key returns false.
    if (key != kEnterKey)
        return false;
    Epass->setFocus();
    return true;
}

bool HokenUserPanel::EpassKeyPress(int key)
{
    if (key != kEnterKey)
        return false;
    showEncoded(tavor::PassScramble(tavor::EditText(Epass), tavor::ScrambleMode::Encode));
    return true;
}

void HokenUserPanel::showEncoded(const QString& scrambled)
{
    Epass2->setText(scrambled);
    encodedView_ = true;
    Lpass->setText(QStringLiteral("デコード"));
}

void HokenUserPanel::LpassClick()
{
    if (!encodedView_) {
        showEncoded(tavor::PassScramble(tavor::EditText(Epass), tavor::ScrambleMode::Encode));
        return;
    }
    // In the scrambled view the link decodes Epass2's own text in place; Epass is never changed by
    // the link, so each click flips between the two views.
    Epass2->setText(tavor::PassScramble(Epass2->text(), tavor::ScrambleMode::Decode));
    encodedView_ = false;
    Lpass->setText(QStringLiteral("エンコード"));
}

void HokenUserPanel::takeTypedUser(qsizetype replacing)
{
    const QString user = tavor::EditText(Euser);
    const QString password = tavor::EditText(Epass);
    // An empty user or password only moves the focus to that box: no message, and the input stays
    // open.
    if (user.isEmpty()) {
        Euser->setFocus();
        return;
    }
    if (password.isEmpty()) {
        Epass->setFocus();
        return;
    }
    // HokenUserRefusal gets the list, the typed pair and the index being replaced (-1 for an add);
    // a non-empty text refuses and keeps the input as typed.
    const QString refusal = HokenUserRefusal(list_, user, password, replacing);
    if (!refusal.isEmpty()) {
        plat::showMessage(refusal);
        return;
    }
    const QString line = HokenUserLine(user, password);
    // -1 appends a new line; any other index overwrites that line, so its place in the list stays.
    if (replacing < 0)
        list_.lines << line;
    else
        list_.lines[replacing] = line;
    showUsers();
    inputReset();
    Puserinput->setEnabled(false);
    BsaveUser->setEnabled(true);
}

void HokenUserPanel::BaddUClick()
{
    takeTypedUser(-1);
}

void HokenUserPanel::BeditUClick()
{
    if (selected_ >= 0 && selected_ < list_.lines.size())
        takeTypedUser(selected_);
}

void HokenUserPanel::BdelUClick()
{
    if (selected_ < 0 || selected_ >= list_.lines.size())
        return;
    // Deleting asks nothing; the removal lives only in list_ until 更新保存.
    list_.lines.removeAt(selected_);
    showUsers();
    inputReset();
    Puserinput->setEnabled(false);
    BsaveUser->setEnabled(true);
}

void HokenUserPanel::BcanUClick()
{
    inputReset();
    Puserinput->setEnabled(false);
}

void HokenUserPanel::BsaveUserClick()
{
    const HokenUsersSaved saved = SaveHokenUsers(list_, read_);
    if (saved.changedElsewhere) {
        // Another terminal's change stands: the nurse makes hers again on it.
        plat::showMessage(saved.refusal);
        showFile(saved.file);
        return;
    }
    // Any other refusal keeps the edited list, so the save can be tried again.
    if (!saved.refusal.isEmpty()) {
        plat::showMessage(saved.refusal);
        return;
    }
    // The login checks the saved list from now on.
    users_ = saved.file.list;
    plat::showMessage(kSavedMessage);
    // Showing the saved file resets read_ to the saved file's bytes, so the next save is checked
    // against them.
    showFile(saved.file);
}

} // namespace carelog
