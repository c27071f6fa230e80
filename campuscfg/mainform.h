#pragma once
// The window of the school set-up.
#include "schoolfile.h"

#include "common/linefile.h"
#include "common/linklabel.h"
#include "common/tanmatu.h"

#include <QMainWindow>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace campuscfg {

inline const QString kCaption = QStringLiteral("Tavor　　学校設定");
inline const QString kVersionMessage = QStringLiteral("Bld.004 2019/05/13\nTavor campuscfg.exe");

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    // Builds the window and runs its start-up (FormCreate).
    explicit TMainForm(QWidget* parent = nullptr);

    const QString& dataRoot() const { return tanmatu_.dataRoot; }
    bool changed() const { return changed_; }
    bool schoolFileMissing() const { return schoolFileMissing_; }
    // The settings as the window shows them.
    SchoolValues shownValues() const;

    void FormCreate();
    // Shows the missing-file notice, once per run; called when the window is
    // first shown.
    void FormActivate();
    // True when the window may close.
    bool FormCloseQuery();
    void BkousinClick();
    void EschnameKeyPress();
    void EbikouKeyPress();
    void CBgakunenClick();
    void CBkumiClick();
    void CBgakkiClick();
    void CBzigenClick();
    void LversionClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildWindow();
    void showValues(const SchoolValues& values);
    void markChanged();
    // Checks and writes the settings; false when nothing was written.
    bool saveSettings();

    tavor::LineList work_; // the general work list: terminal file, school file
    tavor::TanmatuInfo tanmatu_;
    // The file that start-up could not read (the terminal file that names
    // the school file's drive, or the school file): no save replaces it.
    std::optional<QString> unreadFile_;
    bool schoolFileMissing_ = false;
    bool missingNoticeShown_ = false;
    bool changed_ = false;

    QLabel* LtanmatuNUM = nullptr;
    QLineEdit* Eschname = nullptr;
    QComboBox* CBgakunen = nullptr;
    QComboBox* CBkumi = nullptr;
    QComboBox* CBgakki = nullptr;
    QComboBox* CBzigen = nullptr;
    QLineEdit* Ebikou = nullptr;
    QPushButton* Bkousin = nullptr;
    QPushButton* BBclose = nullptr;
    tavor::LinkLabel* Lversion = nullptr;
};

} // namespace campuscfg
