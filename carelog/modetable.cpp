#include "modetable.h"

namespace carelog {

ModeControls ControlsFor(const ModeState& m, bool loggedIn)
{
    ModeControls c;
    c.label = m.rireki ? kRirekiModeText : m.siteibi ? kSiteibiModeText : kNormalModeText;
    c.timer = !m.rireki && !m.siteibi;
    c.prireki = !m.rireki;
    const bool idle = !m.entry;
    c.pid = !m.opened && !m.rireki;
    c.pcal = !m.opened;
    c.siteibi = !m.rireki && !m.siteibi && idle;
    c.syoken = m.entry;
    c.okCancel = m.entry;
    // A draft can be saved from any open entry outside the history search:
    // a new visit, or a draft opened again (its line is then replaced).
    c.kakikake = m.entry && !m.rireki;
    c.menus = loggedIn && idle && !m.rireki && !m.siteibi;
    c.searchPanel = m.rireki && idle;
    return c;
}

} // namespace carelog
