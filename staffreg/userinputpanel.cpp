/*
 * Builds the input panel Pinput, lays its fields out on a six-column grid and moves focus on Enter
 * from one edit to the next. typed() reads the panel into a UserRecord, and showFields and
 * showPassword write one back, so showing a record takes both calls. The password edit Epassword
 * and the scrambled display EpassEncoded work as a pair. Enter in the password scrambles it into
 * the display, and "デコード" switches the display between its stored and decoded forms, with decoded_
 * recording which one is shown. The panel starts disabled.
 */
#include "userinputpanel.h"

#include "staffrules.h"
#include "syozoku.h"

#include "common/formparts.h"
#include "common/passscramble.h"
#include "platform/app.h"
#include "platform/dialogs.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace staffreg {

using plat::guardedSlot;
using tavor::Named;

namespace {

// An edit typed with the input method off (numbers, names of accounts).
QLineEdit* plainEdit(QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    tavor::InputMethodOff(edit);
    return edit;
}

QComboBox* itemCombo(const QStringList& items, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    // Editable with NoInsert, so a typed value is shown and read back as text but is never added
    // to the item list.
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCompleter(nullptr); // a typed text stays as typed
    box->addItems(items);
    box->setMinimumContentsLength(12);
    return box;
}

QLabel* redLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("QLabel { color: red; }"));
    return label;
}

void showFirstItem(QComboBox* box)
{
    // With no items the index becomes -1 and the edit text is emptied, so a text typed earlier
    // does not stay behind.
    box->setCurrentIndex(box->count() > 0 ? 0 : -1);
    box->setEditText(box->count() > 0 ? box->itemText(0) : QString());
}

} // namespace

void SetPasswordMasked(QLineEdit* edit, bool masked)
{
    edit->setEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
    // The mask character is given as a code point (42 is '*'), and the sheet is set in both modes.
    edit->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
}

UserInputPanel::UserInputPanel(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("Pinput"));
    setFrameShape(QFrame::StyledPanel);
    build();
    connectEnterMoves();
    // Disabling the frame disables every child, so nothing can be typed or clicked until a caller
    // enables the panel.
    setEnabled(false);
}

