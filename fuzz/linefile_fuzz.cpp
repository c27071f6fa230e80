// The line-file reader in every encoding: the file as it is, and its bytes
// after each byte-order mark. Lines read, written in the encoding found and
// read again are the same lines (a line holding a replacement character,
// which the code page writes as '?', excepted).
#include "common/linefile.h"
#include "fuzzsupport.h"

namespace {

bool holdsReplacement(const QStringList& lines)
{
    for (const QString& line : lines) {
        if (line.contains(QChar(0xFFFD)))
            return true;
    }
    return false;
}

void roundTrip(const QByteArray& bytes)
{
    tavor::Encoding found = tavor::Encoding::None;
    const QStringList lines = tavor::decodeLines(bytes, &found);
    const QByteArray written = tavor::encodeLines(lines, found);
    tavor::Encoding again = tavor::Encoding::None;
    const QStringList reread = tavor::decodeLines(written, &again);
    FUZZ_CHECK(again == found, QString());
    if (!holdsReplacement(lines))
        FUZZ_CHECK(reread == lines, lines.join(u'|'));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    roundTrip(bytes);
    for (const char* mark : {"\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"})
        roundTrip(QByteArray(mark) + bytes);
    return 0;
}
