#include "printrun.h"

#include "handover.h"
#include "printout.h"

#include "common/datatree.h"
#include "platform/dialogs.h"
#include "platform/files.h"

#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <cstdio>

namespace kirokuprint {

std::optional<PrintRequest> ParseArguments(const QStringList& arguments)
{
    PrintRequest request{tavor::kPrintHandOverPath, {}};
    bool handOverGiven = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments.at(i);
        if (a == u"--pdf" && i + 1 < arguments.size() && request.pdf.isEmpty())
            request.pdf = arguments.at(++i);
        else if (!a.startsWith(u'-') && !handOverGiven) {
            request.handOver = a;
            handOverGiven = true;
        } else
            return std::nullopt;
    }
    return request;
}

namespace {

void report(const PrintRequest& request, const QString& text)
{
    if (request.pdf.isEmpty())
        plat::showMessage(text);
    else
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

} // namespace

int RunPrint(const PrintRequest& request)
{
    if (!plat::fileExists(request.handOver)) {
        report(request, QStringLiteral("印刷するデータが見つかりません！\n") + request.handOver);
        return 1;
    }
    const std::optional<HandOver> handOver = ParseHandOver(plat::readFile(request.handOver));
    if (!handOver) {
        report(request, QStringLiteral("印刷データの形式が正しくありません！\n") + request.handOver);
        return 1;
    }
    QPrinter printer(QPrinter::HighResolution);
    SetUpPrinter(*handOver, printer);
    if (!request.pdf.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(request.pdf);
        if (PaintHandOver(*handOver, printer) == 0) {
            report(request, QStringLiteral("PDFファイルを作成できませんでした！\n") + request.pdf);
            return 1;
        }
        return 0;
    }
    if (handOver->preview) {
        QPrintPreviewDialog preview(&printer);
        preview.setWindowTitle(kPrintCaption);
        preview.resize(1000, 680);
        QObject::connect(&preview, &QPrintPreviewDialog::paintRequested,
                         [&handOver](QPrinter* p) { PaintHandOver(*handOver, *p); });
        preview.exec();
        return 0;
    }
    QPrintDialog dialog(&printer);
    dialog.setWindowTitle(kPrintCaption);
    if (dialog.exec() == QDialog::Accepted)
        PaintHandOver(*handOver, printer);
    return 0;
}

} // namespace kirokuprint
