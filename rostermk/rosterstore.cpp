/*
 * Keeps the chosen grade's workspace and the teacher list, and sends every grade save through the
 * same steps. First guard() refuses when no grade is chosen or the last load failed. Then
 * storeClass() or storeIds() turns every line into its stored form, or returns the first refusal.
 * Only after that are files written and the stored lines copied back into ws_. A per-class bitset
 * and a flag for the ID list track unsaved work; takeImport() or idListEdited() set them, and the
 * save that writes those lines clears them.
 */
#include "rosterstore.h"

#include "teacherlist.h"

#include "common/datatree.h"
#include "platform/files.h"

#include <algorithm>

namespace rostermk {

namespace {

// `line` is zero-based: class 3 with index 0 gives row 1 of class 3, matching the one-based rows
// in storeIds().
QString classRow(int classNo, qsizetype line)
{
    return QStringLiteral("%1組の%2行目").arg(classNo).arg(line + 1);
}

} // namespace

void RosterStore::chooseGrade(int grade, const RosterScope& scope)
{
    scope_ = scope;
    // The unsaved marks belong to the previous workspace, so they are dropped before the new grade
    // loads.
    classUnsaved_.reset();
    idsUnsaved_ = false;
    // Loading fills a copy, so ws_ is replaced only as a whole, after the loads finish or after
    // the failure is handled.
    RosterWorkspace loaded = ws_; // the ID list remembers the encoding of its last load
    loaded.grade = grade;
    try {
        // The three loads run in this order, and the first one that throws skips the rest.
        LoadTanList(loaded, scope, grade);
        LoadClassFiles(loaded, scope, grade);
        LoadSeitoIdList(loaded, scope, grade);
    } catch (...) {
        // The copy keeps the new grade but no pupils or teachers, and unread_ makes guard() refuse
        // every grade save until a later chooseGrade() loads fully. The exception still reaches
        // the caller.
        loaded.clearPupilsAndTeachers();
        ws_ = loaded;
        unread_ = true;
        throw;
    }
    ws_ = loaded;
    unread_ = false;
}

void RosterStore::takeImport(const RosterWorkspace& imported)
{
    // Only differing classes get marked. A class that matches keeps its earlier mark, so nothing
    // is cleared here.
    for (int k = 1; k <= kMaxClasses; ++k) {
        if (imported.classes[k] != ws_.classes[k])
            classUnsaved_.set(size_t(k));
    }
    // The ID list is compared by its lines alone.
    if (imported.ids.lines() != ws_.ids.lines())
        idsUnsaved_ = true;
    ws_ = imported;
}

void RosterStore::setTannin(int classNo, const QString& text)
{
    // Numbers outside 1..kMaxClasses are ignored without notice.
    if (classNo >= 1 && classNo <= kMaxClasses)
        ws_.tannin[classNo] = text;
}

std::optional<SaveResult> RosterStore::guard() const
{
    // Grade 0 means no grade is chosen. This check runs first, so NoGrade wins when both checks
    // hold.
    if (ws_.grade == 0)
        return SaveResult{SaveOutcome::NoGrade, QString()};
    if (unread_)
        return SaveResult{SaveOutcome::Unread, QString()};
    return std::nullopt;
}

RosterStore::StoredClass RosterStore::storeClass(int classNo, const QStringList& lines) const
{
    StoredClass stored;
    const tavor::StoredField tannin =
        StoreRosterLine(ws_.tannin[classNo], RosterLineKind::Tannin, QStringLiteral("%1組の担任").arg(classNo));
    // The teacher box is checked before any line, and a refusal returns empty text and lines with
    // only `refusal` set.
    if (!tannin.refusal.isEmpty())
        return {{}, {}, tannin.refusal};
    stored.tannin = tannin.text;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const tavor::StoredField line = StoreRosterLine(lines.at(i), RosterLineKind::Class, classRow(classNo, i));
        // The first refused line ends the loop and discards the lines already stored.
        if (!line.refusal.isEmpty())
            return {{}, {}, line.refusal};
        stored.lines << line.text;
    }
    return stored;
}

RosterStore::StoredIds RosterStore::storeIds() const
{
    // Works on a copy of ws_.ids, which keeps its encoding, and replaces each line in place. ws_
    // changes only when a caller takes the result.
    StoredIds stored{ws_.ids, QString()};
    QStringList& lines = stored.ids.list.lines;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const tavor::StoredField line =
            StoreRosterLine(lines.at(i), RosterLineKind::Id, QStringLiteral("生徒IDリストの%1行目").arg(i + 1));
        if (!line.refusal.isEmpty())
            return {{}, line.refusal};
        lines[i] = line.text;
    }
    return stored;
}

SaveResult RosterStore::writeClass(int classNo, const StoredClass& stored)
{
    // If the write throws, the workspace updates below are skipped and the class stays marked
    // unsaved.
    SaveClassFile(scope_, ws_.grade, classNo, stored.tannin, stored.lines);
    ws_.tannin[classNo] = stored.tannin;
    ws_.classes[classNo] = stored.lines;
    classUnsaved_.reset(size_t(classNo));
    const bool exists = plat::fileExists(tavor::ClassRosterPath(scope_.yearText, ws_.grade, classNo));
    // Missing means the write returned but the class file is not found afterwards.
    return {exists ? SaveOutcome::Saved : SaveOutcome::Missing, QString()};
}

