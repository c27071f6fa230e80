/*
 * Mends the ToUnicode maps of a PDF written by Qt, so that copied or searched text names the
 * characters actually printed. PrintedCharacters is built from the printed text and its fonts, and
 * records for each face which printed character owns each glyph. WithPrintedText then finds the
 * last trailer and collects each ToUnicode stream. It parses each CMap, swaps single-character
 * entries through printedFor, and rewrites the CMap. The changed streams are appended as an
 * incremental update with its own xref section and trailer. A step that meets a form it cannot
 * read leaves that map, or the whole file, as it was.
 */
#include "pdftext.h"

#include <QMap>
#include <QRegularExpression>

#include <optional>

namespace kirokuprint {

namespace {

// Glyph 0 is taken as no glyph by both callers. It is also what value(0) returns for an empty
// list.
quint32 glyphOf(const QRawFont& face, char32_t c)
{
    return face.glyphIndexesForString(QString::fromUcs4(&c, 1)).value(0);
}

} // namespace

PrintedCharacters::PrintedCharacters(const QString& printed, const QList<QFont>& faces)
{
    // Every printed code point is gathered before any face is examined, so each glyph table can
    // cover the whole print.
    for (const char32_t c : printed.toUcs4())
        printed_.insert(c);
    for (const QFont& font : faces) {
        const QRawFont face = QRawFont::fromFont(font);
        QHash<quint32, char32_t> byGlyph;
        // Each printed character the face draws registers its glyph. When two printed characters
        // share one glyph, the later one in the set's iteration order keeps it.
        for (const char32_t c : printed_) {
            if (const quint32 glyph = glyphOf(face, c))
                byGlyph.insert(glyph, c);
        }
        faces_ << face;
        byGlyph_ << byGlyph;
    }
}

char32_t PrintedCharacters::printedFor(char32_t c) const
{
    if (printed_.contains(c))
        return c;
    // Faces are tried in the order given, and the first whose glyph for c belongs to a printed
    // character answers. With 月 printed, ⽉ comes back as 月 where the face draws both with one
    // glyph.
    for (qsizetype i = 0; i < faces_.size(); ++i) {
        if (const quint32 glyph = glyphOf(faces_.at(i), c); glyph && byGlyph_.at(i).contains(glyph))
            return byGlyph_.at(i).value(glyph);
    }
    return c;
}

namespace {

// ---------------------------------------------------------------- ToUnicode

// A CMap's glyph codes and the text each stands for.
using UnicodeMap = QMap<quint32, QString>;

// Reads the tokens of a CMap's body: hex strings, "[" and "]", and words.
class CMapTokens {
public:
    explicit CMapTokens(const QByteArray& text) : text_(text) {}
    // The next token, or empty at the end.
    QByteArray next()
    {
        // Whitespace is skipped first. The empty token returned at the end cannot be mistaken for
        // a real one, since every other branch consumes at least one byte, so callers stop on it.
        while (pos_ < text_.size() && isSpace(text_.at(pos_)))
            ++pos_;
        if (pos_ >= text_.size())
            return {};
        const qsizetype start = pos_;
        const char c = text_.at(pos_);
        if (c == '<') {
            // A hex string runs through its closing '>'. One that never closes takes the rest of
            // the text.
            const qsizetype end = text_.indexOf('>', pos_);
            pos_ = end < 0 ? text_.size() : end + 1;
        } else if (c == '[' || c == ']') {
            ++pos_;
        } else {
            // A word ends at whitespace or where a hex string or array begins.
            while (pos_ < text_.size() && !isSpace(text_.at(pos_)) && !QByteArray("<[]").contains(text_.at(pos_)))
                ++pos_;
        }
        return text_.mid(start, pos_ - start);
    }

private:
    static bool isSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f'; }
    QByteArray text_;
    qsizetype pos_ = 0;
};

bool isHex(const QByteArray& token) { return token.startsWith('<') && token.endsWith('>'); }
// Example: <0003> gives 3. A token without both angle brackets, or without valid hex between them,
// gives none.
std::optional<quint32> codeOf(const QByteArray& token)
{
    bool ok = false;
    const quint32 code = token.mid(1, token.size() - 2).toUInt(&ok, 16);
    return isHex(token) && ok ? std::optional(code) : std::nullopt;
}
// The text of a destination string: UTF-16BE in hex.
std::optional<QString> textOf(const QByteArray& token)
{
    const QByteArray hex = token.mid(1, token.size() - 2);
    // Each UTF-16 unit takes four hex digits, so <6708> gives 月 and a surrogate pair takes eight
    // digits. A length that is not a multiple of four is refused.
    if (!isHex(token) || hex.isEmpty() || hex.size() % 4 != 0)
        return std::nullopt;
    QString text;
    for (qsizetype i = 0; i < hex.size(); i += 4) {
        bool ok = false;
        text += QChar(char16_t(hex.mid(i, 4).toUShort(&ok, 16)));
        if (!ok)
            return std::nullopt;
    }
    return text;
}
// The inverse of textOf: each UTF-16 unit becomes four upper-case hex digits, so 月 gives <6708>.
QByteArray hexOf(const QString& text)
{
    QByteArray hex;
    for (const QChar c : text)
        hex += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return '<' + hex + '>';
}

// The map of a ToUnicode CMap's body; none for a form it does not know.
std::optional<UnicodeMap> readUnicodeMap(const QByteArray& cmap)
{
    UnicodeMap map;
    CMapTokens tokens(cmap);
    // Only bfchar and bfrange sections are read. Every other token, such as the header or the code
    // space range, is passed over.
    for (QByteArray t = tokens.next(); !t.isEmpty(); t = tokens.next()) {
        if (t == "beginbfchar") {
            // Pairs are read until endbfchar. If the tokens run out, the empty token fails codeOf
            // and the function returns none instead of looping.
            for (QByteArray code = tokens.next(); code != "endbfchar"; code = tokens.next()) {
                const auto from = codeOf(code);
                const auto text = textOf(tokens.next());
                if (!from || !text)
                    return std::nullopt;
                map.insert(*from, *text);
            }
        } else if (t == "beginbfrange") {
            for (QByteArray low = tokens.next(); low != "endbfrange"; low = tokens.next()) {
                const auto from = codeOf(low);
                const auto to = codeOf(tokens.next());
                // Reversed ranges and ranges of more than 65536 codes are refused.
                if (!from || !to || *to < *from || *to - *from > 0xFFFF)
                    return std::nullopt;
                const QByteArray target = tokens.next();
                // With an array, each code in turn gets its own text, starting at the low code.
                if (target == "[") {
                    quint32 code = *from;
                    for (QByteArray each = tokens.next(); each != "]"; each = tokens.next(), ++code) {
                        const auto text = textOf(each);
                        if (!text)
                            return std::nullopt;
                        map.insert(code, *text);
                    }
                    continue;
                }
                auto text = textOf(target); // consecutive codes, consecutive last characters
                if (!text)
                    return std::nullopt;
                // Otherwise the last UTF-16 unit rises with each code: <0010> <0012> <0041> maps
                // 0x10, 0x11 and 0x12 to A, B and C. A later entry for a code replaces an earlier
                // one.
                for (quint32 code = *from; code <= *to; ++code) {
                    map.insert(code, *text);
                    (*text)[text->size() - 1] = QChar(char16_t(text->back().unicode() + 1));
                }
            }
        }
    }
    return map;
}

// A ToUnicode CMap for `map`, its code space as `codeSpace` says.
QByteArray writeUnicodeMap(const UnicodeMap& map, const QByteArray& codeSpace)
{
    QByteArray out = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                     "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                     "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                     + codeSpace + "\n";
    const QList<quint32> codes = map.keys();
    // Codes are written four hex digits wide when the code space range contains <0000>, otherwise
    // two.
    const int width = codeSpace.contains("<0000>") ? 4 : 2;
    // Codes come out ascending, in QMap order, with every range expanded into single entries. For
    // example, 250 codes give blocks of 100, 100 and 50.
    for (qsizetype i = 0; i < codes.size(); i += 100) { // at most 100 entries a block
        const qsizetype n = std::min<qsizetype>(100, codes.size() - i);
        out += QByteArray::number(n) + " beginbfchar\n";
        for (qsizetype k = i; k < i + n; ++k)
            out += '<' + QByteArray::number(codes.at(k), 16).rightJustified(width, '0').toUpper() + "> "
                   + hexOf(map.value(codes.at(k))) + '\n';
        out += "endbfchar\n";
    }
    return out + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
}

// The map with each character that was not printed named as the printed one
// of its glyph; none when nothing changes.
std::optional<UnicodeMap> mended(UnicodeMap map, const PrintedCharacters& printed)
{
    bool changed = false;
    // Only entries naming a single code point are looked at. Multi-character texts stay as they
    // are.
    for (QString& text : map) {
        const QList<uint> characters = text.toUcs4();
        if (characters.size() != 1)
            continue;
        const char32_t c = printed.printedFor(characters.first());
        if (c != characters.first()) {
            text = QString::fromUcs4(&c, 1);
            changed = true;
        }
    }
    // Returns none when nothing changed, so an untouched map is not rewritten into the update.
    return changed ? std::optional(map) : std::nullopt;
}

// ---------------------------------------------------------------- objects

// A stream object of the PDF: its number and its content.
struct Stream {
    int number;
    QByteArray content;
};

std::optional<Stream> streamObject(const QByteArray& pdf, int number)
{
    // The leading newline keeps a search for object 2 from matching inside "12 0 obj".
    const QByteArray head = '\n' + QByteArray::number(number) + " 0 obj";
    const qsizetype at = pdf.indexOf(head);
    if (at < 0)
        return std::nullopt;
    const qsizetype stream = pdf.indexOf("stream", at);
    const qsizetype end = pdf.indexOf("endobj", at);
    // A stream keyword found after this object's endobj belongs to a later object, so this object
    // is treated as having no stream.
    if (stream < 0 || (end >= 0 && end < stream))
        return std::nullopt;
    static const QRegularExpression length(QStringLiteral("/Length (\\d+)(\\s+\\d+\\s+R)?"));
    const auto m = length.match(QString::fromLatin1(pdf.mid(at, stream - at)));
    // The length is read only from the text between the object's header and its stream keyword.
    if (!m.hasMatch() || !m.captured(2).isEmpty()) // an indirect length is not Qt's form
        return std::nullopt;
    // Skips the six bytes of "stream" and then the CR LF or LF ending that line, to reach where
    // the data begins.
    qsizetype start = stream + 6;
    if (pdf.mid(start, 2) == "\r\n")
        start += 2;
    else if (start < pdf.size() && pdf.at(start) == '\n')
        ++start;
    const qsizetype size = m.captured(1).toLongLong();
    // A length that reaches past the end of the file is refused.
    if (start + size > pdf.size())
        return std::nullopt;
    return Stream{number, pdf.mid(start, size)};
}

// The mended CMap of ToUnicode stream `stream`, or none.
std::optional<QByteArray> mendedCMap(const QByteArray& cmap, const PrintedCharacters& printed)
{
    const std::optional<UnicodeMap> map = readUnicodeMap(cmap);
    if (!map)
        return std::nullopt;
    const std::optional<UnicodeMap> better = mended(*map, printed);
    if (!better)
        return std::nullopt;
    static const QRegularExpression codeSpace(QStringLiteral("\\d+\\s+begincodespacerange.*?endcodespacerange"),
                                              QRegularExpression::DotMatchesEverythingOption);
    const auto m = codeSpace.match(QString::fromLatin1(cmap));
    // The original code space range is kept, so the rewritten map covers the same codes. Without
    // one, the full two-byte range is used, which also makes the codes four digits wide.
    return writeUnicodeMap(*better, m.hasMatch() ? m.captured().toLatin1() : QByteArray("1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange"));
}

// What the update's trailer repeats of the last one.
struct Trailer {
    // Copied as text from the last trailer so that the update's trailer repeats them. Info and id
    // may be empty.
    QByteArray size, root, info, id;
    // Where the previous xref section starts, used for the update's /Prev.
    qsizetype startXref = -1;
};

std::optional<Trailer> lastTrailer(const QByteArray& pdf)
{
    // Only the text after the last trailer keyword is searched. A file without that keyword is
    // left alone.
    const qsizetype at = pdf.lastIndexOf("trailer");
    if (at < 0)
        return std::nullopt;
    const QString text = QString::fromLatin1(pdf.mid(at));
    const auto field = [&text](const char* pattern) {
        const auto m = QRegularExpression(QString::fromLatin1(pattern)).match(text);
        return m.hasMatch() ? m.captured(1).toLatin1() : QByteArray();
    };
    Trailer t{field("/Size\\s+(\\d+)"), field("/Root\\s+(\\d+\\s+\\d+\\s+R)"), field("/Info\\s+(\\d+\\s+\\d+\\s+R)"),
              field("/ID\\s*(\\[[^\\]]*\\])"), -1};
    bool ok = false;
    t.startXref = field("startxref\\s+(\\d+)").toLongLong(&ok);
    // Size, Root and a numeric startxref are required; Info and ID are optional.
    if (t.size.isEmpty() || t.root.isEmpty() || !ok)
        return std::nullopt;
    return t;
}

} // namespace

QByteArray WithPrintedText(const QByteArray& pdf, const PrintedCharacters& printed)
{
    const std::optional<Trailer> trailer = lastTrailer(pdf);
    if (!trailer)
        return pdf;
    QList<int> numbers;
    static const QRegularExpression toUnicode(QStringLiteral("/ToUnicode\\s+(\\d+)\\s+0\\s+R"));
    // Each ToUnicode object is taken once, however many fonts refer to it.
    for (auto it = toUnicode.globalMatch(QString::fromLatin1(pdf)); it.hasNext();) {
        const int number = it.next().captured(1).toInt();
        if (!numbers.contains(number))
            numbers << number;
    }
    // Ascending numbers keep the xref subsections in order.
    std::sort(numbers.begin(), numbers.end());

    // Makes sure the update begins on a line of its own.
    QByteArray update = pdf.endsWith('\n') ? QByteArray() : QByteArray("\n");
    // The section opens with the free entry for object 0, and each mended object adds a one-entry
    // subsection. Every entry is 20 bytes: a ten-digit offset, a space, generation 00000, a space,
    // n, a space and a newline.
    QByteArray xref = "xref\n0 1\n0000000000 65535 f \n";
    for (const int number : numbers) {
        const std::optional<Stream> stream = streamObject(pdf, number);
        const std::optional<QByteArray> cmap = stream ? mendedCMap(stream->content, printed) : std::nullopt;
        if (!cmap)
            continue;
        // The offset is the object's position in the returned file. Example: with a 5000-byte PDF
        // ending in a newline and one 300-byte object, the object starts at 5000 and the xref at
        // 5300.
        const qsizetype offset = pdf.size() + update.size();
        update += QByteArray::number(number) + " 0 obj\n<< /Length " + QByteArray::number(cmap->size()) + " >>\nstream\n"
                  + *cmap + "\nendstream\nendobj\n";
        xref += QByteArray::number(number) + " 1\n" + QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    }
    // Three lines mean only the header, the first subsection line and the free entry were written.
    if (xref.count('\n') == 3)
        return pdf; // nothing mended
    const qsizetype xrefAt = pdf.size() + update.size();
    // The new trailer keeps the old /Size, since no new object numbers are added. /Prev points to
    // the previous xref so that readers still find the unchanged objects.
    update += xref + "trailer\n<< /Size " + trailer->size + " /Root " + trailer->root
              + (trailer->info.isEmpty() ? QByteArray() : " /Info " + trailer->info)
              + (trailer->id.isEmpty() ? QByteArray() : " /ID " + trailer->id) + " /Prev "
              + QByteArray::number(trailer->startXref) + " >>\nstartxref\n" + QByteArray::number(xrefAt) + "\n%%EOF\n";
    return pdf + update;
}

} // namespace kirokuprint
