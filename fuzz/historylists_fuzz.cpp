// The history file and the draft list as the health room reads them: any
// file is read without a crash, its lines give their record numbers, a list
// written and read again holds the same lines, and a list that knew an
// earlier file follows it to this one as reading this one whole would.
#include "carelog/history.h"
#include "carelog/historylist.h"
#include "carelog/historysearch.h"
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
    // A terminal that read the first half of these lines in their written
    // form follows the file to these bytes.
    fuzz::writeFile(tavor::RirekiPath("2019"), carelog::HistoryFileBytes(history.lines().mid(0, history.size() / 2)));
    carelog::HistoryList following("2019");
    following.refresh();
    following.visitsOf(QStringLiteral("20190005"));
    fuzz::writeFile(tavor::RirekiPath("2019"), bytes);
    following.refresh();
    FUZZ_CHECK(following.lines() == history.lines() && following.plain() == history.plain(),
               QString::number(history.size()));
    for (const QString& line : history.plain()) {
        const QString pupilId = carelog::HistoryField(line, 8);
        FUZZ_CHECK(following.visitsOf(pupilId) == carelog::CountPlainVisits(history.plain(), pupilId), pupilId);
    }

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
