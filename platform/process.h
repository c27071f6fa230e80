#pragma once
// Starting a sibling program of the suite.
//
// A sibling is named by its Windows file name ("campuscfg.exe") and looked up
// in the current folder only, as the executable of that name without ".exe".
// It gets exactly one argument: the launch code as decimal text.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QWidget;

namespace plat {

// Host path of the sibling's executable in the current folder; empty when
// there is no such executable.
QString siblingExecutable(const QString& exeName);

// Minimises `window`, runs the sibling and waits for its end, then restores
// the window and brings it to the front. A sibling that cannot be started is
// silent: the call returns at once. The exit code is not used.
void startSiblingAndWait(const QString& exeName, int launchCode, QWidget* window);

// Starts the sibling on its own; true when it was started (the caller then
// ends), false when it could not be started (the caller goes on running).
bool startSiblingReplacing(const QString& exeName, int launchCode);

// Test double: while a runner is set, no process is started; the runner is
// called instead with the file name, the argument and whether the caller
// waits, and its result tells whether the sibling could be started.
struct SiblingStart {
    QString exeName;
    QStringList arguments;
    bool wait;
};
class SiblingSeam {
public:
    using Runner = std::function<bool(const SiblingStart&)>;
    static void set(Runner runner);
    static void clear();
    static std::vector<SiblingStart> takeStarts();
};

} // namespace plat
