/*
 * Builds a whole test school year on disk through the suite's own writers. WriteSchoolYear makes
 * the folder tree, then writes the school settings, the period table and the users file, then one
 * set of roster files per grade, then the records of the current year and the two years before it.
 * Pupils and visits are pure functions of the size, the school year and an index or record number.
 * PupilAt and VisitOf therefore give the same pupil and visit wherever they are called, so the
 * rosters, the records and the history agree. No state is kept between calls.
 */
#include "schoolyear.h"

#include "campuscfg/schoolfile.h"
#include "carelog/calendar.h"
#include "carelog/record.h"
#include "carelog/history.h"
#include "carelog/users.h"
#include "carelog/visitstore.h"
#include "common/datatree.h"
#include "common/linefile.h"
#include "platform/files.h"
#include "rostermk/rosterfiles.h"

#include <algorithm>

namespace bench {

namespace {

// Names are picked by index modulo the list size, so any index is valid. This list has 12 entries
// and kGiven has 9, and both counts feed the name formulas below.
const QStringList kFamily = {QStringLiteral("山田"), QStringLiteral("佐藤"), QStringLiteral("鈴木"),
                             QStringLiteral("高橋"), QStringLiteral("田中"), QStringLiteral("伊藤"),
                             QStringLiteral("渡辺"), QStringLiteral("中村"), QStringLiteral("小林"),
                             QStringLiteral("加藤"), QStringLiteral("吉田"), QStringLiteral("山本")};
const QStringList kGiven = {QStringLiteral("太郎"), QStringLiteral("花子"), QStringLiteral("結衣"),
                            QStringLiteral("蓮"),   QStringLiteral("陽翔"), QStringLiteral("美咲"),
                            QStringLiteral("大輝"), QStringLiteral("葵"),   QStringLiteral("湊")};

// Periods 1 to 6 of 50 minutes from 8:50, with 10-minute breaks.
QStringList zigenLines()
{
    QStringList lines;
    // Example: p = 0 gives "1時間目,530,580" and p = 5 gives start 830 and end 880. Times are minutes
    // after midnight, so 530 is 8:50.
    for (int p = 0; p < 6; ++p) {
        const int start = 530 + p * 60;
        lines << QStringLiteral("%1時間目,%2,%3").arg(p + 1).arg(start).arg(start + 50);
    }
    return lines;
}

QString staffNumber(int grade, int classNo)
{
    // Example: grade 2, class 5 gives 1205. The number stays distinct per class while classNo is
    // below 100.
    return QString::number(1000 + grade * 100 + classNo);
}

QString teacherName(int grade, int classNo)
{
    // Example: grade 2, class 5 takes family index (14 + 5) % 12 = 7 and appends 205, so every
    // class's teacher gets a distinct suffix.
    return kFamily.at((grade * 7 + classNo) % kFamily.size()) + QStringLiteral("　先生")
           + QString::number(grade * 100 + classNo);
}

void makeDataTree()
{
    // The HOKENSITU folder is listed before its rireki and env subfolders, so creating them in
    // this order reaches each parent first.
    for (const QString& folder :
         {tavor::kTavorDataFolder, tavor::kEnvFolder, tavor::kSeitoFolder, tavor::kSenseiFolder,
          QStringLiteral("\\TavorData\\HOKENSITU"), tavor::kRecordRoot, QStringLiteral("\\TavorData\\HOKENSITU\\rireki"),
          QStringLiteral("\\TavorData\\HOKENSITU\\env")})
        plat::createFolder(folder);
}

void writeSettings(const YearSize& size)
{
    campuscfg::SchoolValues values;
    values.schname = QStringLiteral("青葉台中学校");
    // A ComboValue pairs a selected index with the shown text. The counts come from the size as
    // text, and the indices are fixed.
    values.gakunen = {0, QString::number(size.grades)};
    values.kumi = {3, QString::number(size.classes)};
    tavor::LineList work;
    work.lines = campuscfg::SchoolFileLines(values);
    tavor::saveLineFile(tavor::kSchoolSettingsPath, work);
    tavor::LineList zigen;
    zigen.lines = zigenLines();
    tavor::saveLineFile(tavor::kZigenPath, zigen);
    tavor::LineList users;
    // This is the only call here that touches the users file the header lists; the list it fills
    // is then dropped.
    carelog::LoadHokenUsers(users);
}

void writeRosters(const YearSize& size, int schoolYear)
{
    // One scope, holding the school-year text and the class count, is shared by the saves of every
    // grade.
    const rostermk::RosterScope scope{QString::number(schoolYear), size.classes};
    for (int grade = 1; grade <= size.grades; ++grade) {
        // A fresh workspace for each grade, so one grade's classes and ids never carry into the
        // next grade.
        rostermk::RosterWorkspace ws;
        ws.grade = grade;
        QStringList ids;
        for (int k = 1; k <= size.classes; ++k) {
            // Slots are indexed from 1 by class number, and the text matches Pupil::tannin for the
            // same class.
            ws.tannin[std::size_t(k)] = staffNumber(grade, k) + u',' + teacherName(grade, k);
            for (int seat = 1; seat <= size.seats; ++seat) {
                // This is the same flat index that PupilAt decodes. With 2 classes of 10 seats,
                // grade 2 class 1 seat 1 gives (1 * 2 + 0) * 10 + 0 = 20, which PupilAt turns back
                // into key 20101.
                const int index = ((grade - 1) * size.classes + (k - 1)) * size.seats + (seat - 1);
                const Pupil p = PupilAt(size, schoolYear, index);
                // Class lines order the fields key, name, id, while the id list below orders them
                // id, name, key.
                ws.classes[std::size_t(k)] << p.rosterKey + u',' + p.name + u',' + p.pupilId;
                ids << p.pupilId + u',' + p.name + u',' + p.rosterKey;
            }
        }
        ws.ids.setLines(ids);
        // All three writes run for every grade with the same scope; only the first two are also
        // given the grade.
        rostermk::SaveClassFiles(ws, scope, grade);
        rostermk::SaveSeitoIdList(ws, scope, grade);
        rostermk::WriteHomeroomList(ws, scope);
    }
}

bool isDraft(const YearSize& size, int number, int count)
{
    if (size.drafts <= 0)
        return false;
    // Spaces the drafts evenly. With count 200 and 5 drafts, every = 33, so numbers 33, 66, 99,
    // 132 and 165 are drafts; 198 is not, since 198 / 33 = 6 exceeds 5. With 9999 and 100, every =
    // 99 and the drafts end at 9900.
    const int every = std::max(1, count / (size.drafts + 1));
    return number % every == 0 && number / every <= size.drafts;
}

// Writes `count` records of `schoolYear`, their history file and, for the
// current year, the draft list.
void writeRecords(const YearSize& size, int schoolYear, int count, int spread, bool withDrafts)
{
    const QString year = QString::number(schoolYear);
    plat::createFolder(tavor::RecordFolder(year));
    QStringList history;
    tavor::LineList drafts;
    for (int number = 1; number <= count; ++number) {
        // Days are spaced by spread rather than count, so reserving numbers does not squeeze the
        // written visits into fewer days.
        const carelog::VisitEntry e = VisitOf(size, schoolYear, number, spread);
        // Drafts are also chosen against spread, so any drafts that fall among the reserved top
        // numbers are simply not written.
        const bool draft = withDrafts && isDraft(size, number, spread);
        plat::createFileExclusive(tavor::RecordPath(year, number),
                                  carelog::RecordFileBytes(carelog::BuildHokenRecord(e, number, draft)));
        // Each record goes either to the draft list or to the history, never to both.
        if (draft)
            drafts.lines << carelog::BuildKakikakeLine(e, number);
        else
            history << carelog::ScrambleText(carelog::BuildRirekiLine(e, number));
    }
    // The history is sorted on the scrambled lines, not on record number. The stable sort keeps
    // equal lines in record order.
    std::stable_sort(history.begin(), history.end());
    carelog::SaveHistory(year, history);
    // Only the current year writes a draft list, and it writes one even when the list is empty.
    if (withDrafts)
        carelog::SaveDraftList(drafts);
}

} // namespace

YearSize FullSize()
{
    return YearSize{};
}

YearSize SmallSize()
{
    // grades keeps its default of 3, so this size holds 3 * 2 * 10 = 60 pupils.
    YearSize s;
    s.classes = 2;
    s.seats = 10;
    s.current = 200;
    s.drafts = 5;
    s.previous = 100;
    s.twoBack = 20;
    return s;
}

Pupil PupilAt(const YearSize& size, int schoolYear, int index)
{
    // The index decodes grade first, then class, then seat. With 2 classes of 10 seats, index 20
    // gives grade 2, class 1, seat 1.
    const int perGrade = size.classes * size.seats;
    const int grade = index / perGrade + 1;
    const int classNo = index % perGrade / size.seats + 1;
    const int seat = index % size.seats + 1;
    Pupil p;
    // For that pupil the key is 20101: one grade digit, two class digits and two seat digits. This
    // holds only while grades stay below 10 and classes and seats below 100.
    p.rosterKey = QString::number(grade * 10000 + classNo * 100 + seat);
    // The first part is the admission year, so in school year Y a grade 2 pupil began in Y - 1.
    // The serial is the pupil's place within the grade, from 1 to classes * seats; index 20 gets
    // serial 1.
    p.pupilId = QString::number((schoolYear - grade + 1) * 10000 + index % perGrade + 1);
    // The family name changes with every index, and the given name only every 7 indices.
    p.name = kFamily.at(index % kFamily.size()) + QStringLiteral("　") + kGiven.at(index / 7 % kGiven.size());
    // This is the same text as the roster's class-teacher slot, so each visit carries the roster's
    // teacher.
    p.tannin = staffNumber(grade, classNo) + u',' + teacherName(grade, classNo);
    return p;
}

carelog::VisitEntry VisitOf(const YearSize& size, int schoolYear, int number, int count)
{
    // Visits spread over the school days from April to the middle of February.
    const QDate day = QDate(schoolYear, 4, 8).addDays(qint64(number - 1) * 310 / std::max(count, 1));
    // Record 1 falls on April 8, and a count of zero is treated as 1. The pupil is picked by
    // number * 7919 modulo the pupil count; with 60 pupils, record 1 picks index 7919 % 60 = 59.
    const Pupil p = PupilAt(size, schoolYear, int((qint64(number) * 7919) % size.pupils()));
    // Arrival falls between 530 and 889 minutes. Record 1 arrives at 567 (09:27) in period (567 -
    // 530) / 60 + 1 = 1 and leaves at 09:47.
    const int in = 530 + (number * 37) % 360;
    const int period = (in - 530) / 60 + 1;

    carelog::VisitEntry e;
    e.eid = p.pupilId;
    e.memoId = p.pupilId;
    e.memoDate = day.toString(QStringLiteral("yyyyMMdd"));
    e.memoDay = carelog::DayNumber(day.month(), day.day());
    e.memoWeek = carelog::DayOfWeekIndex(day.year(), day.month(), day.day());
    // This split relies on the five-digit roster key.
    e.grade = p.rosterKey.left(1);
    e.cls = p.rosterKey.mid(1, 2);
    e.seat = p.rosterKey.mid(3, 2);
    e.name = p.name;
    e.gcn = p.rosterKey;
    e.tannin = p.tannin;
    e.tantousya = carelog::kDefaultUser;
    // Formats minutes as zero-padded hours and minutes, so 567 gives 09:27.
    const auto hhmm = [](int m) { return QStringLiteral("%1:%2").arg(m / 60, 2, 10, QLatin1Char('0')).arg(m % 60, 2, 10, QLatin1Char('0')); };
    e.inTime = hhmm(in);
    e.inMinutes = in;
    e.inPeriod = QStringLiteral("%1時間目").arg(period);
    e.inPeriodIndex = period;
    e.outTime = hhmm(in + 20);
    e.outMinutes = in + 20;
    // The out period copies the in period even when in + 20 runs past the end of that period.
    e.outPeriod = e.inPeriod;
    e.outPeriodIndex = period;
    e.taion = QStringLiteral("36.%1").arg(number % 10);
    // One flag is set in each array, at index number % 13 and number % 8.
    e.naika[std::size_t(number % 13)] = true;
    e.syoti[std::size_t(number % 8)] = true;
    // Every third record carries the two-line memo, and the others get kNoFindings.
    e.memo = number % 3 ? carelog::kNoFindings : QStringLiteral("頭痛のため休養。\n様子を見て教室へ戻る。");
    e.page = tavor::RecordNumberText(number);
    return e;
}

void WriteSchoolYear(const YearSize& size, const QDate& today, int reserved)
{
    // The school year comes from the date through MakeToday, and the two earlier years follow from
    // it.
    const int schoolYear = carelog::MakeToday(today).schoolYear;
    makeDataTree();
    writeSettings(size);
    writeRosters(size, schoolYear);
    // The folders come first because every later write lands in them. The current year writes
    // current - reserved records, never fewer than zero, but spreads them and picks drafts as if
    // all current records existed.
    writeRecords(size, schoolYear, std::max(size.current - reserved, 0), size.current, true);
    // The earlier years write their full counts and no drafts.
    writeRecords(size, schoolYear - 1, size.previous, size.previous, false);
    writeRecords(size, schoolYear - 2, size.twoBack, size.twoBack, false);
}

} // namespace bench
