#pragma once
// The print program's run: which hand-over it prints and where.
//
//   kirokuprint [--pdf OUTPUT.pdf] [HANDOVER]
//
// HANDOVER is the hand-over file (C:\TavorTmp\tavorHokenkiroku.$$$ when
// left out). With --pdf the pages go straight into that PDF file and nothing
// is shown; otherwise the mode line decides: the print preview, or the print
// dialog. Paths may be given in Windows form (D:\import\list.pdf) or as host
// paths; messages name them in Windows form.
#include "handover.h"

#include <QPageLayout>
#include <QString>
#include <QStringList>
#include <optional>

class QPrinter;

namespace kirokuprint {

inline const QString kPrintCaption = QStringLiteral("Tavor・保健記録・印刷");

struct PrintRequest {
    QString handOver;
    QString pdf; // empty: print through the dialogs
};
// None for a command line it does not understand.
std::optional<PrintRequest> ParseArguments(const QStringList& arguments);

// The hand-over file read: the hand-over, or why there is nothing to print
// (a missing or damaged file, or one without a line to print).
struct Loaded {
    std::optional<HandOver> handOver;
    QString failure;
};
Loaded LoadHandOver(const QString& path);

// What a print did: done or failed, and its message (where a PDF file was
// written, or the failure); empty for a print on a printer that went well.
struct Printed {
    bool done = false;
    QString message;
};
// Writes the pages as the PDF file `path`, laid out as `layout` says, whole
// or not at all: a failed print leaves no file behind (and an earlier file
// of that name as it was).
Printed WritePdf(const HandOver& handOver, const QPageLayout& layout, const QString& path);
// Prints on `printer` as the print dialog left it: on the printer, or, when
// it prints to a file, as WritePdf does.
Printed PrintHandOver(const HandOver& handOver, QPrinter& printer);

// Prints as the request says: 0 when done (or cancelled by the user), 1 on a
// failure. With --pdf the PDF file written is named on standard output and a
// failure on standard error; otherwise both are shown in a message.
int RunPrint(const PrintRequest& request);

} // namespace kirokuprint
