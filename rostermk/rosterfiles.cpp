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
    if (!plat::folderExists(tavor::SeitoYearFolder(scope.yearText)))
        plat::createFolder(tavor::SeitoYearFolder(scope.yearText));
}

int boundedClassCount(int classCount) { return std::clamp(classCount, 0, kMaxClasses); }

} // namespace

void SeitoIdList::add(const QString& line)
{
    QStringList& lines = list.lines;
    lines.insert(std::upper_bound(lines.begin(), lines.end(), line, textBefore), line);
}

void SeitoIdList::setLines(const QStringList& lines)
{
    list.lines = lines;
    std::stable_sort(list.lines.begin(), list.lines.end(), textBefore);
}

RosterWorkspace::RosterWorkspace() { tannin.fill(kTanninPlaceholder); }

int LoadTanList(RosterWorkspace& ws, const RosterScope& scope, int grade)
{
    ws.tannin.fill(QString());
    const QString path = tavor::TanninListPath(scope.yearText, grade);
    if (!plat::fileExists(path))
        return -1;
    LineList file;
    tavor::loadLineFile(path, file);
    for (const QString& line : file.lines) {
        const QStringList f = tavor::SplitCommaText(line);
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
    for (QStringList& pupils : ws.classes)
        pupils.clear();
    for (int k = 1; k <= boundedClassCount(scope.classCount); ++k) {
        const QString path = tavor::ClassRosterPath(scope.yearText, grade, k);
        if (!plat::fileExists(path))
            continue;
        LineList file;
        tavor::loadLineFile(path, file);
        // Line 0 is always the homeroom line, whatever it holds.
        for (qsizetype i = 1; i < file.lines.size(); ++i) {
            if (tavor::SplitCommaText(file.lines.at(i)).size() >= 3)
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
    ws.ids.setLines(ws.ids.list.lines);
    return int(ws.ids.list.lines.size());
}

int SaveSeitoIdList(const RosterWorkspace& ws, const RosterScope& scope, int grade)
{
    createSchoolYearFolder(scope);
    tavor::saveLineFile(tavor::PupilIdListPath(scope.yearText, grade), ws.ids.list);
    return 0;
}

QStringList ClassRosterLines(const RosterWorkspace& ws, int classNo)
{
    return QStringList{ws.tannin.at(classNo)} + ws.classes.at(classNo);
}

void SaveClassFile(const RosterWorkspace& ws, const RosterScope& scope, int grade, int classNo)
{
    createSchoolYearFolder(scope);
    tavor::saveLineFile(tavor::ClassRosterPath(scope.yearText, grade, classNo), LineList{ClassRosterLines(ws, classNo)},
                        tavor::Encoding::Ansi);
}

int SaveClassFiles(const RosterWorkspace& ws, const RosterScope& scope, int grade)
{
    createSchoolYearFolder(scope);
    for (int k = 1; k <= boundedClassCount(scope.classCount); ++k)
        SaveClassFile(ws, scope, grade, k);
    return 0;
}

void ClearTanninPlaceholders(RosterWorkspace& ws)
{
    for (QString& text : ws.tannin) {
        if (text.contains(QStringLiteral("担任を")))
            text.clear();
    }
}

QStringList HomeroomListLines(const RosterWorkspace& ws, int classCount)
{
    QStringList lines;
    const int last = std::max(10, boundedClassCount(classCount));
    for (int k = 1; k <= last; ++k)
        lines << QString::number(k) + u',' + ws.tannin.at(k);
    return lines;
}

bool WriteHomeroomList(const RosterWorkspace& ws, const RosterScope& scope)
{
    const QString path = tavor::TanninListPath(scope.yearText, ws.grade);
    tavor::saveLineFile(path, LineList{HomeroomListLines(ws, scope.classCount)}, tavor::Encoding::Ansi);
    return plat::fileExists(path);
}

} // namespace rostermk
