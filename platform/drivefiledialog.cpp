/*
 * Uses Qt's widget file dialog with the drive folders as sidebar places labelled by drive letter,
 * and resolves typed text itself before the base dialog accepts. accept sends typed text through
 * typedPath: a folder is opened, a path into a missing folder is refused after folderIsThere's
 * message, and a file is selected and handed to QFileDialog::accept.
 */
#include "drivefiledialog.h"

#include "dialogs.h"
#include "paths.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListView>
#include <QRegularExpression>
#include <QUrl>

namespace plat {

DriveFileDialog::DriveFileDialog(QWidget* parent, const QString& title, const QString& filter,
                                 const QString& initialFolder)
    : QFileDialog(parent, title, QString(), filter)
{
    // The widget dialog everywhere: its places and typed paths are ours.
    setOption(QFileDialog::DontUseNativeDialog);
    // Each place is the folder driveFolder gives for the first character of that drive's letter
    // text.
    QList<QUrl> places;
    for (const QString& letter : driveLetters())
        places << QUrl::fromLocalFile(driveFolder(letter.at(0)));
    setSidebarUrls(places);
    labelDrivePlaces();
    // Without a child named sidebar, the places keep the dialog's own labels.
    if (auto* sidebar = findChild<QListView*>(QStringLiteral("sidebar"))) {
        // The places keep their drive names when the dialog refreshes them.
        connect(sidebar->model(), &QAbstractItemModel::dataChanged, this, [this] { labelDrivePlaces(); });
    }
    setDirectory(initialFolder.isEmpty() ? defaultFolder() : hostPath(initialFolder));
}

QString DriveFileDialog::defaultFolder()
{
    return currentDriveRoot();
}

void DriveFileDialog::proposeFile(const QString& file)
{
    const QFileInfo proposed(hostPath(file));
    setDirectory(proposed.absolutePath());
    selectFile(proposed.fileName());
}

void DriveFileDialog::labelDrivePlaces()
{
    auto* sidebar = findChild<QListView*>(QStringLiteral("sidebar"));
    if (!sidebar || !sidebar->model())
        return;
    QAbstractItemModel* model = sidebar->model();
    const QString drives = drivesFolder() + QLatin1Char('/');
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        const QString folder = index.data(Qt::UserRole + 1).toUrl().toLocalFile();
        const QString name = folder.startsWith(drives) ? folder.mid(drives.size()) : QString();
        // Only a one-character name directly under drivesFolder is a drive: drivesFolder()/d
        // becomes D:, while drivesFolder()/data is skipped.
        if (name.size() != 1)
            continue;
        const QString label = name.toUpper() + QLatin1Char(':');
        // setData emits dataChanged, which runs this method again through the constructor's
        // connection; setting only a label that differs ends that loop.
        if (index.data(Qt::DisplayRole).toString() != label)
            model->setData(index, label, Qt::DisplayRole);
    }
}

QString DriveFileDialog::typedWindowsPath(const QString& typed)
{
    // Matches a drive letter with a colon, or a leading backslash: D:\x.csv and \import qualify,
    // import\x.csv does not.
    static const QRegularExpression windowsForm(QStringLiteral("^([A-Za-z]:|\\\\)"));
    const QString text = typed.trimmed();
    if (!windowsForm.match(text).hasMatch())
        return {};
    return hostPath(text);
}

QString DriveFileDialog::typedPath(const QString& typed, const QString& folder)
{
    const QString text = typed.trimmed();
    const QString absolute = typedWindowsPath(text);
    if (!absolute.isEmpty() || text.isEmpty())
        return absolute;
    // For a folder shown as D:\import, sub\..\x.csv is joined as D:\import\sub\..\x.csv and
    // resolved by hostPath.
    const QString shown = windowsPath(folder);
    if (text.contains(QLatin1Char('\\')) && !shown.startsWith(QLatin1Char('/'))) // on a drive: ".." stays on it
        return hostPath(shown + QLatin1Char('\\') + text);
    // Otherwise backslashes become slashes, and the text is resolved against the folder; an
    // absolute host path stays as it is, and cleanPath folds . and ..
    return QDir::cleanPath(QDir(folder).absoluteFilePath(QString(text).replace(QLatin1Char('\\'), QLatin1Char('/'))));
}

namespace {

// The folder of a path typed in Windows form, as the user typed it:
// D:\nofolder for D:\nofolder\x.pdf, D:\ for D:\x.pdf.
QString typedFolder(const QString& typed)
{
    const qsizetype cut = typed.lastIndexOf(QLatin1Char('\\'));
    const QString folder = typed.left(cut);
    // A cut at a drive's root leaves D: or an empty text, so the backslash is put back: \x.csv
    // gives \.
    return folder.isEmpty() || folder.endsWith(QLatin1Char(':')) ? folder + QLatin1Char('\\') : folder;
}

} // namespace

bool DriveFileDialog::folderIsThere(const QString& file, const QString& typed)
{
    const QString folder = QFileInfo(file).absolutePath();
    if (QFileInfo(folder).isDir())
        return true;
    // The folder is named in Windows form, keeping the user's own spelling when they typed Windows
    // form.
    const QString named = typedWindowsPath(typed).isEmpty() ? windowsPath(folder) : typedFolder(typed.trimmed());
    showMessage(QStringLiteral("フォルダ %1 がありません。\nフォルダ名を確かめて下さい。").arg(named));
    return false;
}

void DriveFileDialog::accept()
{
    auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    const QString typed = edit ? edit->text().trimmed() : QString();
    // Several quoted names, or a pattern, are the dialog's own business.
    static const QRegularExpression ownText(QStringLiteral("^\"|[*?]"));
    // Empty text, a leading quote or a wildcard goes to QFileDialog unchanged.
    if (typed.isEmpty() || ownText.match(typed).hasMatch()) {
        QFileDialog::accept();
        return;
    }
    const QString host = typedPath(typed, directory().absolutePath());
    if (QFileInfo(host).isDir()) {
        setDirectory(host);
        // `edit` exists here, since a non-empty `typed` came from it; the dialog stays open on the
        // typed folder.
        edit->clear();
        return;
    }
    // The dialog stays open after the message, so its result stays unset.
    if (!folderIsThere(host, typed))
        return;
    const QFileInfo file(host);
    setDirectory(file.absolutePath());
    selectFile(file.fileName()); // leaves no other entry selected
    // The field then holds only the bare name, so the base accept takes exactly the selected file
    // in that folder.
    edit->setText(file.fileName());
    QFileDialog::accept();
}

} // namespace plat
