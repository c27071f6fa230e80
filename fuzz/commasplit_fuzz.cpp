// Comma splitting and decimal values of any line (the input as UTF-16 code
// units, so every character, lone surrogates included, is reached): no crash,
// never more fields than the limit, and no field holding a separator that
// splitting must remove.
#include "common/textrules.h"
#include "fuzzsupport.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QString line(qsizetype(size / 2), Qt::Uninitialized);
    std::memcpy(line.data(), data, size / 2 * 2);
    const QStringList fields = tavor::SplitCommaText(line);
    FUZZ_CHECK(fields.size() <= tavor::kMaxCommaFields, QString::number(fields.size()));
    for (const QString& field : fields) {
        FUZZ_CHECK(!field.contains(QChar(0)), field);
        (void)tavor::DecimalValue(field);
    }
    (void)tavor::fieldAt(fields, fields.size());
    (void)tavor::TwoDigits(tavor::DecimalValue(line));
    return 0;
}
