#pragma once
// The file dialog of the suite: the drives C:, D:, ... as places, opening on
// the data drive unless told otherwise, and a typed Windows-form path such as
// D:\import\syokuin.csv taken as the file (or folder) it names. A typed path
// into a folder that does not exist is refused, naming that folder: the file
// is never taken from, or stored in, another folder than the one typed.
#include <QFileDialog>

namespace plat {

class DriveFileDialog : public QFileDialog {
    Q_OBJECT
public:
    // `initialFolder` in Windows form (D:\import) or as a host path; empty:
    // the folder that the suite's files go to by default (defaultFolder).
    DriveFileDialog(QWidget* parent, const QString& title, const QString& filter,
                    const QString& initialFolder);

    // The folder that a file dialog opens on when it is given none, and that
    // an output file goes to by default: the root of the current (data)
    // drive, as a host path.
    static QString defaultFolder();

    // Opens on the folder of `file` (Windows form or host path) with its name
    // proposed.
    void proposeFile(const QString& file);

    // The host path of a typed Windows-form path (X:\... or \...); empty for
    // any other text.
    static QString typedWindowsPath(const QString& typed);

    // The host path of a file name or path typed into a dialog on `folder`
    // (a host path): a path in Windows form (D:\import\x.csv) is the file
    // it names; a bare name, or a path relative to the folder
    // (import\x.csv), lies in the folder; a host path stands as it is.
    // Empty for an empty text.
    static QString typedPath(const QString& typed, const QString& folder);

    // Whether the folder of `file` (a host path) exists; when it does not,
    // tells the user that the folder is missing, naming it as `typed` names
    // it (the file's path as typed, when it was typed in Windows form).
    static bool folderIsThere(const QString& file, const QString& typed = {});

public slots:
    void accept() override;

private:
    void labelDrivePlaces();
};

} // namespace plat
