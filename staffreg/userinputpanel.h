#pragma once
// The input panel Pinput: the fields of one staff record, the password with
// its scrambled display, and the buttons "表示", "自動発番" and "デコード".
#include "userfile.h"

#include <QFrame>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace staffreg {

inline const QStringList kStateItems = {QStringLiteral("0:有効"), QStringLiteral("1:無効"),
                                        QStringLiteral("2:転出・退職")};
inline const QStringList kSikakuItems = {QStringLiteral("0:一般"), QStringLiteral("1:操作者"),
                                         QStringLiteral("2:管理者")};

// Masks a password edit with "*", or shows its characters.
void SetPasswordMasked(QLineEdit* edit, bool masked);

class UserInputPanel : public QFrame {
    Q_OBJECT
public:
    explicit UserInputPanel(QWidget* parent);

    // The record as the panel shows it, the password as typed.
    UserRecord typed() const;
    // Shows a record's fields, the password and its display excepted.
    void showFields(const UserRecord& record);
    // Shows a record's password, decoded, and its stored form in the
    // display; false when it does not decode (both are emptied then, so
    // that no password of another record stays).
    bool showPassword(const QString& stored);
    // Empties the fields, the password and its display and sets the combos to
    // their first item; the password mask and view stay as they are.
    void clearFields();
    // Replaces the items of an affiliation combo (1 or 2), keeping its text.
    void setSyozokuItems(int list, const QStringList& items);
    bool passwordMasked() const;
    bool displayDecoded() const { return decoded_; }

    // Enter in the password edit: scrambles it into the display.
    void EpasswordKeyPress();
    // "表示": shows or masks the password.
    void BunlockClick();
    // "デコード" / "エンコード": converts the display.
    void BdecodeClick();

    QLabel* Lseiribangou = nullptr;
    QLineEdit* Eusernum = nullptr;
    QLineEdit* Eusername = nullptr;
    QLineEdit* Euseryomi = nullptr;
    QComboBox* CBsyozoku1 = nullptr;
    QComboBox* CBstate = nullptr;
    QComboBox* CBsyozoku2 = nullptr;
    QLineEdit* Epassword = nullptr;
    QLineEdit* Eacount = nullptr;
    QPushButton* Bunlock = nullptr;
    QLineEdit* EpassEncoded = nullptr;
    QPushButton* Bgetnum = nullptr;
    QPushButton* Bdecode = nullptr;
    QLineEdit* Etennyuu = nullptr;
    QComboBox* CBsikaku = nullptr;
    QLineEdit* Etensyutu = nullptr;

private:
    void build();
    void connectEnterMoves();
    bool decoded_ = false;
};

} // namespace staffreg
