#include "printout.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace kirokuprint {

namespace {

// The shares of the page width that the printed columns take.
constexpr double kListWidths[kListPrintColumns] = {40, 60, 34, 48, 92, 200, 78, 100, 190, 90, 215};
// The list's columns that name a visit: 整理番号, データ番号, 生徒情報/担任.
constexpr qsizetype kListNumberColumn = 0;
constexpr qsizetype kListRecordColumn = 3;
constexpr qsizetype kListPupilColumn = 5;

QFont printFont(double points, bool bold = false)
{
    QFont font(QStringLiteral("Noto Sans CJK JP"), 10);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// The painter of a print, which keeps the text it printed.
class Canvas : public QPainter {
public:
    QString printed;
    void drawText(const QPointF& at, const QString& text)
    {
        QPainter::drawText(at, text);
        printed += text;
    }
    void drawText(const QRectF& band, int flags, const QString& text)
    {
        QPainter::drawText(band, flags, text);
        printed += text;
    }
};

// The page's geometry in device pixels, and the paddings derived from it.
struct Page {
    QRectF area;   // inside the margins
    double pad;    // inside a cell
    double footer; // height kept for the page number
    double bottom() const { return area.bottom() - footer; }
};

Page pageOf(QPagedPaintDevice& device)
{
    const int dpi = device.logicalDpiY();
    const QRectF area = device.pageLayout().paintRectPixels(dpi);
    const double mm = dpi / 25.4;
    return {QRectF(0, 0, area.width(), area.height()), 1.2 * mm, 8 * mm};
}

// The lines that a cell's text prints as: broken at its own line breaks and
// wrapped anywhere to `width`; at least one line.
QStringList wrappedLines(const QString& text, const QFont& font, double width, QPaintDevice* device)
{
    QString plain = text;
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    QStringList lines;
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAnywhere);
    for (const QString& paragraph : plain.split(u'\n')) {
        if (paragraph.isEmpty()) {
            lines << QString();
            continue;
        }
        QTextLayout layout(paragraph, font, device);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            lines << paragraph.mid(line.textStart(), line.textLength());
        }
        layout.endLayout();
    }
    return lines;
}

// A row of cells side by side, each cell's text in its wrapped lines.
struct Cell {
    QStringList lines;
    QFont font;
    bool shaded = false;
};
int lineCountOf(const QList<Cell>& cells)
{
    int n = 1;
    for (const Cell& c : cells)
        n = std::max(n, int(c.lines.size()));
    return n;
}
struct Row {
    QList<double> widths;
    QList<Cell> cells;
    // On each page that the row goes on over, these cells (by column) stand
    // again from their first line, so that the page names its row; the
    // other cells go on with their lines.
    QHash<qsizetype, Cell> again;
    int lineCount() const { return lineCountOf(cells); }
    int againLines() const { return again.isEmpty() ? 0 : lineCountOf(again.values()); }
    // The lines that `count` lines of the row from line `from` take on a
    // page: more where a page it goes on over needs them for the cells
    // that stand again.
    int linesShown(int from, int count) const { return from > 0 ? std::max(count, againLines()) : count; }
};

// `text` as a cell of `width` in `font`.
Cell makeCell(const QString& text, const QFont& font, double width, bool shaded, const Page& page,
              QPaintDevice* device)
{
    return {wrappedLines(text, font, width - 2 * page.pad, device), font, shaded};
}

// The texts `texts` as a row of cells of `widths`.
Row makeRow(const QList<double>& widths, const QStringList& texts, const QList<QFont>& fonts,
            const QList<bool>& shaded, const Page& page, QPaintDevice* device)
{
    Row row{widths, {}, {}};
    for (qsizetype c = 0; c < widths.size(); ++c)
        row.cells << makeCell(texts.value(c), fonts.at(c), widths.at(c), shaded.at(c), page, device);
    return row;
}

// The lines `from` to `from + count` of a row, as they stand on one page.
struct Piece {
    qsizetype row;
    int from;
    int count;
};
using PagePlan = QList<QList<Piece>>;

// The height of `count` lines of a row with its paddings.
double pieceHeight(int count, double spacing, const Page& page)
{
    return count * spacing + 2 * page.pad;
}

