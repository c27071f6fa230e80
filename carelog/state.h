#pragma once
// What carelog's main window keeps for the whole run: the start-up's results
// (mode, start folder, calendar, school settings), the master data, the
// history and draft lists, the logged-in user and the mode flags.
#include "calendar.h"
#include "historylist.h"
#include "zigen.h"

#include "common/linefile.h"
#include "common/schoolsettings.h"

#include <QString>
#include <QStringList>

namespace carelog {

// The mode flags of the main form: an entry is open (a pupil accepted or a
// record opened), the history search runs, a designated day is entered.
struct ModeState {
    bool entry = false;
    bool history = false;
    bool designatedDay = false;
    // The open entry is a stored record (a history hit, or a draft), which
    // is written back to the file it was read from.
    bool opened = false;
};

struct CarelogState {
    bool standalone = false;      // started without carelog's launch code
    QString startFolder;          // the current folder at start
    bool uncFlag = false;         // the start folder is a share path (\\...)
    Today today;                  // the calendar fixed at start
    tavor::SchoolSettings settings;
    tavor::LineList users;        // the users file as read at start
    QStringList tanninItems;      // the homeroom combo's items
    ZigenTable zigen;             // the period table (the settings dialog's grid)
    int lastRecord = -1;          // the highest record number known (-1: not yet searched)
    HistoryList history;          // the year's history, brought up to date before each use
    tavor::LineList drafts;       // the draft list (kakikake.txt)
    QString loggedInUser;         // kept apart from Ltantousya's caption
    ModeState mode;
};

} // namespace carelog