SaveResult RosterStore::saveAll()
{
    if (const auto refused = guard())
        return *refused;
    // Every class and the ID list is converted before any file is written, so a refusal in class 5
    // leaves all files untouched.
    RosterWorkspace stored = ws_;
    const StoredIds ids = storeIds();
    if (!ids.refusal.isEmpty())
        return {SaveOutcome::Refused, ids.refusal};
    stored.ids = ids.ids;
    // Only classes 1 to the class count are stored and written; any class beyond it keeps its
    // unsaved mark.
    const int count = ClassCountOf(scope_);
    for (int k = 1; k <= count; ++k) {
        const StoredClass storedClass = storeClass(k, ws_.classes[k]);
        if (!storedClass.refusal.isEmpty())
            return {SaveOutcome::Refused, storedClass.refusal};
        stored.tannin[k] = storedClass.tannin;
        stored.classes[k] = storedClass.lines;
    }
    // The ID list is written first. If a class file then throws, the ID list is already on disk
    // while ws_ and the marks stay unchanged.
    SaveSeitoIdList(stored, scope_, stored.grade);
    SaveClassFiles(stored, scope_, stored.grade);
    ws_ = stored;
    idsUnsaved_ = false;
    for (int k = 1; k <= count; ++k)
        classUnsaved_.reset(size_t(k));
    // The default result is Saved with no refusal. Unlike writeClass(), this does not check that
    // the files exist.
    return {};
}

SaveResult RosterStore::saveClass(int classNo)
{
    if (const auto refused = guard())
        return *refused;
    // at() bounds-checks the class number.
    const StoredClass stored = storeClass(classNo, ws_.classes.at(classNo));
    if (!stored.refusal.isEmpty())
        return {SaveOutcome::Refused, stored.refusal};
    return writeClass(classNo, stored);
}

SaveResult RosterStore::saveGrid(int classNo, const GridRows& rows)
{
    if (const auto refused = guard())
        return *refused;
    // The grid's own refusal is returned before the teacher box or any line is stored.
    const GridLines grid = GridClassLines(rows);
    if (!grid.refusal.isEmpty())
        return {SaveOutcome::Refused, grid.refusal};
    const StoredClass stored = storeClass(classNo, grid.lines);
    if (!stored.refusal.isEmpty())
        return {SaveOutcome::Refused, stored.refusal};
    return writeClass(classNo, stored);
}

SaveResult RosterStore::saveIdList()
{
    if (const auto refused = guard())
        return *refused;
    const StoredIds stored = storeIds();
    if (!stored.refusal.isEmpty())
        return {SaveOutcome::Refused, stored.refusal};
    // Writes only the ID list; the class marks are left alone.
    WriteSeitoIdList(stored.ids, scope_, ws_.grade);
    ws_.ids = stored.ids;
    idsUnsaved_ = false;
    return {};
}

SaveResult RosterStore::saveHomeroomList()
{
    if (const auto refused = guard())
        return *refused;
    // The placeholders are cleared in ws_ itself, before the copy, so they stay cleared even when
    // a later box is refused.
    ClearTanninPlaceholders(ws_);
    RosterWorkspace stored = ws_;
    // With a class count of 7 this stores classes 1–10; with 12 it stores 1–12.
    const int last = std::max(10, ClassCountOf(scope_)); // the classes the list names
    for (int k = 1; k <= last; ++k) {
        const tavor::StoredField tannin =
            StoreRosterLine(ws_.tannin[k], RosterLineKind::Tannin, QStringLiteral("%1組の担任").arg(k));
        if (!tannin.refusal.isEmpty())
            return {SaveOutcome::Refused, tannin.refusal};
        stored.tannin[k] = tannin.text;
    }
    const bool exists = WriteHomeroomList(stored, scope_);
    // Only the teacher boxes are copied back; classes and IDs are untouched.
    ws_.tannin = stored.tannin;
    return {exists ? SaveOutcome::Saved : SaveOutcome::Missing, QString()};
}

int RosterStore::loadTeachers()
{
    return LoadSenseiList(teachers_);
}

void RosterStore::importTeachers(const QStringList& csvLines)
{
    teachers_.lines = BuildSenseiList(csvLines);
}

SaveResult RosterStore::saveTeachers()
{
    // Works on a copy, so a refused line leaves teachers_ as it was. Teacher lines use the same
    // field rule as the teacher boxes.
    tavor::LineList stored = teachers_;
    for (qsizetype i = 0; i < stored.lines.size(); ++i) {
        const tavor::StoredField line =
            StoreRosterLine(stored.lines.at(i), RosterLineKind::Tannin, QStringLiteral("先生一覧の%1行目").arg(i + 1));
        if (!line.refusal.isEmpty())
            return {SaveOutcome::Refused, line.refusal};
        stored.lines[i] = line.text;
    }
    const bool exists = SaveSenseiList(stored);
    teachers_ = stored;
    return {exists ? SaveOutcome::Saved : SaveOutcome::Missing, QString()};
}

} // namespace rostermk
