#pragma once
// The window of the terminal set-up.
#include "tanmatufile.h"

#include <QMainWindow>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace termset {

inline const QString kCaption = QStringLiteral("Tavor　端末設定");

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    // Builds the window and runs its start-up (FormCreate).
    explicit TMainForm(QWidget* parent = nullptr);

    const TermsetState& state() const { return state_; }

    void FormCreate();
    void CBdatadriveClick();
    void DCBdatadriveChange();
    void BgetTanmatuNumClick();
    void BkousinDriveClick();
    void BkousinTanmatuClick();

private:
    void buildWindow();
    void fillDriveList();
    void showState();
    void showFreeNumber();
    QString shownDriveLetter() const;
    // Takes what the window shows for the save: false (with a message) when
    // it cannot be stored as shown.
    bool takeWindowForSave();
    void saveTanmatuFile(bool regist);

    TermsetState state_;
    bool unread_ = false; // the terminal file could not be read: no save replaces it
    QLabel* Ldatadrive = nullptr;
    QCheckBox* CBdatadrive = nullptr;
    QComboBox* DCBdatadrive = nullptr;
    QPushButton* BkousinDrive = nullptr;
    QLineEdit* EtanmatuNUM = nullptr;
    QPushButton* BgetTanmatuNum = nullptr;
    QPushButton* BkousinTanmatu = nullptr;
    QPushButton* BBclose = nullptr;
};

} // namespace termset
