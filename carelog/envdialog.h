#pragma once
// The settings dialog (management users and the period table). Created once
// at start, after the main window; its creation loads the period table.
#include "zigen.h"

#include <QDialog>

class QLabel;

namespace carelog {

class TEnvDialog : public QDialog {
    Q_OBJECT
public:
    // `zigen` is the period table that the clock looks names up in; the
    // dialog's period grid edits it. `zigenKousei` is the school's period
    // structure as the main window read it from the school settings.
    TEnvDialog(ZigenTable& zigen, const QString& zigenKousei, QWidget* parent);

    void FormCreate();

private:
    ZigenTable& zigen_;
    QString zigenKousei_;
    QLabel* Lzigeninfo = nullptr;
};

} // namespace carelog
