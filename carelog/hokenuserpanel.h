#pragma once
// The settings dialog's left panel "◇Medoraの管理ユーザー◇": the health
// room's management users, added, changed and deleted in a list of their
// own and saved as the users file.
#include "users.h"

#include "common/linefile.h"

#include <QByteArray>
#include <QFrame>
#include <optional>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace tavor {
class LinkLabel;
}

namespace carelog {

class HokenUserPanel : public QFrame {
    Q_OBJECT
public:
    // `users` is the list the login checks: a save puts the saved list into
    // it.
    HokenUserPanel(tavor::LineList& users, QWidget* parent);

    // The dialog is opened: the users file is read afresh.
    void FormActivate();
    void LadduserClick();
    void LBhokenuserClick();
    bool EuserKeyPress(int key);
    bool EpassKeyPress(int key);
    void LpassClick();
    void BaddUClick();
    void BeditUClick();
    void BdelUClick();
    void BcanUClick();
    void BsaveUserClick();

private:
    void inputReset();
    void showUsers();
    // Starts the list afresh from the file as read, with nothing to save.
    void showFile(const HokenUsersFile& file);
    // Adds or changes (at `replacing`) the typed account after its checks.
    void takeTypedUser(qsizetype replacing);
    void showEncoded(const QString& scrambled);

    tavor::LineList& users_;
    // The list being edited, the picked line (-1: none), and whether Epass2
    // shows the scrambled form.
    tavor::LineList list_;
    std::optional<QByteArray> read_; // the file's bytes when the list was read
    qsizetype selected_ = -1;
    bool encodedView_ = false;

    QListWidget* LBhokenuser = nullptr;
    tavor::LinkLabel* Ladduser = nullptr;
    QFrame* Puserinput = nullptr;
    QLineEdit* Euser = nullptr;
    QLineEdit* Epass = nullptr;
    QLineEdit* Epass2 = nullptr;
    tavor::LinkLabel* Lpass = nullptr;
    QPushButton* BaddU = nullptr;
    QPushButton* BeditU = nullptr;
    QPushButton* BdelU = nullptr;
    QPushButton* BcanU = nullptr;
    QPushButton* BsaveUser = nullptr;
};

} // namespace carelog
