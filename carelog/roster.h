#pragma once
// The roster builder's files as the health room reads them: the homeroom
// combo, the homeroom teacher of a class, and the pupil lookup.
#include "calendar.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace carelog {

inline const QString kUnknownPupilName = QStringLiteral("氏名不明");

// The homeroom combo's items: "staff,name,<grade*100+class>" for every line of
// three fields of the homeroom lists of grades 1..gradeCount. 0, or -1 when
// no item was found.
int LoadTanninCombo(const QString& schoolYear, int gradeCount, QStringList& items);

// The TanninText of a class (at most 20 characters after "<class>,"), or the
// empty text. The grade must be ASCII digits.
QString FindTannin(const QString& schoolYear, const QString& grade, const QString& cls);

// What a pupil lookup writes into the entry form: an element left unset keeps
// what the form shows.
struct SeitoLookup {
    int result = -1; // 0, or -1 when the roster or ID list is missing or the key is unusable
    std::optional<QString> grade, cls, seat; // Lgr, Lcl, Lcn
    std::optional<QString> name;             // Lname
    std::optional<QString> gcn;              // Lgcn
    std::optional<QString> eid;              // Eid
    std::optional<QString> tannin;           // CBtannin's text
};

// What a typed pupil key is: a five-digit RosterKey or an eight-digit PupilId.
enum class PupilKey { RosterKey, PupilId };

// `kind` tells what `key` is.
// A RosterKey of another length or holding anything but ASCII digits finds
// and sets nothing. A lookup by RosterKey that finds no roster shows grade,
// class and seat, and clears the name and the homeroom teacher.
// A lookup by PupilId that finds no pupil clears the name, the roster key,
// grade, class, seat and homeroom teacher, so that nothing of an earlier
// lookup stays with the visit.
SeitoLookup FindSeito(const QString& key, PupilKey kind, const Today& today);

// Cuts grade, class and seat out of a RosterKey (1, 2 and 2 characters).
void CutRosterKey(const QString& rosterKey, SeitoLookup& into);

} // namespace carelog
