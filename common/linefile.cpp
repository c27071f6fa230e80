#include "linefile.h"

#include "platform/paths.h"

#include "platform/files.h"

#include <QStringDecoder>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <iconv.h>

namespace tavor {

namespace {

class Iconv {
public:
    Iconv(const char* to, const char* from) : cd_(::iconv_open(to, from)) {}
    ~Iconv()
    {
        if (cd_ != reinterpret_cast<iconv_t>(-1))
            ::iconv_close(cd_);
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;
    bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    // Converts as much as it can; returns the errno that stopped it (0 at the end).
    int convert(const char*& in, size_t& inLeft, QByteArray& out)
    {
        char buffer[4096];
        while (inLeft > 0) {
            char* outPtr = buffer;
            size_t outLeft = sizeof buffer;
            const size_t r = ::iconv(cd_, const_cast<char**>(&in), &inLeft, &outPtr, &outLeft);
            out.append(buffer, qsizetype(sizeof buffer - outLeft));
            if (r == size_t(-1) && errno != E2BIG)
                return errno;
        }
        return 0;
    }

private:
    iconv_t cd_;
};

bool isCp932Lead(uchar b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
bool isCp932Trail(uchar b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }

bool isHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Raw 16-bit code units to text, converted as a whole (any unit, a lone
// surrogate too, passes unchanged; an odd last byte is dropped).
QString fromRawUtf16(const QByteArray& bytes, qsizetype offset, bool bigEndian)
{
    const qsizetype units = std::max<qsizetype>(bytes.size() - offset, 0) / 2;
    QString text(units, Qt::Uninitialized);
    if (bigEndian)
        qFromBigEndian<char16_t>(bytes.constData() + offset, units, text.data());
    else
        qFromLittleEndian<char16_t>(bytes.constData() + offset, units, text.data());
    return text;
}

// The text's UTF-16 code units, little-endian, as they are (a lone
// surrogate included).
QByteArray littleEndianUnits(const QString& text)
{
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    qToLittleEndian<char16_t>(text.constData(), text.size(), bytes.data());
    return bytes;
}

} // namespace

QByteArray encodeAnsi(const QString& text, int* replaced)
{
    Iconv cd("CP932", "UTF-16LE");
    QByteArray out;
    if (replaced)
        *replaced = 0;
    if (!cd.valid())
        return text.toLatin1();
    const QByteArray units = littleEndianUnits(text);
    const char* in = units.constData();
    size_t left = size_t(units.size());
    while (left > 0) {
        if (cd.convert(in, left, out) == 0)
            break;
        // One character CP932 cannot take (or a lone surrogate): write '?'.
        const char16_t u = char16_t(uchar(in[0]) | uchar(in[1]) << 8);
        size_t skip = 2;
        if (isHighSurrogate(u) && left >= 4) {
            const char16_t next = char16_t(uchar(in[2]) | uchar(in[3]) << 8);
            if (isLowSurrogate(next))
                skip = 4;
        }
        out.append('?');
        if (replaced)
            ++*replaced;
        in += skip;
        left -= skip;
    }
    return out;
}

QString decodeAnsi(const QByteArray& bytes)
{
    Iconv cd("UTF-16LE", "CP932");
    if (!cd.valid())
        return QString::fromLatin1(bytes);
    QByteArray out;
    const char* in = bytes.constData();
    size_t left = size_t(bytes.size());
    while (left > 0) {
        if (cd.convert(in, left, out) == 0)
            break;
        // A byte that is not CP932 reads as U+FFFD. A lead byte with a byte of
        // the trail range after it is one unit, as the code page reads it: an
        // unassigned pair gives one U+FFFD and leaves the next character whole.
        out.append("\xFD\xFF", 2);
        const size_t unit = left >= 2 && isCp932Lead(uchar(in[0])) && isCp932Trail(uchar(in[1])) ? 2 : 1;
        in += unit;
        left -= unit;
    }
    return fromRawUtf16(out, 0, false);
}

QStringList decodeLines(const QByteArray& bytes, Encoding* found)
{
    Encoding encoding = Encoding::Ansi;
    QString text;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        encoding = Encoding::Utf8;
        // Only the file's own mark is taken off: a U+FEFF after it is text.
        text = QStringDecoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom)(bytes.mid(3));
    } else if (bytes.startsWith("\xFF\xFE")) {
        encoding = Encoding::Utf16LE;
        text = fromRawUtf16(bytes, 2, false);
    } else if (bytes.startsWith("\xFE\xFF")) {
        encoding = Encoding::Utf16BE;
        text = fromRawUtf16(bytes, 2, true);
    } else {
        text = decodeAnsi(bytes);
    }
    if (found)
        *found = encoding;

