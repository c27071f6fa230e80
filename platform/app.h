#pragma once
// The application object and its life: the command line, ending after
// start-up, and the default error message.
#include <QApplication>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace plat {

// The application of every program: a platform error (PlatformError) that
// escapes an event handler ends that user action with the default error
// message, and the program goes on running. Every program speaks Japanese,
// Qt's own texts included, whatever the machine's locale, and every main
// window and dialog is fitted to its screen and centred when first shown
// (placeOnScreen, platform/windowplace.h). While a window's thread waits on
// a share that refuses a file for a moment, the wait cursor shows
// (sharewait.h).
class Application : public QApplication {
public:
    Application(int& argc, char** argv, const QString& title);
    ~Application() override;
    bool notify(QObject* receiver, QEvent* event) override;
    // Whether windows are placed when first shown (tests place them themselves).
    void setPlacesWindows(bool places) { placesWindows_ = places; }

private:
    bool placesWindows_ = true;
};

// Before the application object is made: the locale variables of the
// environment name Japanese for what Qt reads of them (the system locale, by
// which Qt's file dialog shows sizes and dates), whatever the desktop's
// language; the C library keeps the desktop's character set. Programs the
// suite starts inherit them.
void prepareJapanese();
// The Japanese locale and Qt's Japanese translations for `app`, with Qt's
// own texts that its Japanese catalogue leaves out; the C library's locale
// as far as the machine has it. After prepareJapanese.
void useJapanese(QCoreApplication& app);
// The windows' type: a Japanese sans-serif face, whatever the session's
// language, so that the kana, kanji and Latin letters of a text come from one
// face rather than Latin letters from one and the rest from a fallback (which
// a window would also load anew for every type size and weight it shows).
void useJapaneseType();

// Shows the default error message for an exception thrown by a user action.
void showDefaultError(const std::exception& error);
// Runs `action`, showing the default error message if it throws. True when it
// ran to its end.
bool guarded(const std::function<void()>& action);
// A slot that runs `handler` guarded: a platform error ends it with the
// default error message.
template <typename F>
auto guardedSlot(F handler)
{
    return [handler] { guarded(handler); };
}

// Asking for the end of the program. During start-up the request takes effect
// once start-up has run to its end (runMainWindow then returns without
// showing the window); once the event loop runs, the program ends at once.
void requestEnd();
bool endRequested();
void resetEndRequest();

// Shows the main window and runs the event loop, unless the end was asked for
// during start-up.
int runMainWindow(QWidget* window);

} // namespace plat
