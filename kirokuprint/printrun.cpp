/*
 * Runs the print program. RunPrint hands the request to print, which loads the hand-over and then
 * takes one of three roads: with --pdf it writes the file directly; otherwise it opens the
 * preview, or the print dialog on a QPrinter laid out for the hand-over. Each outcome comes back
 * as a Printed value, which finish turns into a message and an exit code. WritePdf paints into
 * memory and writes the file only once painting has succeeded.
 */
#include "printrun.h"

#include "pdftext.h"
#include "previewdialog.h"
#include "printdialog.h"
#include "printout.h"

#include "common/datatree.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/paths.h"

#include <QBuffer>
#include <QPdfWriter>
#include <QPrinter>

#include <cstdio>

namespace kirokuprint {

std::optional<PrintRequest> ParseArguments(const QStringList& arguments)
{
    PrintRequest request{tavor::kPrintHandOverPath, {}};
    bool handOverGiven = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments.at(i);
        // A trailing --pdf with no file after it fails the size check and, starting with '-',
        // falls through to nullopt, as does a second --pdf, a second path or any other dash
        // argument.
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

Loaded LoadHandOver(const QString& path)
{
    // The Windows form is worked out before any check, so every failure message can name the path
    // as the user typed it.
    const QString shown = plat::windowsPath(path);
    if (!plat::fileExists(path))
        return {std::nullopt, QStringLiteral("印刷するデータが見つかりません！\n") + shown};
    QByteArray bytes;
    try {
        bytes = plat::readFile(path);
    } catch (const plat::PlatformError&) { // there, but not readable (a pipe, a refused read)
        return {std::nullopt, QStringLiteral("印刷するデータを読み込めません！\n") + shown};
    }
    std::optional<HandOver> handOver = ParseHandOver(bytes);
    if (!handOver)
        return {std::nullopt, QStringLiteral("印刷データの形式が正しくありません！\n") + shown};
    // A hand-over that parses but holds no lines is refused here, so no empty PDF or blank print
    // is made.
    if (handOver->lines.isEmpty())
        return {std::nullopt, QStringLiteral("印刷するデータがありません！\n") + shown};
    return {std::move(handOver), {}};
}

Printed WritePdf(const HandOver& handOver, const QPageLayout& layout, const QString& path)
{
    const Printed failed{false, QStringLiteral("PDFファイルを作成できませんでした！\n") + plat::windowsPath(path)};
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    QString printed;
    {
        QPdfWriter writer(&pdf);
        writer.setResolution(1200);
        writer.setPageLayout(layout);
        writer.setTitle(HandOverTitle(handOver));
        writer.setCreator(kPrintCaption);
        if (PaintHandOver(handOver, writer, &printed) == 0)
            return failed;
    }
    try {
        // The painted text and PrintFaces go to WithPrintedText, which may append an update to the
        // PDF bytes before the atomic write.
        plat::writeFileAtomic(path, WithPrintedText(pdf.data(), PrintedCharacters(printed, PrintFaces())));
    } catch (const plat::PlatformError&) {
        return failed;
    }
    return {true, plat::windowsPath(path) + QStringLiteral(" に出力しました。")};
}

Printed PrintHandOver(const HandOver& handOver, QPrinter& printer)
{
    // A dialog set to print to a PDF file goes through WritePdf, so it gets the same in-memory
    // painting and file write as --pdf.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        return WritePdf(handOver, printer.pageLayout(), printer.outputFileName());
    // Success needs both a painted page count and a printer outside its error state.
    if (PaintHandOver(handOver, printer) != 0 && printer.printerState() != QPrinter::Error)
        return {true, {}};
    const QString name = printer.printerName();
    return {false, QStringLiteral("印刷できませんでした！") + (name.isEmpty() ? QString() : QStringLiteral("\nプリンター：") + name)};
}

namespace {

// Says how the print went, as the request's road says; its exit code.
int finish(const PrintRequest& request, const Printed& printed)
{
    // An empty message (a printer print that went well) shows nothing.
    if (!printed.message.isEmpty()) {
        if (request.pdf.isEmpty())
            plat::showMessage(printed.message);
        else
            std::fprintf(printed.done ? stdout : stderr, "%s\n", printed.message.toLocal8Bit().constData());
    }
    return printed.done ? 0 : 1;
}

int print(const PrintRequest& request)
{
    const Loaded loaded = LoadHandOver(request.handOver);
    if (!loaded.handOver)
        return finish(request, {false, loaded.failure});
    const HandOver& handOver = *loaded.handOver;
    if (!request.pdf.isEmpty())
        return finish(request, WritePdf(handOver, HandOverLayout(handOver), request.pdf));

    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(HandOverLayout(handOver));
    printer.setDocName(HandOverTitle(handOver));
    // The preview prints and reports by itself, so only the exit code is worked out here: 1 only
    // when a print was tried and failed.
    if (handOver.preview) {
        PreviewDialog preview(handOver, printer);
        preview.exec();
        // The preview has shown what its print said.
        return preview.printed() && !preview.printed()->done ? 1 : 0;
    }
    PrintDialog dialog(&printer);
    dialog.setWindowTitle(kPrintCaption);
    // A cancelled dialog exits 0 and says nothing.
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    return finish(request, PrintHandOver(handOver, printer));
}

} // namespace

int RunPrint(const PrintRequest& request)
{
    try {
        return print(request);
    } catch (const std::exception& error) { // told as the request's road tells a failure
        // A PlatformError supplies its own message; any other exception falls back to what(),
        // decoded as local 8-bit.
        const auto* platformError = dynamic_cast<const plat::PlatformError*>(&error);
        return finish(request, {false, platformError ? platformError->message() : QString::fromLocal8Bit(error.what())});
    }
}

} // namespace kirokuprint
