#include "printdialog.h"

#include "platform/app.h"
#include "platform/dialogs.h"
#include "platform/drivefiledialog.h"
#include "platform/paths.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QToolButton>

namespace kirokuprint {

PrintDialog::PrintDialog(QPrinter* printer, QWidget* parent) : QPrintDialog(printer, parent)
{
    // The parts of Qt's dialog that name the output file.
    fileEdit_ = findChild<QLineEdit*>(QStringLiteral("filename"));
    printers_ = findChild<QComboBox*>(QStringLiteral("printers"));
    if (auto* browse = findChild<QToolButton*>(QStringLiteral("fileBrowser"))) {
        disconnect(browse, &QAbstractButton::clicked, nullptr, nullptr);
        connect(browse, &QAbstractButton::clicked, this, [this] { plat::guarded([this] { chooseFile(); }); });
    }
    // The dialog checks the file before it accepts: the typed path is taken
    // first, when the OK button is clicked (or pressed by Enter).
    if (auto* buttons = findChild<QDialogButtonBox*>()) {
        connect(buttons, &QDialogButtonBox::clicked, this, [this, buttons](QAbstractButton* button) {
            if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole)
                takeTypedPath();
        });
    }
}

void PrintDialog::chooseFile()
{
    if (!fileEdit_)
        return;
    const QString typed = fileEdit_->text().trimmed();
    const QString folder = plat::DriveFileDialog::typedWindowsPath(typed).isEmpty()
                               ? QString()
                               : QFileInfo(plat::hostPath(typed)).path();
    const QString path = plat::saveFileName(this, QStringLiteral("PDFファイルに出力"), QStringLiteral("PDFファイル (*.pdf)"),
                                            folder, QStringLiteral("pdf"));
    if (path.isEmpty())
        return;
    fileEdit_->setText(plat::windowsPath(path));
    // As Qt's own chooser does: a chosen file prints to that file.
    if (printers_ && printers_->count() > 0)
        printers_->setCurrentIndex(printers_->count() - 1);
}

void PrintDialog::takeTypedPath()
{
    if (!fileEdit_)
        return;
    const QString host = plat::DriveFileDialog::typedWindowsPath(fileEdit_->text());
    if (!host.isEmpty())
        fileEdit_->setText(host);
}

void PrintDialog::accept()
{
    takeTypedPath();
    QPrintDialog::accept();
}

} // namespace kirokuprint
