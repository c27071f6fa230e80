#include "app.h"
#include "cmdline.h"
#include "dialogs.h"
#include "files.h"
#include "sharewait.h"
#include "windowplace.h"

#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <QThread>
#include <QTimer>
#include <QWidget>

namespace plat {

namespace {
struct State {
    bool endRequested = false;
    bool loopRunning = false;
};
State& state()
{
    static State s;
    return s;
}
} // namespace

namespace {

// The wait cursor while a window's own thread waits on the share; a thread
// beside it waits unseen.
void showShareWait(bool waiting)
{
    const QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread())
        return;
    if (waiting)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

} // namespace

Application::Application(int& argc, char** argv, const QString& title)
    : QApplication(argc, argv)
{
    setShareWaitHook(showShareWait);
    setApplicationName(title);
    useJapanese(*this);
    useJapaneseType();
    QStringList args = arguments();
    if (!args.isEmpty())
        args.removeFirst();
    setArguments(args);
}

void useJapanese(QCoreApplication& app)
{
    const QLocale japanese(QLocale::Japanese, QLocale::Japan);
    QLocale::setDefault(japanese);
    auto* translator = new QTranslator(&app);
    if (translator->load(japanese, QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

void useJapaneseType()
{
    // The Japanese faces a Linux desktop commonly has, the first one present
    // taken; without any of them, the desktop's own.
    static const char* const kJapaneseFaces[] = {"Noto Sans CJK JP", "Noto Sans JP",  "Source Han Sans JP",
                                                 "IPAexGothic",      "IPAPGothic",    "VL PGothic",
                                                 "TakaoPGothic"};
    QFont font = QApplication::font();
    QStringList families;
    for (const char* face : kJapaneseFaces)
        families << QString::fromLatin1(face);
    families << font.families() << font.family();
    font.setFamilies(families);
    QApplication::setFont(font);
}

Application::~Application()
{
    setShareWaitHook({});
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    if (placesWindows_ && event->type() == QEvent::Show && receiver->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(receiver);
        if (isPlacedWindow(widget))
            placeOnScreen(widget);
    }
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

} // namespace plat
