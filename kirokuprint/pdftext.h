#pragma once
// The text layer of the PDF files that Qt's PDF engine writes. Each embedded
// font's ToUnicode map gives a glyph the lowest code point that the font
// draws with it. A CJK font draws the Kangxi radical ⽉ (U+2F49) and the
// ideograph 月 (U+6708), or 〜 (U+301C) and ～ (U+FF5E), with one glyph, so
// that a PDF in which 月 and ～ were printed would read ⽉ and 〜 to anyone
// who searches or copies it. Knowing what was printed, the maps are mended
// to name the characters printed.
#include <QByteArray>
#include <QFont>
#include <QHash>
#include <QList>
#include <QRawFont>
#include <QSet>
#include <QString>

namespace kirokuprint {

// The characters of a print and the faces it printed them in.
class PrintedCharacters {
public:
    PrintedCharacters(const QString& printed, const QList<QFont>& faces);
    // The character printed in place of `c`: `c` itself when it was printed
    // (or shares no glyph with a printed character), else the printed
    // character that one of the faces draws with the glyph of `c`.
    char32_t printedFor(char32_t c) const;

private:
    QSet<char32_t> printed_;
    QList<QRawFont> faces_;
    QList<QHash<quint32, char32_t>> byGlyph_; // per face: glyph -> printed character
};

// `pdf` (as Qt's PDF engine wrote it) with its ToUnicode maps naming the
// printed characters: the mended maps are added as an incremental update, the
// bytes before them unchanged. `pdf` itself when no map needs mending, or
// when its structure is not the one Qt writes.
QByteArray WithPrintedText(const QByteArray& pdf, const PrintedCharacters& printed);

} // namespace kirokuprint
