/*
 * Shows the suite's modal dialogs or, while the seam is active, records each in one static
 * SeamState and answers it from a per-kind queue that DialogSeam fills. Every dialog function
 * checks seam().active first; when a queue is empty, the failure handler is told and a default
 * answer is returned. A typed save answer still runs the real save dialog, unshown, so its path
 * handling is exercised.
 */
#include "dialogs.h"

#include "drivefiledialog.h"
#include "paths.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <deque>
#include <memory>

namespace plat {

namespace {

// Process-wide state; each queue is first in, first out, so answers are used in the order they
// were queued.
struct SeamState {
    bool active = false;
    DialogSeam::FailureHandler onUnexpected;
    std::deque<bool> answers;
    std::deque<QString> openFiles;
    struct SaveAnswer {
        QString text;
        bool typed = false; // typed into the real dialog
    };
    std::deque<SaveAnswer> saveFiles;
    std::deque<bool> printerAnswers;
    std::vector<ShownDialog> shown;
};

SeamState& seam()
{
    static SeamState state;
    return state;
}

void record(ShownDialog::Kind kind, const QString& title, const QString& text, const QString& proposed = {})
{
    seam().shown.push_back({kind, title, text, proposed});
}

// With no handler set, nothing is reported and the caller goes on with its default answer.
void unexpected(const QString& what)
{
    if (seam().onUnexpected)
        seam().onUnexpected(QStringLiteral("unexpected dialog: ") + what);
}

// On an empty queue `out` is left untouched, and false tells the caller to report the dialog.
template <typename T>
bool popFront(std::deque<T>& queue, T& out)
{
    if (queue.empty())
        return false;
    out = queue.front();
    queue.pop_front();
    return true;
}

QString applicationTitle()
{
    return QApplication::applicationName();
}

} // namespace

void showMessage(const QString& text)
{
    if (seam().active) {
        record(ShownDialog::Kind::Message, applicationTitle(), text);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, applicationTitle(), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

bool askYesNo(const QString& text, const QString& title)
{
    if (seam().active) {
        record(ShownDialog::Kind::Question, title, text);
        bool yes = false;
        // With no queued answer, the question is reported and answered No, since `yes` starts
        // false.
        if (!popFront(seam().answers, yes))
            unexpected(QStringLiteral("question \"%1\"").arg(text));
        return yes;
    }
    return QMessageBox::question(QApplication::activeWindow(), title, text,
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

namespace {

std::unique_ptr<DriveFileDialog> saveDialog(QWidget* parent, const QString& title, const QString& filter,
                                            const QString& proposedFile, const QString& defaultSuffix)
{
    // An empty initial folder opens the dialog on defaultFolder; proposeFile then moves it to the
    // proposed file's folder.
    auto dialog = std::make_unique<DriveFileDialog>(parent, title, filter, QString());
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setDefaultSuffix(defaultSuffix);
    if (!proposedFile.isEmpty())
        dialog->proposeFile(proposedFile);
    return dialog;
}

// The file a dialog that has ended was confirmed with, or empty.
QString chosenFile(const QFileDialog& dialog)
{
    // A dialog that DriveFileDialog::accept refused never reaches Accepted, so it gives the same
    // empty text as a cancel.
    if (dialog.result() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

// In a test: what the real dialog, not shown, takes of `typed` typed into
// its name field.
QString typedInto(DriveFileDialog& dialog, const QString& typed)
{
    // If the field is not found, accept sees an empty name and leaves the choice to QFileDialog.
    if (auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        edit->setText(typed);
    // Runs the override, so a typed path into a missing folder records a message box through
    // showMessage, and the answer comes back empty.
    dialog.accept();
    return chosenFile(dialog); // refused: the dialog stays open, and the user cancels it
}

} // namespace

QString openFileName(QWidget* parent, const QString& title, const QString& filter,
                     const QString& initialFolder)
{
    if (seam().active) {
        record(ShownDialog::Kind::OpenFile, title, filter);
        QString path;
        if (!popFront(seam().openFiles, path))
            unexpected(QStringLiteral("open-file dialog \"%1\"").arg(title));
        return path;
    }
    DriveFileDialog dialog(parent, title, filter, initialFolder);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.exec();
    return chosenFile(dialog);
}

QString saveFileName(QWidget* parent, const QString& title, const QString& filter,
                     const QString& proposedFile, const QString& defaultSuffix)
{
    if (seam().active) {
        // The proposal is recorded as a host path, so a test compares one form whether the caller
        // gave Windows form or a host path.
        record(ShownDialog::Kind::SaveFile, title, filter, proposedFile.isEmpty() ? QString() : hostPath(proposedFile));
        SeamState::SaveAnswer answer;
        if (!popFront(seam().saveFiles, answer)) {
            unexpected(QStringLiteral("save-file dialog \"%1\"").arg(title));
            return {};
        }
        if (!answer.typed)
            return answer.text;
        // The unshown dialog held by the temporary unique_ptr is destroyed once typedInto has
        // returned its answer.
        return typedInto(*saveDialog(parent, title, filter, proposedFile, defaultSuffix), answer.text);
    }
    const std::unique_ptr<DriveFileDialog> dialog = saveDialog(parent, title, filter, proposedFile, defaultSuffix);
    dialog->exec();
    return chosenFile(*dialog);
}

bool printerSetup(QWidget* parent)
{
    if (seam().active) {
        record(ShownDialog::Kind::PrinterSetup, QString(), QString());
        bool ok = false;
        if (!popFront(seam().printerAnswers, ok))
            unexpected(QStringLiteral("printer set-up dialog"));
        return ok;
    }
    // The printer only backs the dialog; its settings are dropped on return, and only the
    // confirmation is answered.
    QPrinter printer;
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

void DialogSeam::activate(FailureHandler onUnexpected)
{
    // Clears whatever an earlier test queued or recorded before the new handler takes over.
    reset();
    seam().active = true;
    seam().onUnexpected = std::move(onUnexpected);
}

void DialogSeam::deactivate()
{
    reset();
    seam().active = false;
    seam().onUnexpected = nullptr;
}

bool DialogSeam::active() { return seam().active; }
void DialogSeam::queueAnswer(bool yes) { seam().answers.push_back(yes); }
void DialogSeam::queueOpenFile(const QString& path) { seam().openFiles.push_back(path); }
void DialogSeam::queueSaveFile(const QString& path) { seam().saveFiles.push_back({path, false}); }
void DialogSeam::queueTypedSaveFile(const QString& typed) { seam().saveFiles.push_back({typed, true}); }
void DialogSeam::queuePrinterSetup(bool ok) { seam().printerAnswers.push_back(ok); }

std::vector<ShownDialog> DialogSeam::takeShown()
{
    std::vector<ShownDialog> out;
    // Swapping leaves the record empty, so the next take starts afresh.
    out.swap(seam().shown);
    return out;
}

QStringList DialogSeam::takeMessages()
{
    QStringList texts;
    std::vector<ShownDialog> rest;
    // Messages are taken out, while the other kinds keep their order in the record.
    for (const ShownDialog& d : seam().shown) {
        if (d.kind == ShownDialog::Kind::Message)
            texts << d.text;
        else
            rest.push_back(d);
    }
    seam().shown.swap(rest);
    return texts;
}

QString DialogSeam::leftovers()
{
    QStringList parts;
    // Among recorded dialogs only messages count as pending. Example: one unread message and two
    // unused Yes/No answers give "unread message "…"; 2 unused Yes/No answer(s)".
    for (const ShownDialog& d : seam().shown) {
        if (d.kind == ShownDialog::Kind::Message)
            parts << QStringLiteral("unread message \"%1\"").arg(d.text);
    }
    if (!seam().answers.empty())
        parts << QStringLiteral("%1 unused Yes/No answer(s)").arg(seam().answers.size());
    if (!seam().openFiles.empty())
        parts << QStringLiteral("%1 unused open-file answer(s)").arg(seam().openFiles.size());
    if (!seam().saveFiles.empty())
        parts << QStringLiteral("%1 unused save-file answer(s)").arg(seam().saveFiles.size());
    if (!seam().printerAnswers.empty())
        parts << QStringLiteral("%1 unused printer answer(s)").arg(seam().printerAnswers.size());
    return parts.join(QStringLiteral("; "));
}

// Empties the queues and the record, but leaves the active flag and the handler as they are.
void DialogSeam::reset()
{
    SeamState& s = seam();
    s.answers.clear();
    s.openFiles.clear();
    s.saveFiles.clear();
    s.printerAnswers.clear();
    s.shown.clear();
}

} // namespace plat
