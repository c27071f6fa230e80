#pragma once
// The print program's run: which hand-over it prints and where.
//
//   kirokuprint [--pdf OUTPUT.pdf] [HANDOVER]
//
// HANDOVER is the hand-over file (C:\TavorTmp\tavorHokenkiroku.$$$ when
// left out). With --pdf the pages go straight into that PDF file and nothing
// is shown; otherwise the mode line decides: a print preview, or the print
// dialog.
#include <QString>
#include <QStringList>
#include <optional>

namespace kirokuprint {

inline const QString kPrintCaption = QStringLiteral("Tavor・保健記録・印刷");

struct PrintRequest {
    QString handOver;
    QString pdf; // empty: print through the dialogs
};
// None for a command line it does not understand.
std::optional<PrintRequest> ParseArguments(const QStringList& arguments);

// Prints as the request says: 0 when done (or cancelled by the user), 1 on a
// failure, which is shown (or, for a PDF, written to standard error).
int RunPrint(const PrintRequest& request);

} // namespace kirokuprint
