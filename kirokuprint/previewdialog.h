#pragma once
// The print preview: the pages as they will print, and "印刷…", which opens
// the print program's own print dialog (printdialog.h) and prints as the
// program's other road does (PrintHandOver).
#include "handover.h"
#include "printrun.h"

#include <QDialog>
#include <optional>

class QLabel;
class QPrinter;
class QPrintPreviewWidget;

namespace kirokuprint {

class PreviewDialog : public QDialog {
    Q_OBJECT
public:
    PreviewDialog(const HandOver& handOver, QPrinter& printer, QWidget* parent = nullptr);

    // "印刷…": the print dialog, then the print; a print done closes the
    // preview, a failed one is shown and leaves it open.
    void printClicked();
    // The last print started here; none while nothing was printed.
    const std::optional<Printed>& printed() const { return printed_; }

private:
    const HandOver& handOver_;
    QPrinter& printer_;
    std::optional<Printed> printed_;
    QPrintPreviewWidget* preview_ = nullptr;
    QLabel* pages_ = nullptr;
};

} // namespace kirokuprint
