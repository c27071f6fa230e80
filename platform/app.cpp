#include "app.h"
#include "dialogs.h"
#include "files.h"

#include <QTimer>
#include <QWidget>
#include <pwd.h>
#include <unistd.h>

namespace plat {

namespace {
struct State {
    QStringList arguments;
    bool endRequested = false;
    bool loopRunning = false;
};
State& state()
{
    static State s;
    return s;
}
} // namespace

Application::Application(int& argc, char** argv, const QString& title)
    : QApplication(argc, argv)
{
    setApplicationName(title);
    QStringList args = arguments();
    if (!args.isEmpty())
        args.removeFirst();
    setArguments(args);
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        showDefaultError(error);
        return false;
    }
}

void showDefaultError(const std::exception& error)
{
    if (const auto* platformError = dynamic_cast<const PlatformError*>(&error))
        showMessage(platformError->message());
    else
        showMessage(QString::fromLocal8Bit(error.what()));
}

bool guarded(const std::function<void()>& action)
{
    try {
        action();
        return true;
    } catch (const std::exception& error) {
        showDefaultError(error);
        return false;
    }
}

void setArguments(const QStringList& arguments) { state().arguments = arguments; }

QString firstArgument()
{
    return state().arguments.isEmpty() ? QString() : state().arguments.constFirst();
}

void requestEnd()
{
    state().endRequested = true;
    if (state().loopRunning)
        QTimer::singleShot(0, [] { QApplication::closeAllWindows(); QApplication::quit(); });
}

bool endRequested() { return state().endRequested; }
void resetEndRequest() { state().endRequested = false; }

int runMainWindow(QWidget* window)
{
    if (state().endRequested)
        return 0;
    window->show();
    state().loopRunning = true;
    const int code = QApplication::exec();
    state().loopRunning = false;
    return code;
}

QString computerName()
{
    char buffer[256] = {};
    QString name;
    if (::gethostname(buffer, sizeof buffer - 1) == 0)
        name = QString::fromLocal8Bit(buffer);
    if (name.isEmpty())
        name = QStringLiteral("LOCALHOST");
    return name.section(QLatin1Char('.'), 0, 0).toUpper();
}

QString userName()
{
    if (const passwd* pw = ::getpwuid(::geteuid()))
        return QString::fromLocal8Bit(pw->pw_name);
    return qEnvironmentVariable("USER");
}

} // namespace plat