// Lays `rows` onto pages: `firstRoom` is the height left for rows on the
// first page, `laterRoom` on each page after it. A row that does not fit
// what is left of a page starts the next page; a row taller than a whole
// page fills what is left and goes on over the following pages, cut between
// its lines.
PagePlan layOut(const QList<Row>& rows, double spacing, const Page& page, double firstRoom, double laterRoom)
{
    PagePlan pages{{}};
    double left = firstRoom;
    const auto newPage = [&] {
        pages.append(QList<Piece>());
        left = laterRoom;
    };
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const Row& row = rows.at(r);
        const int lines = row.lineCount();
        int from = 0;
        while (from < lines) {
            const int rest = lines - from;
            const double restHeight = pieceHeight(row.linesShown(from, rest), spacing, page);
            if (restHeight <= left) {
                pages.last() << Piece{r, from, rest};
                left -= restHeight;
                break;
            }
            const bool pageUsed = !pages.last().isEmpty();
            if (pageUsed && restHeight <= laterRoom) {
                newPage(); // the whole rest fits on the next page
                continue;
            }
            // A piece holds one line at least, and on a page that the row
            // goes on over the cells that stand again.
            const int least = from > 0 ? std::max(1, row.againLines()) : 1;
            int fits = int(std::floor((left - 2 * page.pad) / spacing));
            if (fits < least && pageUsed) {
                newPage();
                continue;
            }
            fits = std::clamp(fits, 1, rest);
            pages.last() << Piece{r, from, fits};
            from += fits;
            newPage();
        }
    }
    if (pages.size() > 1 && pages.last().isEmpty())
        pages.removeLast();
    return pages;
}

double lineSpacing(const QList<QFont>& fonts, QPaintDevice* device)
{
    double spacing = 0;
    for (const QFont& font : fonts)
        spacing = std::max(spacing, QFontMetricsF(font, device).lineSpacing());
    return spacing;
}

// Draws lines `from` to `from + count` of a row, its cells framed, at
// `top`; the height it took.
double drawPiece(Canvas& painter, const Page& page, double top, const Row& row, int from, int count, double spacing)
{
    const double height = pieceHeight(row.linesShown(from, count), spacing, page);
    double x = page.area.left();
    for (qsizetype c = 0; c < row.cells.size(); ++c) {
        const bool again = from > 0 && row.again.contains(c);
        const Cell& cell = again ? row.again[c] : row.cells.at(c);
        const int first = again ? 0 : from;
        const int last = again ? int(cell.lines.size()) : from + count;
        const QRectF rect(x, top, row.widths.at(c), height);
        if (cell.shaded)
            painter.fillRect(rect, QColor(230, 230, 230));
        painter.drawRect(rect);
        painter.save();
        painter.setClipRect(rect);
        painter.setFont(cell.font);
        const double ascent = QFontMetricsF(cell.font, painter.device()).ascent();
        for (int i = first; i < last && i < cell.lines.size(); ++i)
            painter.drawText(QPointF(x + page.pad, top + page.pad + (i - first) * spacing + ascent), cell.lines.at(i));
        painter.restore();
        x += row.widths.at(c);
    }
    return height;
}

// Draws the pieces of one page below `top`.
void drawPieces(Canvas& painter, const Page& page, double top, const QList<Row>& rows, const QList<Piece>& pieces,
                double spacing)
{
    for (const Piece& piece : pieces)
        top += drawPiece(painter, page, top, rows.at(piece.row), piece.from, piece.count, spacing);
}

void drawPageNumber(Canvas& painter, const Page& page, int number, int count)
{
    painter.setFont(printFont(8));
    const QRectF foot(page.area.left(), page.area.bottom() - page.footer * 0.7, page.area.width(), page.footer * 0.7);
    painter.drawText(foot, Qt::AlignCenter, QStringLiteral("%1 / %2").arg(number).arg(count));
}

// A heading line across the page: `left` and `right` in one band.
double drawHeading(Canvas& painter, const Page& page, double top, const QFont& font, const QString& left,
                   const QString& right)
{
    const double height = QFontMetricsF(font, painter.device()).height() * 1.6;
    const QRectF band(page.area.left(), top, page.area.width(), height);
    painter.setFont(font);
    painter.drawText(band, Qt::AlignLeft | Qt::AlignVCenter, left);
    painter.setFont(printFont(9));
    painter.drawText(band, Qt::AlignRight | Qt::AlignVCenter, right);
    return height;
}

