// The history file and the draft list as the health room reads them: any
// file is read without a crash, its lines give their record numbers, and a
// list written and read again holds the same lines.
#include "carelog/history.h"
#include "carelog/historylist.h"
#include "carelog/record.h"
#include "carelog/visitinput.h"
#include "common/datatree.h"
#include "common/textrules.h"
#include "fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::setUpDrives();
    const QByteArray bytes = fuzz::bytesOf(data, size);

    fuzz::writeFile(tavor::RirekiPath("2019"), bytes);
    carelog::HistoryList history("2019");
    history.refresh();
    for (const QString& line : history.plain())
        (void)tavor::ValidRecordNumber(tavor::DecimalValue(tavor::SplitCommaText(line).value(0)));
    QStringList loaded;
    carelog::LoadRireki("2019", loaded);
    carelog::SaveHistory("2019", loaded);
    QStringList reloaded;
    carelog::LoadRireki("2019", reloaded);
    FUZZ_CHECK(reloaded == loaded, QString::number(loaded.size()));

    fuzz::writeFile(tavor::kKakikakePath, bytes);
    tavor::LineList drafts;
    carelog::LoadDraftList(drafts);
    for (const QString& line : drafts.lines)
        (void)carelog::DraftRefOf(line);
    return 0;
}
