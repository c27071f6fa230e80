/*
 * Starts sibling programs found in the current folder, passing a launch code as their only
 * argument, either waiting for them or detached. When a runner has been set through SiblingSeam,
 * every start goes to it instead and is recorded in one process-wide list until takeStarts hands
 * the list over.
 */
#include "process.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QWidget>

namespace plat {

namespace {
struct State {
    SiblingSeam::Runner runner;
    std::vector<SiblingStart> starts;
};
State& state()
{
    static State s;
    return s;
}

QString bareName(const QString& exeName)
{
    QString name = exeName;
    // A name ending in .exe, in any case, names the same sibling without it: "EDIT.EXE" looks for
    // EDIT.
    if (name.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        name.chop(4);
    return name;
}

// Through the seam when one is set; true when the sibling ran (or was started).
bool viaSeam(const QString& exeName, int launchCode, bool wait, bool* handled)
{
    *handled = bool(state().runner);
    if (!*handled)
        return false;
    SiblingStart start{exeName, {QString::number(launchCode)}, wait};
    // The start is recorded before the runner runs, so it is kept even when the runner reports
    // failure.
    state().starts.push_back(start);
    return state().runner(start);
}
} // namespace

QString siblingExecutable(const QString& exeName)
{
    const QString name = bareName(exeName);
    // A name with a path separator is refused, so only a file directly in the current folder can
    // be started.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return {};
    const QFileInfo info(QDir::current().filePath(name));
    if (!info.isFile() || !info.isExecutable())
        return {};
    return info.absoluteFilePath();
}

void startSiblingAndWait(const QString& exeName, int launchCode, QWidget* window)
{
    if (window)
        window->setWindowState(window->windowState() | Qt::WindowMinimized);
    bool handled = false;
    // What the runner reports makes no difference here; the window is restored either way.
    viaSeam(exeName, launchCode, true, &handled);
    if (!handled) {
        const QString program = siblingExecutable(exeName);
        if (!program.isEmpty()) {
            QProcess process;
            process.setProgram(program);
            process.setArguments({QString::number(launchCode)});
            process.setProcessChannelMode(QProcess::ForwardedChannels);
            process.start();
            // Neither wait has a time limit; a program that fails to start is not waited for.
            if (process.waitForStarted(-1))
                process.waitForFinished(-1);
        }
    }
    if (window) {
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        window->raise();
        window->activateWindow();
    }
}

bool startSiblingReplacing(const QString& exeName, int launchCode)
{
    bool handled = false;
    const bool started = viaSeam(exeName, launchCode, false, &handled);
    if (handled)
        return started;
    const QString program = siblingExecutable(exeName);
    if (program.isEmpty())
        return false;
    return QProcess::startDetached(program, {QString::number(launchCode)}, QDir::currentPath());
}

void SiblingSeam::set(Runner runner)
{
    state().runner = std::move(runner);
    // Both setting and clearing a runner drop the starts recorded so far.
    state().starts.clear();
}

void SiblingSeam::clear()
{
    state().runner = nullptr;
    state().starts.clear();
}

std::vector<SiblingStart> SiblingSeam::takeStarts()
{
    std::vector<SiblingStart> out;
    out.swap(state().starts);
    return out;
}

} // namespace plat
