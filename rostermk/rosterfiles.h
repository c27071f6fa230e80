#pragma once
// The roster files of one school year and one grade, and the roster
// workspace of the chosen grade that the window shows: the homeroom-teacher
// list (SENSEI\<year>_担任一覧_<grade>), one roster per class
// (SEITO\<year>\SEITO_<grade*100+class>) and the pupil-ID list
// (SEITO\<year>\SEITO_ID_<grade>). The health room reads all three.
#include "common/linefile.h"
#include "common/schoolsettings.h"
#include "common/storedfield.h"

#include <QString>
#include <QStringList>
#include <array>

namespace rostermk {

using tavor::kMaxClasses;
using tavor::kMaxGrades;

// Shown in a teacher box before a grade is first chosen.
inline const QString kTanninPlaceholder = QStringLiteral("担任を選んで下さい。");

// What the roster files are named after: the school-year text and the
// number of classes of each grade (0..20).
struct RosterScope {
    QString yearText;
    int classCount = 0;
};
// The classes whose files the grade's loaders and writers handle: 1 to the
// class count, kept within 0..20.
int ClassCountOf(const RosterScope& scope);

// The grade's pupil-ID list: lines <PupilId>,<name>,<RosterKey> kept in
// ascending text order, and the encoding of the list's own last load (a save
// writes it again).
struct SeitoIdList {
    tavor::LineList list;

    const QStringList& lines() const { return list.lines; }
    // Puts the line at its sorted place (after equal lines).
    void add(const QString& line);
    // Replaces every line; the list sorts them.
    void setLines(const QStringList& lines);
    // Replaces line `row` in its place (the list is not sorted again).
    void replace(qsizetype row, const QString& line);
    void remove(qsizetype row);
};

// A line of a class list: <RosterKey>,<name>,<PupilId>.
QString ClassLine(const QString& key, const QString& name, const QString& id);
// A line of the pupil-ID list: <PupilId>,<name>,<RosterKey>.
QString IdLine(const QString& id, const QString& name, const QString& key);

// The fields of a roster line (a class list's line, a line of the ID list or
// of the homeroom list, a teacher box) as rostermk reads it in every view:
// the texts between its commas. A value holds no comma, while a name may hold
// a blank (a line written before names were stored with "　"), so a line is
// never split at a blank here.
QStringList RosterLineFields(const QString& line);

// The lines that rostermk writes, by their fields.
enum class RosterLineKind {
    Class,  // <RosterKey>,<name>,<PupilId>
    Id,     // <PupilId>,<name>,<RosterKey>
    Tannin, // <StaffNumber>,<name>: a teacher box, a line of the teacher list
};
// A line as rostermk stores it: its fields (RosterLineFields), each stored
// by the suite's rule (common/storedfield.h), the name (field 1) as a name.
// The refusal names `row` (such as "3組の2行目") and the field; a line of
// more fields than its kind has (a comma within a value) is refused too, and
// so is a teacher text that is not a staff number (digits), a comma and a
// name (NotATanninMessage).
tavor::StoredField StoreRosterLine(const QString& line, RosterLineKind kind, const QString& row);

// The refusal of a teacher text of another form; `row` as above.
QString NotATanninMessage(const QString& row);

inline const QString kNotAnIdLineMessage = QStringLiteral(
    "生徒IDリストの行は「生徒ID,氏名,組番号」の3項目を、半角のカンマ2つで区切って入力して下さい（例：20190001,山田　太郎,10101）。");
// A line typed into the pupil-ID list: three fields, stored as above; the
// refusal is kNotAnIdLineMessage for any other number of fields.
tavor::StoredField StoreTypedIdLine(const QString& line, const QString& row);

// The roster workspace of one grade.
struct RosterWorkspace {
    int grade = 0; // 0 until a grade is chosen
    // Class k's homeroom text (<StaffNumber>,<name>) at index k (1..20).
    std::array<QString, kMaxClasses + 1> tannin;
    // Class k's pupil lines <RosterKey>,<name>,<PupilId> at index k (1..20),
    // never the homeroom line.
    std::array<QStringList, kMaxClasses + 1> classes;
    SeitoIdList ids;

    RosterWorkspace();
    // Appends a pupil: to the list of its class when the class is 1 to 20,
    // and to the ID list in its sorted place; a blank in the name is the
    // full-width blank of stored names.
    void addPupil(int classNo, const QString& key, const QString& name, const QString& id);
    // Empties the teacher boxes, the class lists and the ID list.
    void clearPupilsAndTeachers();
};

// Loaders of a grade. LoadTanList: 0, or -1 when the homeroom list is
// missing (the teacher boxes are then empty). LoadClassFiles: 0.
// LoadSeitoIdList: the number of lines, or -1 when the list is missing (the
// ID list is then empty).
int LoadTanList(RosterWorkspace& ws, const RosterScope& scope, int grade);
int LoadClassFiles(RosterWorkspace& ws, const RosterScope& scope, int grade);
int LoadSeitoIdList(RosterWorkspace& ws, const RosterScope& scope, int grade);

// Writers of a grade; both create the school-year folder when it is missing
// and throw plat::PlatformError when a file cannot be written (the files not
// yet written keep their content). Both return 0.
int SaveSeitoIdList(const RosterWorkspace& ws, const RosterScope& scope, int grade);
// Writes the grade's pupil-ID list without creating the school-year folder.
void WriteSeitoIdList(const SeitoIdList& ids, const RosterScope& scope, int grade);
int SaveClassFiles(const RosterWorkspace& ws, const RosterScope& scope, int grade);

// Writes one class roster file in the code page (the school-year folder is
// created when missing): the homeroom line, then the pupil lines.
void SaveClassFile(const RosterScope& scope, int grade, int classNo, const QString& tannin, const QStringList& pupils);
void SaveClassFile(const RosterWorkspace& ws, const RosterScope& scope, int grade, int classNo);

// Empties every teacher box that still holds the placeholder (any text with
// "担任を" in it).
void ClearTanninPlaceholders(RosterWorkspace& ws);
// Lines of the homeroom list: classes 1 to 10 always, 11 to 20 up to the
// class count, each "<class>," followed by the teacher box text.
QStringList HomeroomListLines(const RosterWorkspace& ws, int classCount);
// Writes the grade's homeroom list (after ClearTanninPlaceholders); true when
// the file exists afterwards. The SENSEI folder is not created here.
bool WriteHomeroomList(const RosterWorkspace& ws, const RosterScope& scope);

} // namespace rostermk
