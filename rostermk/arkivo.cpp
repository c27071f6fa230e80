/*
 * Reads pupil records from the Arkivo folder of an admission year and turns them into rostermk
 * data in two ways. ImportFromArkivoFolder walks the folder's files in name order, keeps the
 * pupils of one grade, and writes them into the workspace's ID list and class lists. It does not
 * add a class entry that is already present. ReadArkivoRecords instead probes numbered file names
 * built from the school number, the year digits and a serial, and returns one comma-joined line
 * per record found, without touching any workspace. Both find the folder through findNoCase and
 * parse each file through ReadArkivoRecord, which keeps only the keys slotOf knows.
 */
#include "arkivo.h"

#include "common/linefile.h"
#include "common/storedfield.h"
#include "common/textrules.h"
#include "platform/files.h"
#include "platform/nocase.h"

#include <QHash>
#include <algorithm>

namespace rostermk {

namespace {

// Keys other than these five give null, so ReadArkivoRecord passes their lines over.
std::optional<QString>* slotOf(ArkivoRecord& record, const QString& key)
{
    if (key == u"1")
        return &record.recordNumber;
    if (key == u"4")
        return &record.grade;
    if (key == u"5")
        return &record.classNo;
    if (key == u"6")
        return &record.seat;
    if (key == u"7")
        return &record.name;
    return nullptr;
}

ArkivoRecord readRecordFile(const QString& path, EmptyValues empty)
{
    tavor::LineList file;
    tavor::loadLineFile(path, file);
    return ReadArkivoRecord(file.lines, empty);
}

// An unset field counts as 0, so a record without a grade matches only grade 0 in the folder scan.
int32_t valueOf(const std::optional<QString>& field) { return field ? tavor::DecimalValue(*field) : 0; }

// The record files of a folder: upper-case name -> stored name.
QHash<QString, QString> filesByName(const QString& folder)
{
    // When two names differ only in letter case, the one inserted later replaces the other, so
    // only one of them can be found.
    QHash<QString, QString> files;
    const QStringList names = plat::listFiles(folder);
    for (const QString& name : names)
        files.insert(name.toUpper(), name);
    return files;
}

// A pupil is in the class lists already when a line there has the pupil's ID
// (or, for a record without an ID, when a line there stores as the same
// line: its name in the stored form, whether the line was stored or read
// from a file written before).
bool inClassLists(const RosterWorkspace& ws, const QString& id, const QString& storedLine)
{
    for (const QStringList& pupils : ws.classes) {
        for (const QString& existing : pupils) {
            // With an ID, the third field of each existing line is compared. Without one, the
            // existing line is passed through StoreRosterLine first, so a line read from an older
            // file and a freshly stored one compare in the same form.
            const bool same = id.isEmpty() ? StoreRosterLine(existing, RosterLineKind::Class, QString()).text == storedLine
                                           : tavor::fieldAt(RosterLineFields(existing), 2) == id;
            if (same)
                return true;
        }
    }
    return false;
}

} // namespace

ArkivoRecord ReadArkivoRecord(const QStringList& lines, EmptyValues empty)
{
    ArkivoRecord record;
    for (const QString& line : lines) {
        const QStringList f = tavor::SplitCommaText(line);
        // In Skip mode an empty value leaves the earlier value of its key in place; in Take mode
        // it overwrites that value with an empty string.
        if (f.size() < 2 || (empty == EmptyValues::Skip && f.at(1).isEmpty()))
            continue;
        if (std::optional<QString>* slot = slotOf(record, f.at(0)))
            *slot = f.at(1);
    }
    return record;
}

// Characters 2 and 3 of the decimal text: 2024 gives "24".
QString ArkivoYearDigits(int32_t admissionYear) { return QString::number(admissionYear).mid(2, 2); }

QString ArkivoYearFolder(const QString& drive, int32_t admissionYear)
{
    return drive + QStringLiteral("\\ARKVSTORE\\KASIDASI\\S") + ArkivoYearDigits(admissionYear);
}

int ImportFromArkivoFolder(const QString& drive, int32_t admissionYear, int grade, RosterWorkspace& ws)
{
    const QString folder = plat::findNoCase(ArkivoYearFolder(drive, admissionYear));
    // The workspace is left untouched when the folder is not found, because the ID list is emptied
    // only after this check.
    if (folder.isEmpty() || !plat::folderExists(folder))
        return -1;
    ws.ids.list.lines.clear();
    QStringList names = plat::listFiles(folder);
    // The sort is stable, so names equal apart from case keep the order listFiles gave them.
    std::stable_sort(names.begin(), names.end(),
                     [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    const QString yearText = QString::number(admissionYear);
    for (const QString& name : names) {
        const QString path = folder + u'\\' + name;
        if (!plat::fileExists(path))
            continue;
        const ArkivoRecord record = readRecordFile(path, EmptyValues::Skip);
        if (valueOf(record.grade) != grade)
            continue;
        const int32_t classNo = valueOf(record.classNo);
        // 64-bit arithmetic; grade 3, class 2, seat 15 give the key 30215.
        const QString key = QString::number(qint64(grade) * 10000 + qint64(classNo) * 100 + valueOf(record.seat));
        // Characters 6 to 9 of the record number are its serial: "1005190042" with admission year
        // 2019 gives "20190042". An unset record number gives an empty ID, which inClassLists then
        // matches by the whole line.
        const QString id = record.recordNumber ? yearText + record.recordNumber->mid(6, 4) : QString();
        const QString pupilName = tavor::StoredFieldText(record.name.value_or(QString()), tavor::FieldKind::Name);
        // A pupil already in a class list goes back only into the ID list, which was emptied
        // above; any other pupil goes to addPupil.
        if (inClassLists(ws, id, ClassLine(key, pupilName, id)))
            ws.ids.add(IdLine(id, pupilName, key));
        else
            ws.addPupil(classNo, key, pupilName, id);
    }
    return 0;
}

QString ArkivoSchoolPart(const QString& schoolNumberText)
{
    // Adding 1000 and dropping the first digit keeps the last three digits with leading zeros: 42
    // gives 1042, then "042".
    return QString::number(qint64(tavor::DecimalValue(schoolNumberText)) + 1000).mid(1, 3);
}

std::optional<QStringList> ReadArkivoRecords(int32_t admissionYear, const QString& drive,
                                             const QString& schoolNumberText, const ArkivoProgress& progress)
{
    const QString yy = ArkivoYearDigits(admissionYear);
    const QString stem = QStringLiteral("1") + ArkivoSchoolPart(schoolNumberText) + yy;
    const QString yearText = QString::number(admissionYear);
    const QString folder = plat::findNoCase(ArkivoYearFolder(drive, admissionYear));
    // A missing folder gives an empty map, so every serial is still told to progress, nothing is
    // found, and an empty list returns.
    const QHash<QString, QString> files = folder.isEmpty() ? QHash<QString, QString>{} : filesByName(folder);
    QStringList lines;
    for (int n = kArkivoFirstSerial; n <= kArkivoLastSerial; ++n) {
        // Cancelling drops the lines gathered so far.
        if (progress && !progress(n))
            return std::nullopt;
        // Four digits with leading zeros: 7 gives 10007, then "0007".
        const QString serial = QString::number(n + 10000).mid(1, 4);
        // The stem and serial are digits, so the upper-cased keys of filesByName match whatever
        // case the stored name has; the name must be exactly the stem followed by the serial.
        const auto stored = files.constFind(stem + serial);
        if (stored == files.cend())
            continue;
        const ArkivoRecord record = readRecordFile(folder + u'\\' + *stored, EmptyValues::Take);
        // Numbers are normalised: a grade stored as "03" becomes "3", and class and seat get two
        // digits. An unset key gives an empty field.
        const QString grade = record.grade ? QString::number(tavor::DecimalValue(*record.grade)) : QString();
        const QString classNo = record.classNo ? tavor::TwoDigits(tavor::DecimalValue(*record.classNo)) : QString();
        const QString seat = record.seat ? tavor::TwoDigits(tavor::DecimalValue(*record.seat)) : QString();
        // A blank in the name, which the preview line would split at, is the
        // full-width blank of stored names.
        const QString name = tavor::StoredFieldText(record.name.value_or(QString()), tavor::FieldKind::Name);
        lines << QStringList{yearText + serial, grade, classNo, seat, name}.join(u',');
    }
    return lines;
}

} // namespace rostermk
