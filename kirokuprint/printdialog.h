#pragma once
// The print dialog of the print program: Qt's own, but printing to a file
// chooses and takes its PDF file the suite's way. The output file starts as
// the print's name in the default folder of the suite's files (the root of
// the data drive, D:\2019年度12月の保健室利用記録一覧.pdf), shown in Windows
// form; "…" opens the suite's file dialog on that file; a typed Windows path
// (D:\import\list.pdf) is the file it names, a bare name a file in the
// default folder, and a path into a folder that does not exist is refused,
// naming the folder.
#include <QPrintDialog>

class QComboBox;
class QLineEdit;

namespace kirokuprint {

class PrintDialog : public QPrintDialog {
    Q_OBJECT
public:
    explicit PrintDialog(QPrinter* printer, QWidget* parent = nullptr);

    // The PDF file proposed for a print named `docName`, as a host path: the
    // name, with every character that a file name cannot hold as "_", and
    // ".pdf", in the default folder.
    static QString ProposedPdf(const QString& docName);

    // "…" beside the output file.
    void chooseFile();

public slots:
    void accept() override;

private:
    // Confirming: the output file's text as a host path when the print goes
    // to a file; false (the user told) when its folder does not exist.
    bool takeTypedPath();

    QLineEdit* fileEdit_ = nullptr;
    QComboBox* printers_ = nullptr;
};

} // namespace kirokuprint
