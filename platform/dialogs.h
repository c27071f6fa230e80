#pragma once
// Modal dialogs of the programs: the OK message box, the Yes/No question, the
// open and save file dialogs and the printer set-up dialog.
//
// Every dialog goes through DialogSeam. In a real run the seam is inactive and
// the dialogs are shown. Tests activate it: then nothing is shown, every
// dialog is recorded, questions and file dialogs take the answer that the test
// queued in advance, and a dialog without a queued answer is reported to the
// seam's failure handler (the test fails).
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QWidget;

namespace plat {

// Message box with one OK button; the caption is the application's title.
void showMessage(const QString& text);
// Yes/No question with its own title; true for Yes.
bool askYesNo(const QString& text, const QString& title);
// File dialogs: the chosen file's path, or an empty text when cancelled.
QString openFileName(QWidget* parent, const QString& title, const QString& filter,
                     const QString& initialFolder = {});
// The save dialog proposes `proposedFile` (Windows form or host path: the
// dialog opens on its folder with its name filled in); without it, it opens
// on the default folder (DriveFileDialog::defaultFolder).
QString saveFileName(QWidget* parent, const QString& title, const QString& filter,
                     const QString& proposedFile = {}, const QString& defaultSuffix = {});
// Printer set-up dialog; true when confirmed.
bool printerSetup(QWidget* parent);

struct ShownDialog {
    enum class Kind { Message, Question, OpenFile, SaveFile, PrinterSetup };
    Kind kind;
    QString title;
    QString text;
    QString proposed; // the file that a save dialog proposed
};

class DialogSeam {
public:
    using FailureHandler = std::function<void(const QString&)>;

    static void activate(FailureHandler onUnexpected);
    static void deactivate();
    static bool active();

    static void queueAnswer(bool yes);            // next askYesNo
    static void queueOpenFile(const QString& path); // next openFileName ("" = cancel)
    static void queueSaveFile(const QString& path); // next saveFileName ("" = cancel)
    // The next saveFileName is the suite's real file dialog, not shown, into
    // whose name field `typed` is typed before it is confirmed: its answer is
    // what the dialog takes, or a cancel when the dialog refuses the text
    // (a file that exists would bring the dialog's own question whether to
    // replace it, which no test answers).
    static void queueTypedSaveFile(const QString& typed);
    static void queuePrinterSetup(bool ok);       // next printerSetup

    // Every dialog shown since the last take, in order.
    static std::vector<ShownDialog> takeShown();
    // The texts of the OK message boxes shown since the last take; the other
    // dialogs stay recorded.
    static QStringList takeMessages();
    // Describes what is still pending (unread messages, unused answers);
    // empty when the test consumed exactly what it expected.
    static QString leftovers();
    static void reset();
};

} // namespace plat
