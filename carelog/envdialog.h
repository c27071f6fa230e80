#pragma once
// The settings dialog "Medora・設定": the health room's management users
// (left panel) and the school's period timetable (right panel). Created once
// at start, after the main window; its creation loads the period table.
#include "zigen.h"

#include "common/linefile.h"

#include <QDialog>

class QStatusBar;

namespace carelog {

class HokenUserPanel;
class ZigenPanel;

class TEnvDialog : public QDialog {
    Q_OBJECT
public:
    // `users` is the list the login checks, `zigen` the period table the
    // clock uses (see the panels); `zigenKousei` is the school's period
    // structure as the main window read it from the school settings.
    TEnvDialog(tavor::LineList& users, ZigenTable& zigen, const QString& zigenKousei, QWidget* parent);

    void FormCreate();
    void FormActivate();

    HokenUserPanel* userPanel() const { return userPanel_; }
    ZigenPanel* zigenPanel() const { return zigenPanel_; }

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    QString zigenKousei_;
    HokenUserPanel* userPanel_ = nullptr;
    ZigenPanel* zigenPanel_ = nullptr;
    QStatusBar* StatusBar1 = nullptr;
};

} // namespace carelog
