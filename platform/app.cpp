#include "app.h"
#include "cmdline.h"
#include "dialogs.h"
#include "platformerror.h"
#include "sharewait.h"
#include "windowplace.h"

#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <QThread>
#include <QTimer>
#include <QWidget>

#include <clocale>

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

// The argument count, once the environment is prepared for Qt.
int& preparedJapanese(int& argc)
{
    prepareJapanese();
    return argc;
}

} // namespace

Application::Application(int& argc, char** argv, const QString& title)
    : QApplication(preparedJapanese(argc), argv)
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

namespace {

constexpr char kJapanese[] = "ja_JP.UTF-8";

// The categories whose variables Qt reads for its system locale.
constexpr const char* kQtsCategories[] = {"LC_NUMERIC", "LC_TIME",        "LC_MONETARY",
                                          "LC_MESSAGES", "LC_MEASUREMENT", "LC_COLLATE"};

// Qt's own texts that its Japanese catalogue (qtbase_ja) leaves out: the file
// dialog's kinds of entry and parts of the print dialog.
class QtTextsLeftOut : public QTranslator {
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char* /*disambiguation*/,
                      int /*n*/) const override
    {
        struct Text {
            const char* context;
            const char* source;
            const char* japanese;
        };
        static const Text kTexts[] = {
            {"QAbstractFileIconProvider", "Drive", "ドライブ"},
            {"QAbstractFileIconProvider", "File", "ファイル"},
            {"QAbstractFileIconProvider", "Folder", "フォルダ"},
            {"QAbstractFileIconProvider", "Shortcut", "ショートカット"},
            {"QAbstractFileIconProvider", "Unknown", "不明"},
            {"QPrintPropertiesWidget", "Advanced", "詳細設定"},
            {"QPrintPropertiesWidget", "There are conflicts in some options. Please fix them.",
             "一部のオプションが矛盾しています。設定を直して下さい。"},
            {"QPrintSettingsOutput", "Double Sided Printing", "両面印刷"},
            {"QPrintSettingsOutput", "Off", "なし"},
            {"QPrintSettingsOutput", "Long side binding", "長辺綴じ"},
            {"QPrintSettingsOutput", "Short side binding", "短辺綴じ"},
            {"QPrintSettingsOutput", "Pages", "ページ指定"},
            {"QPrintSettingsOutput",
             "Specify pages or ranges separated by commas. Ranges are specified by two numbers separated by a hyphen. "
             "E.g: 3,5-7,9 prints pages 3, 5, 6, 7 and 9.",
             "ページまたは範囲をカンマで区切って指定します。範囲は二つの数をハイフンでつないで指定します。"
             "例：3,5-7,9 は 3、5、6、7、9 ページを印刷します。"},
        };
        for (const Text& t : kTexts) {
            if (qstrcmp(context, t.context) == 0 && qstrcmp(sourceText, t.source) == 0)
                return QString::fromUtf8(t.japanese);
        }
        return {};
    }
};

} // namespace

void prepareJapanese()
{
    // LC_ALL would override every category: the character set it names
    // stays, as LC_CTYPE.
    const QByteArray all = qgetenv("LC_ALL");
    if (!all.isEmpty()) {
        qputenv("LC_CTYPE", all);
        qunsetenv("LC_ALL");
    }
    for (const char* category : kQtsCategories)
        qputenv(category, kJapanese);
    qputenv("LANGUAGE", "ja");
}

void useJapanese(QCoreApplication& app)
{
    // The application object set the C library's locale from the environment
    // as a whole, which fails on a machine without a Japanese locale: then
    // each category as far as the machine has it (the character set above
    // all).
    if (!std::setlocale(LC_ALL, "")) {
        for (int category : {LC_CTYPE, LC_NUMERIC, LC_TIME, LC_COLLATE, LC_MONETARY, LC_MESSAGES, LC_PAPER, LC_NAME,
                             LC_ADDRESS, LC_TELEPHONE, LC_MEASUREMENT, LC_IDENTIFICATION})
            std::setlocale(category, "");
    }
    const QLocale japanese(QLocale::Japanese, QLocale::Japan);
    QLocale::setDefault(japanese);
    auto* translator = new QTranslator(&app);
    if (translator->load(japanese, QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
    QCoreApplication::installTranslator(new QtTextsLeftOut(&app));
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
