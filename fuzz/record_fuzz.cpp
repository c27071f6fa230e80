// The visit record reader: any record file is read into the entry form
// without a crash, and the record lines of a visit, written as a record file
// and read again, come back unchanged (scrambling, escaping and the "///"
// joins round trip).
#include "carelog/record.h"
#include "fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::optional<QString> text = carelog::RecordTextOfBytes(fuzz::bytesOf(data, size));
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
