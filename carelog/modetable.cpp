#include "modetable.h"

namespace carelog {

ModeControls ControlsFor(const ModeState& m, bool loggedIn)
{
    ModeControls c;
    c.label = m.history ? kHistoryModeText : m.designatedDay ? kDesignatedDayModeText : kNormalModeText;
    c.timer = !m.history && !m.designatedDay;
    c.prireki = !m.history;
    const bool idle = !m.entry;
    c.pid = !m.opened && !m.history;
    c.pcal = !m.opened;
    c.siteibi = !m.history && !m.designatedDay && idle;
    c.syoken = m.entry;
    c.okCancel = m.entry;
    // A draft can be saved from any open entry outside the history search:
    // a new visit, or a draft opened again (its line is then replaced).
    c.kakikake = m.entry && !m.history;
    c.menus = loggedIn && idle && !m.history && !m.designatedDay;
    c.searchPanel = m.history && idle;
    return c;
}

} // namespace carelog