int paintList(const HandOver& h, QPagedPaintDevice& device, Canvas& painter)
{
    const Page page = pageOf(device);
    double total = 0;
    for (double w : kListWidths)
        total += w;
    QList<double> widths;
    for (double w : kListWidths)
        widths << page.area.width() * w / total;
    const QFont titleFont = printFont(13, true);
    const QList<QFont> headFonts(kListPrintColumns, printFont(7.5, true));
    const QList<QFont> cellFonts(kListPrintColumns, printFont(7.5));
    const double spacing = lineSpacing(headFonts + cellFonts, &device);

    const Row header = makeRow(widths, h.header.mid(0, kListPrintColumns), headFonts,
                               QList<bool>(kListPrintColumns, true), page, &device);
    QList<Row> rows;
    for (const QStringList& line : h.lines) {
        Row row = makeRow(widths, line.mid(0, kListPrintColumns), cellFonts, QList<bool>(kListPrintColumns, false),
                          page, &device);
        // A row that goes on over more pages names its visit on each: its
        // number (marked as going on), data number and pupil.
        row.again.insert(kListNumberColumn, makeCell(line.value(kListNumberColumn) + QStringLiteral("\n続き"),
                                                     cellFonts.at(kListNumberColumn), widths.at(kListNumberColumn),
                                                     false, page, &device));
        for (const qsizetype c : {kListRecordColumn, kListPupilColumn})
            row.again.insert(c, row.cells.at(c));
        rows << row;
    }
    const double titleHeight = QFontMetricsF(titleFont, &device).height() * 1.6;
    const double headHeight = pieceHeight(header.lineCount(), spacing, page);
    const double room = page.bottom() - page.area.top() - headHeight;
    const PagePlan pages = layOut(rows, spacing, page, room - titleHeight, room);

    for (qsizetype p = 0; p < pages.size(); ++p) {
        if (p > 0 && !device.newPage())
            return 0;
        double top = page.area.top();
        if (p == 0)
            top += drawHeading(painter, page, top, titleFont, h.title, QStringLiteral("出力日 ") + h.date);
        drawPiece(painter, page, top, header, 0, header.lineCount(), spacing);
        drawPieces(painter, page, top + headHeight, rows, pages.at(p), spacing);
        drawPageNumber(painter, page, int(p + 1), int(pages.size()));
    }
    return int(pages.size());
}

// One visit's sheet: its rows of label and value, and the pages they take.
struct Sheet {
    QStringList fields;
    QList<Row> rows;
    PagePlan pages;
};

int paintSheets(const HandOver& h, QPagedPaintDevice& device, Canvas& painter)
{
    const Page page = pageOf(device);
    const QList<double> widths{page.area.width() * 0.28, page.area.width() * 0.72};
    const QFont titleFont = printFont(16, true);
    const QFont moreFont = printFont(12, true);
    const QList<QFont> fonts{printFont(10.5, true), printFont(10.5)};
    const double spacing = lineSpacing(fonts, &device);
    const double titleHeight = QFontMetricsF(titleFont, &device).height() * 1.6;
    const double moreHeight = QFontMetricsF(moreFont, &device).height() * 1.6;
    const double room = page.bottom() - page.area.top();
    const QStringList& labels = SheetLabels();

    QList<Sheet> sheets;
    int total = 0;
    for (const QStringList& fields : h.lines) {
        Sheet sheet{fields, {}, {}};
        for (qsizetype i = 0; i < labels.size(); ++i)
            sheet.rows << makeRow(widths, {labels.at(i), fields.value(i)}, fonts, {true, false}, page, &device);
        sheet.pages = layOut(sheet.rows, spacing, page, room - titleHeight, room - moreHeight);
        total += int(sheet.pages.size());
        sheets << sheet;
    }

    int number = 0;
    for (const Sheet& sheet : sheets) {
        for (qsizetype p = 0; p < sheet.pages.size(); ++p) {
            if (number > 0 && !device.newPage())
                return 0;
            double top = page.area.top();
            if (p == 0) {
                top += drawHeading(painter, page, top, titleFont, QStringLiteral("保健室利用記録（個票）"),
                                   QStringLiteral("出力日 ") + h.date);
            } else {
                // A continuation page names its visit again.
                const QString visit = QStringLiteral("データ番号 %1　%2　%3")
                                          .arg(sheet.fields.value(0), sheet.fields.value(4), sheet.fields.value(5));
                top += drawHeading(painter, page, top, moreFont, visit + QStringLiteral("（続き）"),
                                   QStringLiteral("出力日 ") + h.date);
            }
            drawPieces(painter, page, top, sheet.rows, sheet.pages.at(p), spacing);
            drawPageNumber(painter, page, ++number, total);
        }
    }
    return number;
}

} // namespace

QPageLayout HandOverLayout(const HandOver& handOver)
{
    const bool list = handOver.kind == HandOver::Kind::MonthList;
    return QPageLayout(QPageSize(QPageSize::A4), list ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
}

QString HandOverTitle(const HandOver& handOver)
{
    return handOver.kind == HandOver::Kind::MonthList ? handOver.title : QStringLiteral("保健室利用記録・個票");
}

QList<QFont> PrintFaces()
{
    return {printFont(10), printFont(10, true)};
}

int PaintHandOver(const HandOver& handOver, QPagedPaintDevice& device, QString* printed)
{
    Canvas painter;
    if (!painter.begin(&device))
        return 0;
    painter.setPen(QPen(Qt::black, device.logicalDpiX() / 200.0));
    const int pages = handOver.kind == HandOver::Kind::MonthList ? paintList(handOver, device, painter)
                                                                 : paintSheets(handOver, device, painter);
    if (!painter.end())
        return 0;
    if (printed)
        *printed = painter.printed;
    return pages;
}

} // namespace kirokuprint
