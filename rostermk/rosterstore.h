#pragma once
// The roster store: the roster workspace of the chosen grade and the teacher
// list, and every save of them. The bulk save, a class's own save, the grid
// save, the pupil-ID list's save and the homeroom list go through it, and
// each of them
// - refuses while no grade is chosen, and while the chosen grade's files
//   failed to load (the workspace then shows none of them, and a save would
//   replace them with what was imported or typed since, or with nothing),
//   until the grade is chosen again and loads;
// - stores every line by the suite's field rule (a blank in a name is the
//   full-width blank, any other value that would not read back refuses the
//   whole save, naming the row and the field), so nothing is written unless
//   all of it reads back;
// - takes the lines it wrote, in their stored form, into the workspace.
// A file that cannot be written throws plat::PlatformError; the files not
// yet written keep their content and the workspace is left as it was.
#include "classgrid.h"
#include "rosterfiles.h"

#include <QString>
#include <QStringList>
#include <bitset>
#include <optional>

namespace rostermk {

enum class SaveOutcome {
    Saved,
    NoGrade, // no grade chosen
    Unread,  // the chosen grade's files failed to load: nothing replaced
    Refused, // a value would not read back: see `refusal`
    Missing, // written, but the file is not there afterwards
};

struct SaveResult {
    SaveOutcome outcome = SaveOutcome::Saved;
    QString refusal; // for Refused: the message that names the row and the field
};

class RosterStore {
public:
    const RosterWorkspace& workspace() const { return ws_; }
    // The pupil-ID list, which the ID-list panel edits line by line.
    SeitoIdList& idList() { return ws_.ids; }
    const tavor::LineList& teachers() const { return teachers_; }
    // The chosen grade's files failed to load.
    bool unread() const { return unread_; }
    // Class lists or the ID list changed and not saved since.
    bool unsaved() const { return classUnsaved_.any() || idsUnsaved_; }

    // Chooses a grade of `scope` and loads its homeroom list, class files and
    // ID list. Throws plat::PlatformError when one cannot be read: the
    // workspace is then empty and unread.
    void chooseGrade(int grade, const RosterScope& scope);
    // The workspace after an import into a copy of it: the classes and the ID
    // list it changed count as unsaved. An import only appends: after a
    // failed load the grade stays unsaved until it loads.
    void takeImport(const RosterWorkspace& imported);
    // Class k's teacher box, typed or chosen.
    void setTannin(int classNo, const QString& text);
    // The ID-list panel changed a line.
    void idListEdited() { idsUnsaved_ = true; }

    // The bulk save: the ID list (the school-year folder created when
    // missing), then the class files 1 to the class count.
    SaveResult saveAll();
    // Class k's own save, from its class list (any class 1 to 20).
    SaveResult saveClass(int classNo);
    // The grid's rows saved as class k's file and list.
    SaveResult saveGrid(int classNo, const GridRows& rows);
    // The ID list alone, without creating the school-year folder.
    SaveResult saveIdList();
    // The homeroom list of the grade; teacher boxes that still hold the
    // placeholder are emptied first.
    SaveResult saveHomeroomList();

    // The teacher list: loaded at start (0, or -1 when missing; throws when
    // it cannot be read), replaced by a staff import, saved (the SENSEI
    // folder created when missing).
    int loadTeachers();
    void importTeachers(const QStringList& csvLines);
    SaveResult saveTeachers();

private:
    // NoGrade or Unread when the grade may not be saved.
    std::optional<SaveResult> guard() const;
    // Class k's teacher box and lines as stored, or the refusal.
    struct StoredClass {
        QString tannin;
        QStringList lines;
        QString refusal;
    };
    StoredClass storeClass(int classNo, const QStringList& lines) const;
    // The ID list as stored (encoding kept), or the refusal.
    struct StoredIds {
        SeitoIdList ids;
        QString refusal;
    };
    StoredIds storeIds() const;
    SaveResult writeClass(int classNo, const StoredClass& stored);

    RosterWorkspace ws_;
    RosterScope scope_;
    tavor::LineList teachers_;
    bool unread_ = false;
    std::bitset<kMaxClasses + 1> classUnsaved_;
    bool idsUnsaved_ = false;
};

} // namespace rostermk
