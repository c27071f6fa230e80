/*
 * Reads and writes the grade's roster files and holds the workspace they load into. All lines are
 * comma-joined fields, and each class file starts with the homeroom line, which the loader skips.
 * Each loader first empties the part of the workspace it fills, so a missing file leaves that part
 * empty. The savers create the school-year folder before writing. The class range is always
 * bounded by ClassCountOf.
 */
#include "rosterfiles.h"

#include "common/datatree.h"
#include "common/textrules.h"
#include "platform/files.h"

#include <algorithm>

namespace rostermk {

using tavor::LineList;

namespace {

// Lines in ascending text order; equal lines keep their order.
bool textBefore(const QString& a, const QString& b) { return QString::compare(a, b) < 0; }

void createSchoolYearFolder(const RosterScope& scope)
{
    // The folder is created only when it is absent, so an existing folder and its files are left
    // as they are.
    if (!plat::folderExists(tavor::SeitoYearFolder(scope.yearText)))
        plat::createFolder(tavor::SeitoYearFolder(scope.yearText));
}

} // namespace

// A class count of 25 becomes 20, and -1 becomes 0, which makes the loops over classes run zero
// times.
int ClassCountOf(const RosterScope& scope) { return std::clamp(scope.classCount, 0, kMaxClasses); }

void SeitoIdList::add(const QString& line)
{
    QStringList& lines = list.lines;
    // upper_bound keeps the list sorted without a full sort, but only when the list was already
    // sorted, as it is after setLines or earlier add calls.
    lines.insert(std::upper_bound(lines.begin(), lines.end(), line, textBefore), line);
}

void SeitoIdList::setLines(const QStringList& lines)
{
    list.lines = lines;
    std::stable_sort(list.lines.begin(), list.lines.end(), textBefore);
}

void SeitoIdList::replace(qsizetype row, const QString& line)
{
    // Rows outside the list are ignored, here and in remove.
    if (row >= 0 && row < list.lines.size())
        list.lines[row] = line;
}

void SeitoIdList::remove(qsizetype row)
{
    if (row >= 0 && row < list.lines.size())
        list.lines.removeAt(row);
}

QString ClassLine(const QString& key, const QString& name, const QString& id)
{
    return key + u',' + name + u',' + id;
}

QString IdLine(const QString& id, const QString& name, const QString& key)
{
    return id + u',' + name + u',' + key;
}

// Empty fields are kept: "" gives one empty field, and "11," gives "11" and "".
QStringList RosterLineFields(const QString& line) { return line.split(u','); }

QString NotATanninMessage(const QString& row)
{
    return QStringLiteral("%1は、職員番号（半角数字）、半角のカンマ、氏名の順に入力して下さい（例：1005,高橋　健）。")
        .arg(row);
}

namespace {

// A teacher text is empty, or a staff number (digits; blanks around them are
// told by the field rule), a comma and the name.
bool tanninShaped(const QStringList& fields)
{
    // A single field passes only when it is empty, so a name without a staff number is refused.
    if (fields.size() == 1)
        return fields.constFirst().isEmpty();
    for (const QChar c : fields.constFirst().trimmed()) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

} // namespace

tavor::StoredField StoreRosterLine(const QString& line, RosterLineKind kind, const QString& row)
{
    static const QStringList classTitles = {QStringLiteral("組番号"), QStringLiteral("氏名"), QStringLiteral("生徒ID")};
    static const QStringList idTitles = {QStringLiteral("生徒ID"), QStringLiteral("氏名"), QStringLiteral("組番号")};
    static const QStringList tanninTitles = {QStringLiteral("職員番号"), QStringLiteral("氏名")};
    const QStringList& titles = kind == RosterLineKind::Class ? classTitles
                                : kind == RosterLineKind::Id  ? idTitles
                                                              : tanninTitles;
    QStringList fields = RosterLineFields(line);
    // The checks run in order: too many fields, then the teacher shape, then each field in turn.
    // The first refusal is returned with empty text. For example, a class line of four fields is
    // refused with "3項目まで".
    if (fields.size() > titles.size())
        return {QString(), QStringLiteral("%1に項目が多すぎます（%2項目まで）。氏名などにカンマ（,）は使用できません。")
                               .arg(row)
                               .arg(titles.size())};
    if (kind == RosterLineKind::Tannin && !tanninShaped(fields))
        return {QString(), NotATanninMessage(row)};
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const QString& title = titles.at(i);
        // Field 1 is the name in all three kinds of line.
        const tavor::FieldKind fieldKind = i == 1 ? tavor::FieldKind::Name : tavor::FieldKind::Plain;
        const tavor::StoredField field = tavor::StoreField(fields.at(i), fieldKind, row + u'の' + title);
        if (!field.refusal.isEmpty())
            return {QString(), field.refusal};
        fields[i] = field.text;
    }
    return {fields.join(u','), QString()};
}

tavor::StoredField StoreTypedIdLine(const QString& line, const QString& row)
{
    // Exactly two commas are required, so a line with too few fields is refused here, while
    // StoreRosterLine refuses only a line with too many.
    if (line.count(u',') != 2)
        return {QString(), kNotAnIdLineMessage};
    return StoreRosterLine(line, RosterLineKind::Id, row);
}

RosterWorkspace::RosterWorkspace() { tannin.fill(kTanninPlaceholder); }

void RosterWorkspace::addPupil(int classNo, const QString& key, const QString& name, const QString& id)
{
    // The name is stored once, before use, so the class line and the ID line hold the same text. A
    // pupil whose class is outside 1..20 still enters the ID list.
    const QString stored = tavor::StoredFieldText(name, tavor::FieldKind::Name);
    if (classNo >= 1 && classNo <= kMaxClasses)
        classes[classNo] << ClassLine(key, stored, id);
    ids.add(IdLine(id, stored, key));
}

void RosterWorkspace::clearPupilsAndTeachers()
{
    // The boxes are emptied rather than reset to the placeholder.
    tannin.fill(QString());
    for (QStringList& pupils : classes)
        pupils.clear();
    ids.list.lines.clear();
}

int LoadTanList(RosterWorkspace& ws, const RosterScope& scope, int grade)
{
    // The boxes are emptied before the existence check, which leaves them empty when the list is
    // missing.
    ws.tannin.fill(QString());
    const QString path = tavor::TanninListPath(scope.yearText, grade);
    if (!plat::fileExists(path))
        return -1;
    LineList file;
    tavor::loadLineFile(path, file);
    for (const QString& line : file.lines) {
        const QStringList f = RosterLineFields(line);
        if (f.size() < 3)
            continue;
        const int classNo = tavor::DecimalValue(f.at(0));
        if (classNo >= 1 && classNo <= kMaxClasses)
            ws.tannin[classNo] = f.at(1) + u',' + f.at(2);
    }
    return 0;
}

int LoadClassFiles(RosterWorkspace& ws, const RosterScope& scope, int grade)
{
    // All 21 lists are cleared, including those beyond the class count, so no pupils remain from
    // the previously chosen grade.
    for (QStringList& pupils : ws.classes)
        pupils.clear();
    for (int k = 1; k <= ClassCountOf(scope); ++k) {
        const QString path = tavor::ClassRosterPath(scope.yearText, grade, k);
        if (!plat::fileExists(path))
            continue;
        LineList file;
        tavor::loadLineFile(path, file);
        // Line 0 is always the homeroom line, whatever it holds.
        for (qsizetype i = 1; i < file.lines.size(); ++i) {
            // Lines with fewer than three fields, such as an empty line, are dropped.
            if (RosterLineFields(file.lines.at(i)).size() >= 3)
                ws.classes[k] << file.lines.at(i);
        }
    }
    return 0;
}

int LoadSeitoIdList(RosterWorkspace& ws, const RosterScope& scope, int grade)
{
    const QString path = tavor::PupilIdListPath(scope.yearText, grade);
    if (!plat::fileExists(path)) {
        ws.ids.list.lines.clear();
        return -1;
    }
    tavor::loadLineFile(path, ws.ids.list);
    // The loaded lines are sorted again, so add and the sorted-place rule hold for the list from
    // here on.
    ws.ids.setLines(ws.ids.list.lines);
    return int(ws.ids.list.lines.size());
}

int SaveSeitoIdList(const RosterWorkspace& ws, const RosterScope& scope, int grade)
{
    createSchoolYearFolder(scope);
    WriteSeitoIdList(ws.ids, scope, grade);
    return 0;
}

void WriteSeitoIdList(const SeitoIdList& ids, const RosterScope& scope, int grade)
{
    tavor::saveLineFile(tavor::PupilIdListPath(scope.yearText, grade), ids.list);
}

void SaveClassFile(const RosterScope& scope, int grade, int classNo, const QString& tannin, const QStringList& pupils)
{
    createSchoolYearFolder(scope);
    tavor::saveLineFile(tavor::ClassRosterPath(scope.yearText, grade, classNo), LineList{QStringList{tannin} + pupils},
                        tavor::Encoding::Ansi);
}

void SaveClassFile(const RosterWorkspace& ws, const RosterScope& scope, int grade, int classNo)
{
    SaveClassFile(scope, grade, classNo, ws.tannin.at(classNo), ws.classes.at(classNo));
}

int SaveClassFiles(const RosterWorkspace& ws, const RosterScope& scope, int grade)
{
    createSchoolYearFolder(scope);
    for (int k = 1; k <= ClassCountOf(scope); ++k)
        SaveClassFile(ws, scope, grade, k);
    return 0;
}

void ClearTanninPlaceholders(RosterWorkspace& ws)
{
    for (QString& text : ws.tannin) {
        // Any text containing "担任を" is cleared, not only text that equals the placeholder exactly.
        if (text.contains(QStringLiteral("担任を")))
            text.clear();
    }
}

QStringList HomeroomListLines(const RosterWorkspace& ws, int classCount)
{
    QStringList lines;
    // With a class count of 3, classes 1 to 10 are written; with 14, classes 1 to 14; with 25, the
    // count is clamped and classes 1 to 20 are written.
    const int last = std::max(10, std::clamp(classCount, 0, kMaxClasses));
    for (int k = 1; k <= last; ++k)
        lines << QString::number(k) + u',' + ws.tannin.at(k);
    return lines;
}

bool WriteHomeroomList(const RosterWorkspace& ws, const RosterScope& scope)
{
    // The grade comes from ws.grade, so it must already be set. The result is judged by whether
    // the file exists after the write.
    const QString path = tavor::TanninListPath(scope.yearText, ws.grade);
    tavor::saveLineFile(path, LineList{HomeroomListLines(ws, scope.classCount)}, tavor::Encoding::Ansi);
    return plat::fileExists(path);
}

} // namespace rostermk
