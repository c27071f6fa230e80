#include "printdialog.h"

#include "platform/app.h"
#include "platform/dialogs.h"
#include "platform/drivefiledialog.h"
#include "platform/paths.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QPrinter>
#include <QRegularExpression>
#include <QToolButton>

namespace kirokuprint {

PrintDialog::PrintDialog(QPrinter* printer, QWidget* parent) : QPrintDialog(printer, parent)
{
    // The parts of Qt's dialog that name the output file.
    fileEdit_ = findChild<QLineEdit*>(QStringLiteral("filename"));
    printers_ = findChild<QComboBox*>(QStringLiteral("printers"));
    if (fileEdit_) {
        const QString file = printer->outputFileName();
        fileEdit_->setText(plat::windowsPath(file.isEmpty() ? ProposedPdf(printer->docName()) : file));
    }
    if (auto* browse = findChild<QToolButton*>(QStringLiteral("fileBrowser"))) {
        disconnect(browse, &QAbstractButton::clicked, nullptr, nullptr);
        connect(browse, &QAbstractButton::clicked, this, [this] { plat::guarded([this] { chooseFile(); }); });
    }
    // Qt's dialog checks the file before it accepts (a folder? writable?
    // replace it?): the typed path is taken, and a missing folder refused,
    // before that check.
    if (auto* buttons = findChild<QDialogButtonBox*>()) {
        disconnect(buttons, &QDialogButtonBox::accepted, this, nullptr);
        connect(buttons, &QDialogButtonBox::accepted, this, [this] {
            if (takeTypedPath() && !QMetaObject::invokeMethod(this, "_q_checkFields"))
                QPrintDialog::accept();
            if (isVisible() && fileEdit_) // refused: the file as the user knows it again
                fileEdit_->setText(plat::windowsPath(fileEdit_->text()));
        });
    }
}

QString PrintDialog::ProposedPdf(const QString& docName)
{
    static const QRegularExpression notInAName(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f]"));
    QString name = QString(docName).replace(notInAName, QStringLiteral("_")).trimmed();
    if (name.isEmpty())
        name = QStringLiteral("保健室利用記録");
    return QDir(plat::DriveFileDialog::defaultFolder()).filePath(name + QStringLiteral(".pdf"));
}

void PrintDialog::chooseFile()
{
    if (!fileEdit_)
        return;
    const QString proposed = plat::DriveFileDialog::typedPath(fileEdit_->text(), plat::DriveFileDialog::defaultFolder());
    const QString path = plat::saveFileName(this, QStringLiteral("PDFファイルに出力"), QStringLiteral("PDFファイル (*.pdf)"),
                                            proposed, QStringLiteral("pdf"));
    if (path.isEmpty())
        return;
    fileEdit_->setText(plat::windowsPath(path));
    // As Qt's own chooser does: a chosen file prints to that file.
    if (printers_ && printers_->count() > 0)
        printers_->setCurrentIndex(printers_->count() - 1);
}

bool PrintDialog::takeTypedPath()
{
    if (!fileEdit_ || !fileEdit_->isEnabled()) // printing on a printer
        return true;
    const QString typed = fileEdit_->text();
    const QString host = plat::DriveFileDialog::typedPath(typed, plat::DriveFileDialog::defaultFolder());
    if (host.isEmpty())
        return true; // Qt's check asks for a name
    if (!plat::DriveFileDialog::folderIsThere(host, typed))
        return false;
    fileEdit_->setText(host);
    return true;
}

void PrintDialog::accept()
{
    if (takeTypedPath())
        QPrintDialog::accept();
}

} // namespace kirokuprint
