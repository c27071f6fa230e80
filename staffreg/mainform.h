#pragma once
// The window of the staff register: the grid of staff records, the input
// panel and the affiliation settings panel.
#include "staffrules.h"
#include "userfile.h"

#include "common/tanmatu.h"

#include <QMainWindow>

class QAction;
class QLabel;
class QPushButton;
class QTableView;

namespace tavor {
class LinkLabel;
}

namespace staffreg {

class SyozokuPanel;
class UserGridModel;
class UserInputPanel;

inline const QString kCaption = QStringLiteral("Tavor　　職員管理");
inline const QString kVersionMessage = QStringLiteral("Bld.002 2019/05/15\nTavor staffreg.exe");
inline const QString kNoTanmatuLabel = QStringLiteral("端末番号：未設定");
inline const QString kSavedMessage = QStringLiteral("職員データを更新しました。");
inline const QString kNoRecordsMessage = QStringLiteral("職員データがありません！");
inline const QString kNotSavedMessage = QStringLiteral("職員データを記録できませんでした！　err=");
inline const QString kUnreadMessage = QStringLiteral(
    "職員データを記録できませんでした！\n職員データのファイルを読み込めなかったため、保存していません。"
    "ファイルを確かめてから、職員管理を起動し直して下さい。");
// Said once at load when the file holds lines the grid cannot show.
QString KeptLinesMessage(int count);

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    // Builds the window and runs its start-up (FormCreate).
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    const QString& dataRoot() const { return tanmatu_.dataRoot; }
    const StaffRegister& staffRegister() const { return reg_; }
    int targetRow() const { return targetRow_; }

    void FormCreate();
    void FormActivate();
    // Closing always proceeds.
    bool FormCloseQuery();
    void LtuikaClick();
    void BaddClick();
    void SGuserClick();
    void BeditClick();
    void BdelClick();
    void BcanClick();
    void BsaveUserClick();
    void BgetnumClick();
    void N2Click();
    void N3Click();
    void N5Click();

    // Empties the input panel; mode 1 first chooses the target row and its
    // row number.
    void ClearUserInput(int mode);

protected:
    void changeEvent(QEvent* event) override;

private:
    void buildWindow();
    QWidget* buildButtons(QWidget* parent);
    void buildMenu();
    // Start-up steps: the terminal file (data root and number label) and the
    // school name.
    void loadTanmatu();
    void readSchoolName();
    // Checks the panel's record and writes it into the target row; false
    // (with the message) when refused.
    bool writeTargetRow(WriteKind kind);
    void closeInput();
    // Shows the target row's record in the input panel; false when its
    // password does not decode (the password edits are then empty).
    bool showTargetRecord();
    // A cell of record row `row` was edited in place.
    void cellEdited(int row);
    void showSyozokuItems();

    StaffRegister reg_;
    tavor::TanmatuInfo tanmatu_;
    int targetRow_ = 0;

    QLabel* Lschool = nullptr;
    QLabel* LtanmatuNUM = nullptr;
    QTableView* SGuser = nullptr;
    UserGridModel* grid_ = nullptr;
    UserInputPanel* Pinput = nullptr;
    SyozokuPanel* Psettei = nullptr;
    tavor::LinkLabel* Ltuika = nullptr;
    QPushButton* Badd = nullptr;
    QPushButton* Bedit = nullptr;
    QPushButton* Bdel = nullptr;
    QPushButton* Bcan = nullptr;
    QPushButton* BsaveUser = nullptr;
    QPushButton* BBclose = nullptr;
    QAction* N2 = nullptr;
    QAction* N3 = nullptr;
    QAction* N5 = nullptr;
};

} // namespace staffreg
