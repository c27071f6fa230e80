// The roster builder's files (a class roster, the homeroom list, the pupil-ID
// list) read by the roster builder and by the health room: any file is read
// without a crash; a grade read, saved and read again is the same (unless a
// line holds a replacement character, which the code page writes as '?').
#include "carelog/calendar.h"
#include "carelog/roster.h"
#include "common/datatree.h"
#include "common/linefile.h"
#include "fuzzsupport.h"
#include "rostermk/rosterfiles.h"

namespace {

bool sameGrade(const rostermk::RosterWorkspace& a, const rostermk::RosterWorkspace& b)
{
    return a.tannin == b.tannin && a.classes == b.classes && a.ids.lines() == b.ids.lines();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::setUpDrives();
    const QByteArray bytes = fuzz::bytesOf(data, size);
    fuzz::writeFile(tavor::ClassRosterPath("2019", 1, 1), bytes);
    fuzz::writeFile(tavor::TanninListPath("2019", 1), bytes);
    fuzz::writeFile(tavor::PupilIdListPath("2019", 1), bytes);

    QStringList items;
    carelog::LoadTanninCombo("2019", 1, items);
    (void)carelog::FindTannin("2019", "1", "1");
    carelog::Today today;
    today.schoolYear = 2019;
    today.schoolYearText = "2019";
    for (const QString& key : {QStringLiteral("10101"), QStringLiteral("20190001")})
        (void)carelog::FindSeito(key, key.size() == 5 ? carelog::PupilKey::RosterKey : carelog::PupilKey::PupilId, today);

    const rostermk::RosterScope scope{"2019", 1};
    rostermk::RosterWorkspace read;
    rostermk::LoadTanList(read, scope, 1);
    rostermk::LoadClassFiles(read, scope, 1);
    rostermk::LoadSeitoIdList(read, scope, 1);
    rostermk::SaveClassFiles(read, scope, 1);
    rostermk::SaveSeitoIdList(read, scope, 1);
    rostermk::RosterWorkspace again;
    rostermk::LoadTanList(again, scope, 1);
    rostermk::LoadClassFiles(again, scope, 1);
    rostermk::LoadSeitoIdList(again, scope, 1);
    if (!tavor::decodeAnsi(bytes).contains(QChar(0xFFFD)) && !bytes.contains('\0'))
        FUZZ_CHECK(sameGrade(read, again), read.classes[1].join(u'|') + u'\n' + again.classes[1].join(u'|'));
    return 0;
}
