#pragma once
// The record list dialog: the visits of a month. Created once at start,
// after the settings dialog.
#include <QDialog>

namespace carelog {

class TKitiranDialog : public QDialog {
    Q_OBJECT
public:
    explicit TKitiranDialog(QWidget* parent);

    void FormCreate();
};

} // namespace carelog
