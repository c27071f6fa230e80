#pragma once
// The file dialog of the suite: the drives C:, D:, ... as places, opening on
// the data drive unless told otherwise, and a typed Windows-form path such as
// D:\import\syokuin.csv taken as the file (or folder) it names.
#include <QFileDialog>

namespace plat {

class DriveFileDialog : public QFileDialog {
    Q_OBJECT
public:
    // `initialFolder` in Windows form (D:\import) or as a host path; empty:
    // the root of the current (data) drive.
    DriveFileDialog(QWidget* parent, const QString& title, const QString& filter,
                    const QString& initialFolder);

    // The host path of a typed Windows-form path (X:\... or \...); empty for
    // any other text.
    static QString typedWindowsPath(const QString& typed);

public slots:
    void accept() override;

private:
    void labelDrivePlaces();
};

} // namespace plat
