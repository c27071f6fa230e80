#include "printout.h"

#include <QFontDatabase>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

#include <algorithm>

namespace kirokuprint {

namespace {

// The shares of the page width that the printed columns take.
constexpr double kListWidths[kListPrintColumns] = {40, 60, 34, 48, 92, 200, 78, 100, 190, 90, 215};
constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWrapAnywhere;

QFont printFont(double points, bool bold = false)
{
    QFont font(QStringLiteral("Noto Sans CJK JP"), 10);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// The page's geometry in device pixels, and the paddings derived from it.
struct Page {
    QRectF area;   // inside the margins
    double pad;    // inside a cell
    double footer; // height kept for the page number
};

Page pageOf(QPrinter& printer)
{
    const QRectF area = printer.pageLayout().paintRectPixels(printer.resolution());
    const double mm = printer.resolution() / 25.4;
    return {QRectF(0, 0, area.width(), area.height()), 1.2 * mm, 8 * mm};
}

double textHeight(QPainter& painter, const QFont& font, double width, const QString& text)
{
    painter.setFont(font);
    const QRectF r = painter.boundingRect(QRectF(0, 0, width, 1e6), kTextFlags, text.isEmpty() ? QStringLiteral(" ") : text);
    return r.height();
}

void drawPageNumber(QPainter& painter, const Page& page, int number, int count)
{
    painter.setFont(printFont(8));
    const QRectF foot(page.area.left(), page.area.bottom() - page.footer * 0.7, page.area.width(), page.footer * 0.7);
    painter.drawText(foot, Qt::AlignCenter, QStringLiteral("%1 / %2").arg(number).arg(count));
}

// Draws one row of cells with their borders; the cells' widths in `widths`.
void drawRow(QPainter& painter, const Page& page, double top, double height, const QList<double>& widths,
             const QStringList& texts, const QFont& font, bool shaded)
{
    double x = page.area.left();
    painter.setFont(font);
    for (qsizetype c = 0; c < widths.size(); ++c) {
        const QRectF cell(x, top, widths.at(c), height);
        if (shaded)
            painter.fillRect(cell, QColor(230, 230, 230));
        painter.drawRect(cell);
        painter.save();
        painter.setClipRect(cell);
        painter.drawText(cell.adjusted(page.pad, page.pad, -page.pad, -page.pad), kTextFlags, texts.value(c));
        painter.restore();
        x += widths.at(c);
    }
}

double rowHeight(QPainter& painter, const Page& page, const QList<double>& widths, const QStringList& texts,
                 const QFont& font)
{
    double h = 0;
    for (qsizetype c = 0; c < widths.size(); ++c)
        h = std::max(h, textHeight(painter, font, widths.at(c) - 2 * page.pad, texts.value(c)));
    return h + 2 * page.pad;
}

int paintList(const HandOver& h, QPrinter& printer, QPainter& painter)
{
    const Page page = pageOf(printer);
    QList<double> widths;
    double total = 0;
    for (double w : kListWidths)
        total += w;
    for (double w : kListWidths)
        widths << page.area.width() * w / total;
    const QFont titleFont = printFont(13, true);
    const QFont headFont = printFont(7.5, true);
    const QFont cellFont = printFont(7.5);
    const QStringList header = h.header.mid(0, kListPrintColumns);

    const double titleHeight = textHeight(painter, titleFont, page.area.width(), h.title) * 1.6;
    const double headHeight = rowHeight(painter, page, widths, header, headFont);
    const double bottom = page.area.bottom() - page.footer;

    // Pages of rows: the first page begins below the title.
    QList<QList<qsizetype>> pages{{}};
    QList<double> heights;
    double y = page.area.top() + titleHeight + headHeight;
    for (qsizetype i = 0; i < h.lines.size(); ++i) {
        const double rh = std::min(rowHeight(painter, page, widths, h.lines.at(i).mid(0, kListPrintColumns), cellFont),
                                   bottom - page.area.top() - headHeight);
        heights << rh;
        if (y + rh > bottom && !pages.last().isEmpty()) {
            pages.append(QList<qsizetype>());
            y = page.area.top() + headHeight;
        }
        pages.last() << i;
        y += rh;
    }

    for (qsizetype p = 0; p < pages.size(); ++p) {
        if (p > 0)
            printer.newPage();
        double top = page.area.top();
        if (p == 0) {
            painter.setFont(titleFont);
            painter.drawText(QRectF(page.area.left(), top, page.area.width(), titleHeight), Qt::AlignLeft | Qt::AlignVCenter,
                             h.title);
            painter.setFont(printFont(9));
            painter.drawText(QRectF(page.area.left(), top, page.area.width(), titleHeight), Qt::AlignRight | Qt::AlignVCenter,
                             QStringLiteral("出力日 ") + h.date);
            top += titleHeight;
        }
        drawRow(painter, page, top, headHeight, widths, header, headFont, true);
        top += headHeight;
        for (qsizetype i : pages.at(p)) {
            drawRow(painter, page, top, heights.at(i), widths, h.lines.at(i).mid(0, kListPrintColumns), cellFont, false);
            top += heights.at(i);
        }
        drawPageNumber(painter, page, int(p + 1), int(pages.size()));
    }
    return int(pages.size());
}

int paintSheets(const HandOver& h, QPrinter& printer, QPainter& painter)
{
    const Page page = pageOf(printer);
    const QList<double> widths{page.area.width() * 0.28, page.area.width() * 0.72};
    const QFont titleFont = printFont(16, true);
    const QFont labelFont = printFont(10.5, true);
    const QFont valueFont = printFont(10.5);
    const QStringList& labels = SheetLabels();
    const int count = int(h.lines.size());
    for (int s = 0; s < count; ++s) {
        if (s > 0)
            printer.newPage();
        const QStringList& fields = h.lines.at(s);
        double top = page.area.top();
        const double titleHeight = textHeight(painter, titleFont, page.area.width(), h.title) * 1.8;
        painter.setFont(titleFont);
        painter.drawText(QRectF(page.area.left(), top, page.area.width(), titleHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         QStringLiteral("保健室利用記録（個票）"));
        painter.setFont(printFont(10));
        painter.drawText(QRectF(page.area.left(), top, page.area.width(), titleHeight), Qt::AlignRight | Qt::AlignVCenter,
                         QStringLiteral("出力日 ") + h.date);
        top += titleHeight;
        const double bottom = page.area.bottom() - page.footer;
        for (qsizetype i = 0; i < labels.size(); ++i) {
            const QStringList texts{labels.at(i), fields.value(i)};
            const double rh = std::min(std::max(rowHeight(painter, page, widths, texts, valueFont),
                                                rowHeight(painter, page, widths, {texts.at(0)}, labelFont)),
                                       bottom - top);
            drawRow(painter, page, top, rh, {widths.at(0)}, {texts.at(0)}, labelFont, true);
            QPainter* p = &painter;
            p->save();
            p->translate(widths.at(0), 0);
            drawRow(painter, page, top, rh, {widths.at(1)}, {texts.at(1)}, valueFont, false);
            p->restore();
            top += rh;
        }
        drawPageNumber(painter, page, s + 1, count);
    }
    return count;
}

} // namespace

void SetUpPrinter(const HandOver& handOver, QPrinter& printer)
{
    const bool list = handOver.kind == HandOver::Kind::MonthList;
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(list ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    printer.setDocName(list ? handOver.title : QStringLiteral("保健室利用記録・個票"));
}

int PaintHandOver(const HandOver& handOver, QPrinter& printer)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return 0;
    painter.setPen(QPen(Qt::black, printer.resolution() / 200.0));
    const int pages = handOver.kind == HandOver::Kind::MonthList ? paintList(handOver, printer, painter)
                                                                 : paintSheets(handOver, printer, painter);
    painter.end();
    return pages;
}

} // namespace kirokuprint
