#pragma once
// The settings dialog "Medora・設定": the health room's management users
// (left) and the school's period timetable (right). Created once at start,
// after the main window; its creation loads the period table.
#include "zigen.h"

#include "common/linefile.h"

#include <QDialog>

class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStatusBar;
class QTableWidget;

namespace tavor {
class LinkLabel;
}

namespace carelog {

inline const QString kSavedMessage = QStringLiteral("更新しました。");
inline const QString kZigenNotSavedMessage = QStringLiteral("更新できませんでした！");

class TEnvDialog : public QDialog {
    Q_OBJECT
public:
    // `users` is the list the login checks: each opening starts from it, and
    // a save puts the saved list into it. `zigen` is the period table that
    // the clock looks names and bounds up in; the period grid edits it, and
    // a save reloads it. `zigenKousei` is the school's period structure as
    // the main window read it from the school settings.
    TEnvDialog(tavor::LineList& users, ZigenTable& zigen, const QString& zigenKousei, QWidget* parent);

    void FormCreate();
    void FormActivate();

    // Management users.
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

    // Period table.
    void LBzigenmeiListClick();
    void SGzigenNameClick(int row, int column);
    void SGzigenNameFixedCellClick(int row);
    void BselClsClick();
    void BresetZikokuClick();
    void BzigenClsClick();
    void BinsertClick();
    void BdeleteClick();
    void BzigenNameClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    QWidget* buildUserPanel();
    QWidget* buildZigenPanel();
    void inputReset();
    void showUsers();
    // Adds or changes (at `replacing`) the typed account after its checks.
    void takeTypedUser(qsizetype replacing);
    void showEncoded(const QString& scrambled);
    void showGrid();
    void gridEdited(int row, int column);
    void unmark();

    tavor::LineList& users_;
    ZigenTable& zigen_;
    QString zigenKousei_;

    // The users panel: the list being edited, the picked line (-1: none),
    // and whether Epass2 shows the scrambled form.
    tavor::LineList list_;
    qsizetype selected_ = -1;
    bool encodedView_ = false;

    // The period panel.
    QString pickedName_;
    bool clearNext_ = false;
    int markedRow_ = 0;
    bool showingGrid_ = false;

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

    QLabel* Lzigeninfo = nullptr;
    QTableWidget* SGzigenName = nullptr;
    QListWidget* LBzigenmeiList = nullptr;
    QLineEdit* Ezikoku = nullptr;
    QPushButton* BresetZikoku = nullptr;
    QPushButton* BselCls = nullptr;
    QPushButton* BzigenCls = nullptr;
    QPushButton* BzigenName = nullptr;
    QPushButton* Binsert = nullptr;
    QPushButton* Bdelete = nullptr;

    QStatusBar* StatusBar1 = nullptr;
};

} // namespace carelog