void UserInputPanel::build()
{
    Lseiribangou = Named(new QLabel(this), "Lseiribangou");
    Eusernum = Named(plainEdit(this), "Eusernum");
    Eusername = Named(new QLineEdit(this), "Eusername");
    Euseryomi = Named(new QLineEdit(this), "Euseryomi");
    CBsyozoku1 = Named(itemCombo(SyozokuDefaultItems(1), this), "CBsyozoku1");
    CBstate = Named(itemCombo(kStateItems, this), "CBstate");
    CBsyozoku2 = Named(itemCombo(SyozokuDefaultItems(2), this), "CBsyozoku2");
    Epassword = Named(plainEdit(this), "Epassword");
    SetPasswordMasked(Epassword, true);
    Eacount = Named(plainEdit(this), "Eacount");
    Bunlock = Named(new QPushButton(QStringLiteral("表示"), this), "Bunlock");
    EpassEncoded = Named(new QLineEdit(this), "EpassEncoded");
    // The user cannot type into the display; the panel's methods fill and clear it.
    EpassEncoded->setEnabled(false);
    Bgetnum = Named(new QPushButton(QStringLiteral("自動発番"), this), "Bgetnum");
    Bdecode = Named(new QPushButton(QStringLiteral("デコード"), this), "Bdecode");
    Etennyuu = Named(plainEdit(this), "Etennyuu");
    CBsikaku = Named(itemCombo(kSikakuItems, this), "CBsikaku");
    Etensyutu = Named(plainEdit(this), "Etensyutu");

    auto* grid = new QGridLayout(this);
    grid->setVerticalSpacing(4);
    auto label = [this](const char* text) { return new QLabel(QString::fromUtf8(text), this); };
    grid->addWidget(label("整理番号："), 0, 0);
    grid->addWidget(Lseiribangou, 0, 1);
    grid->addWidget(label("職員番号："), 1, 0);
    auto* numberRow = new QHBoxLayout;
    numberRow->addWidget(Eusernum, 1);
    numberRow->addWidget(Bgetnum);
    grid->addLayout(numberRow, 1, 1);
    grid->addWidget(label("氏　名："), 1, 2);
    grid->addWidget(Eusername, 1, 3);
    grid->addWidget(label("氏名ヨミ："), 1, 4);
    grid->addWidget(Euseryomi, 1, 5);
    grid->addWidget(label("所属１："), 2, 0);
    grid->addWidget(CBsyozoku1, 2, 1);
    grid->addWidget(label("状　態："), 2, 2);
    grid->addWidget(CBstate, 2, 3);
    grid->addWidget(label("所属２："), 2, 4);
    grid->addWidget(CBsyozoku2, 2, 5);
    grid->addWidget(label("パスワード："), 3, 0);
    auto* passwordRow = new QHBoxLayout;
    passwordRow->addWidget(Epassword, 1);
    passwordRow->addWidget(redLabel(QStringLiteral("ｴﾝﾀｰ"), this));
    passwordRow->addWidget(Bunlock);
    grid->addLayout(passwordRow, 3, 1);
    auto* encodedRow = new QHBoxLayout;
    encodedRow->addWidget(EpassEncoded, 1);
    encodedRow->addWidget(Bdecode);
    grid->addLayout(encodedRow, 3, 3);
    grid->addWidget(label("ﾕｰｻﾞｰ名："), 3, 4);
    grid->addWidget(Eacount, 3, 5);
    grid->addWidget(new QLabel(QStringLiteral("使用できる文字は、半角英数字及び $ & @ _ - です。"), this), 4, 1, 1, 3);
    grid->addWidget(label("転　入："), 5, 0);
    grid->addWidget(Etennyuu, 5, 1);
    grid->addWidget(label("資　格："), 5, 2);
    grid->addWidget(CBsikaku, 5, 3);
    grid->addWidget(label("転　出："), 5, 4);
    grid->addWidget(Etensyutu, 5, 5);
    // Only the field columns stretch, so the label columns 0, 2 and 4 keep their natural width.
    for (int column : {1, 3, 5})
        grid->setColumnStretch(column, 1);

    // Tab order follows this array, not the grid: the account name comes right after the password,
    // and the four buttons come before the transfer and qualification fields.
    QWidget* order[] = {Eusernum, Eusername, Euseryomi, CBsyozoku1, CBstate, CBsyozoku2, Epassword, Eacount,
                        Bunlock,  EpassEncoded, Bgetnum, Bdecode,   Etennyuu, CBsikaku, Etensyutu};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(Epassword, &QLineEdit::returnPressed, this, guardedSlot([this] { EpasswordKeyPress(); }));
    connect(Bunlock, &QPushButton::clicked, this, guardedSlot([this] { BunlockClick(); }));
    connect(Bdecode, &QPushButton::clicked, this, guardedSlot([this] { BdecodeClick(); }));
}

void UserInputPanel::connectEnterMoves()
{
    // Epassword is not a source because its Enter scrambles the password. The account name leads
    // to the password, and both transfer edits jump back to the account name. The combos take no
    // part.
    const std::pair<QLineEdit*, QLineEdit*> moves[] = {{Eusernum, Eusername}, {Eusername, Euseryomi},
                                                       {Euseryomi, Eacount},  {Eacount, Epassword},
                                                       {Etennyuu, Eacount},   {Etensyutu, Eacount}};
    for (const auto& [from, to] : moves) {
        // A structured binding cannot be captured by a lambda before C++20, so the target pointer
        // is copied into a plain variable first.
        QLineEdit* next = to;
        connect(from, &QLineEdit::returnPressed, this, guardedSlot([next] { next->setFocus(); }));
    }
}

// The password is read as typed, unscrambled. Lseiribangou and the scrambled display are not read.
UserRecord UserInputPanel::typed() const
{
    UserRecord record;
    record[kUsernum] = tavor::EditText(Eusernum);
    record[kUsername] = tavor::EditText(Eusername);
    record[kUseryomi] = tavor::EditText(Euseryomi);
    record[kSyozoku1] = tavor::EditText(CBsyozoku1);
    record[kSyozoku2] = tavor::EditText(CBsyozoku2);
    record[kAcount] = tavor::EditText(Eacount);
    record[kPassword] = tavor::EditText(Epassword);
    record[kSikaku] = tavor::EditText(CBsikaku);
    record[kState] = tavor::EditText(CBstate);
    record[kTennyuu] = tavor::EditText(Etennyuu);
    record[kTensyutu] = tavor::EditText(Etensyutu);
    return record;
}

