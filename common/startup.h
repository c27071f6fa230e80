#pragma once
// The start-up rule of the suite for a file that another program writes: when
// the file is missing, a program that may start the writer says so, starts it
// and waits for its end (minimised), then reads again; a program that may not,
// says so and ends. Still missing after the writer ran: the program ends.
#include "launch.h"

#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace tavor {

struct MissingFileRule {
    SuiteProgram writer;     // the program that writes the file
    bool mayStartWriter;     // started stand-alone (or always, for campuscfg)
    QString startMessage;    // shown before the writer is started
    QString refusedMessage;  // shown when the writer may not be started
};

// `load` reads the file and tells whether it was there. True when the file
// was read, at once or after the writer ran; false when the program ends.
bool LoadOrStartWriter(const std::function<bool()>& load, const MissingFileRule& rule, QWidget* window);

// A data drive on a FUSE mount (an SMB or SSH file system in user space)
// serves several terminals, but each of carelog's registrations waits out
// the client's cache time, and a client that caches longer than that wait
// may keep another terminal's newest visit out of the history until an idle
// terminal links it in: the notice that says so and names the mount, or
// nothing for any other mount. `hostDataPath` is a host path on the drive.
std::optional<QString> FuseDataDriveNotice(const QString& hostDataPath);
// Shows the notice for the current drive's data tree, once per start of the
// program (later calls show nothing). Each program calls it at start-up.
void NoticeFuseDataDriveOnce();

} // namespace tavor
