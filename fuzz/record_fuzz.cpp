// The visit record reader: any record file is read into the entry form and
// by the record list's reader without a crash, both taking the same files as
// records, and the record lines of a visit, written as a record file and
// read again, come back unchanged (scrambling, escaping and the "///" joins
// round trip).
#include "carelog/kiroku.h"
#include "carelog/record.h"
#include "fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    const std::optional<QString> text = carelog::RecordTextOfBytes(bytes);
    // The record list's reader takes the same files as records.
    const std::optional<carelog::KirokuValues> values = carelog::KirokuValuesOfBytes(bytes);
    FUZZ_CHECK(values.has_value() == text.has_value(), text.value_or(QString()));
    if (!text)
        return 0;
    const QStringList lines = carelog::SplitRecordLines(*text);
    (void)carelog::RecordValues(lines);
    carelog::VisitEntry e;
    carelog::RecordToForm(lines, carelog::ZigenTable(), 2019, e);

    for (const bool draft : {false, true}) {
        const QStringList written = carelog::HokenRecordLines(e, 12, draft);
        const std::optional<QString> reread =
            carelog::RecordTextOfBytes(carelog::RecordFileBytes(carelog::BuildHokenRecord(e, 12, draft)));
        FUZZ_CHECK(reread.has_value(), written.join(u'|'));
        const QList<carelog::RecordValue> before = carelog::RecordValues(written);
        const QList<carelog::RecordValue> after = carelog::RecordValues(carelog::SplitRecordLines(*reread));
        FUZZ_CHECK(before.size() == after.size(), written.join(u'|') + u'\n' + *reread);
        for (qsizetype i = 0; i < before.size(); ++i)
            FUZZ_CHECK(before[i].tag == after[i].tag && before[i].value == after[i].value,
                       before[i].value + u'\n' + after[i].value);
    }
    return 0;
}
