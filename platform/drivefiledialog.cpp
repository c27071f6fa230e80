#include "drivefiledialog.h"

#include "paths.h"

#include <QAbstractItemModel>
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
    QList<QUrl> places;
    for (const QString& letter : driveLetters())
        places << QUrl::fromLocalFile(driveFolder(letter.at(0)));
    setSidebarUrls(places);
    labelDrivePlaces();
    if (auto* sidebar = findChild<QListView*>(QStringLiteral("sidebar"))) {
        // The places keep their drive names when the dialog refreshes them.
        connect(sidebar->model(), &QAbstractItemModel::dataChanged, this, [this] { labelDrivePlaces(); });
    }
    setDirectory(initialFolder.isEmpty() ? currentDriveRoot() : hostPath(initialFolder));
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
        if (name.size() != 1)
            continue;
        const QString label = name.toUpper() + QLatin1Char(':');
        if (index.data(Qt::DisplayRole).toString() != label)
            model->setData(index, label, Qt::DisplayRole);
    }
}

QString DriveFileDialog::typedWindowsPath(const QString& typed)
{
    static const QRegularExpression windowsForm(QStringLiteral("^([A-Za-z]:|\\\\)"));
    const QString text = typed.trimmed();
    if (!windowsForm.match(text).hasMatch())
        return {};
    return hostPath(text);
}

void DriveFileDialog::accept()
{
    auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    const QString host = edit ? typedWindowsPath(edit->text()) : QString();
    if (!host.isEmpty()) {
        if (QFileInfo(host).isDir()) {
            setDirectory(host);
            edit->clear();
            return;
        }
        const QFileInfo file(host);
        setDirectory(file.absolutePath());
        selectFile(file.fileName()); // leaves no other entry selected
        edit->setText(file.fileName());
    }
    QFileDialog::accept();
}

} // namespace plat
