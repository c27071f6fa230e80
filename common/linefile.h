#pragma once
// Line files: every data file of the suite is read whole into a list of lines
// and written whole from one, each line followed by CR LF.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tavor {

enum class Encoding {
    None,    // no file loaded yet (a save then writes the ANSI code page)
    Ansi,    // Windows code page 932, no mark
    Utf8,    // mark EF BB BF
    Utf16LE, // mark FF FE; raw 16-bit code units
    Utf16BE, // mark FE FF
};

// A work list: its lines and the encoding found by its last load.
struct LineList {
    QStringList lines;
    Encoding encoding = Encoding::None;
};

// Text <-> code page 932. A character that CP932 cannot represent is written
// as '?' (counted in `replaced` when given); a byte sequence that is not
// CP932 reads as U+FFFD.
QByteArray encodeAnsi(const QString& text, int* replaced = nullptr);
QString decodeAnsi(const QByteArray& bytes);

// The bytes of a whole file <-> its lines.
QStringList decodeLines(const QByteArray& bytes, Encoding* found = nullptr);
QByteArray encodeLines(const QStringList& lines, Encoding encoding);

// Replaces the list's lines by the file's and remembers its encoding. Throws
// plat::PlatformError when the file cannot be read (the list stays as it was).
void loadLineFile(const QString& path, LineList& list);
// Writes the whole file atomically: in `encoding`, else in the encoding the
// list remembers, else in the ANSI code page.
void saveLineFile(const QString& path, const LineList& list, Encoding encoding = Encoding::None);

// Why a save was refused: the file `path` (a program path) exists but could
// not be read when it was loaded, so saving would replace what nobody saw.
QString UnreadFileNotSavedMessage(const QString& path);

} // namespace tavor