void UserInputPanel::showFields(const UserRecord& record)
{
    Eusernum->setText(record[kUsernum]);
    Eusername->setText(record[kUsername]);
    Euseryomi->setText(record[kUseryomi]);
    // setEditText shows the stored value even when it is not one of the combo's items.
    CBsyozoku1->setEditText(record[kSyozoku1]);
    CBsyozoku2->setEditText(record[kSyozoku2]);
    Eacount->setText(record[kAcount]);
    CBsikaku->setEditText(record[kSikaku]);
    CBstate->setEditText(record[kState]);
    Etennyuu->setText(record[kTennyuu]);
    Etensyutu->setText(record[kTensyutu]);
}

// An empty decode result counts as failure, and then both edits are emptied. A stored value that
// does not decode therefore shows "" in both and returns false. An empty stored password also
// returns false.
bool UserInputPanel::showPassword(const QString& stored)
{
    const QString password = tavor::PassScramble(stored, tavor::ScrambleMode::Decode);
    Epassword->setText(password);
    EpassEncoded->setText(password.isEmpty() ? QString() : stored);
    return !password.isEmpty();
}

void UserInputPanel::clearFields()
{
    // Echo mode and decoded_ are left untouched, so the mask and the display direction carry over
    // to the next record.
    for (QLineEdit* edit : {Eusernum, Eusername, Euseryomi, Eacount, Epassword, EpassEncoded, Etennyuu, Etensyutu})
        edit->clear();
    for (QComboBox* box : {CBsyozoku1, CBsyozoku2, CBsikaku, CBstate})
        showFirstItem(box);
}

void UserInputPanel::setSyozokuItems(int list, const QStringList& items)
{
    // List 1 is chosen by the value SyozokuListNumber returns; any other value picks CBsyozoku2.
    QComboBox* box = SyozokuListNumber(list) == 1 ? CBsyozoku1 : CBsyozoku2;
    // Blocking keeps the clear and refill from emitting index and text signals to listeners while
    // the text is restored.
    const QSignalBlocker blocker(box);
    const QString text = box->currentText();
    box->clear();
    box->addItems(items);
    // The index becomes the matching new item, or -1 if the text is not in the new list. The edit
    // text is then set back, so a typed value outside the list survives the refill.
    box->setCurrentIndex(box->findText(text));
    box->setEditText(text);
}

bool UserInputPanel::passwordMasked() const
{
    return Epassword->echoMode() == QLineEdit::Password;
}

void UserInputPanel::EpasswordKeyPress()
{
    // An empty password empties the display rather than scrambling "".
    if (tavor::EditText(Epassword).isEmpty()) {
        EpassEncoded->clear();
        return;
    }
    const tavor::ScrambledPassword password = tavor::ScrambleTypedPassword(tavor::EditText(Epassword));
    // On a refusal only the message is shown, and the display keeps its previous content.
    if (!password.refusal.isEmpty()) {
        plat::showMessage(password.refusal);
        return;
    }
    EpassEncoded->setText(password.scrambled);
}

void UserInputPanel::BunlockClick()
{
    SetPasswordMasked(Epassword, !passwordMasked());
}

void UserInputPanel::BdecodeClick()
{
    // decoded_ chooses the direction. When it is false the display holds the stored form and is
    // decoded; when it is true it is encoded back. An empty result shows the message without
    // toggling, so the button label stays in step with the display.
    const QString converted = tavor::PassScramble(EpassEncoded->text(), decoded_ ? tavor::ScrambleMode::Encode : tavor::ScrambleMode::Decode);
    if (converted.isEmpty()) {
        plat::showMessage(tavor::kBadPasswordMessage);
        return;
    }
    EpassEncoded->setText(converted);
    decoded_ = !decoded_;
    // The button names the conversion the next click will make.
    Bdecode->setText(decoded_ ? QStringLiteral("エンコード") : QStringLiteral("デコード"));
}

} // namespace staffreg