    const qsizetype nul = text.indexOf(QChar(0));
    if (nul >= 0)
        text.truncate(nul);

    // Lines end at CR LF, CR or LF; the next of each is looked for with the
    // string's own search, only when the one found is passed.
    QStringList lines;
    const qsizetype n = text.size();
    qsizetype nextCr = text.indexOf(u'\r');
    qsizetype nextLf = text.indexOf(u'\n');
    qsizetype start = 0;
    while (start < n) {
        if (nextCr >= 0 && nextCr < start)
            nextCr = text.indexOf(u'\r', start);
        if (nextLf >= 0 && nextLf < start)
            nextLf = text.indexOf(u'\n', start);
        const qsizetype end = nextCr < 0 ? (nextLf < 0 ? n : nextLf) : (nextLf < 0 ? nextCr : std::min(nextCr, nextLf));
        lines << QString(text.constData() + start, end - start);
        start = end + 1;
        if (end < n && text.at(end) == u'\r' && start < n && text.at(start) == u'\n')
            ++start;
    }
    return lines;
}

namespace {

// The lines as UTF-16 code units with their mark, CR LF after each, written
// straight into the bytes (the history file of a school year is large and
// rewritten at every registration).
QByteArray utf16Lines(const QStringList& lines, bool bigEndian)
{
    qsizetype units = 1;
    for (const QString& line : lines)
        units += line.size() + 2;
    QByteArray bytes(units * 2, Qt::Uninitialized);
    char* out = bytes.data();
    const auto put = [&](const char16_t* from, qsizetype count) {
        if (bigEndian)
            qToBigEndian<char16_t>(from, count, out);
        else
            qToLittleEndian<char16_t>(from, count, out);
        out += count * 2;
    };
    static constexpr char16_t mark[] = {0xFEFF};
    static constexpr char16_t lineEnd[] = {u'\r', u'\n'};
    put(mark, 1);
    for (const QString& line : lines) {
        put(reinterpret_cast<const char16_t*>(line.constData()), line.size());
        put(lineEnd, 2);
    }
    return bytes;
}

} // namespace

QByteArray encodeLines(const QStringList& lines, Encoding encoding)
{
    if (encoding == Encoding::Utf16LE || encoding == Encoding::Utf16BE)
        return utf16Lines(lines, encoding == Encoding::Utf16BE);
    qsizetype size = 0;
    for (const QString& line : lines)
        size += line.size() + 2;
    QString text;
    text.reserve(size);
    for (const QString& line : lines) {
        text += line;
        text += QStringLiteral("\r\n");
    }
    switch (encoding) {
    case Encoding::Utf8:
        return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    case Encoding::Utf16LE:
    case Encoding::Utf16BE:
    case Encoding::None:
    case Encoding::Ansi:
        break;
    }
    return encodeAnsi(text);
}

void loadLineFile(const QString& path, LineList& list)
{
    const QByteArray bytes = plat::readFile(path);
    Encoding found = Encoding::Ansi;
    list.lines = decodeLines(bytes, &found);
    list.encoding = found;
}

void saveLineFile(const QString& path, const LineList& list, Encoding encoding)
{
    if (encoding == Encoding::None)
        encoding = list.encoding;
    plat::writeFileAtomic(path, encodeLines(list.lines, encoding));
}

QString UnreadFileNotSavedMessage(const QString& path)
{
    return QStringLiteral("ファイル %1 を読み込めなかったため、保存していません。").arg(plat::windowsPath(path));
}

} // namespace tavor
