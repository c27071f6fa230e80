#pragma once
// The print dialog of the print program: Qt's own, but printing to a file
// chooses and takes its PDF file the suite's way: "…" opens the suite's file
// dialog (the drives as places, on the data drive), the chosen file shows in
// its Windows form, and a typed Windows path (D:\import\list.pdf) is taken as
// the file it names.
#include <QPrintDialog>

class QComboBox;
class QLineEdit;

namespace kirokuprint {

class PrintDialog : public QPrintDialog {
    Q_OBJECT
public:
    explicit PrintDialog(QPrinter* printer, QWidget* parent = nullptr);

    // "…" beside the output file.
    void chooseFile();

public slots:
    void accept() override;

private:
    // The output file's text as a host path when it is typed in Windows form.
    void takeTypedPath();

    QLineEdit* fileEdit_ = nullptr;
    QComboBox* printers_ = nullptr;
};

} // namespace kirokuprint
