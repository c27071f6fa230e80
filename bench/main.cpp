// carelog on a school year: each operation timed beside its floor (the least
// the same work can cost) in the same run. Usage:
//   carelog_bench [--size full|small] [--repeat N] [--keep]
#include "bench.h"
#include "processes.h"
#include "settle.h"

#include "carelog/calendar.h"
#include "carelog/historylist.h"
#include "carelog/mainform.h"
#include "common/launch.h"
#include "platform/app.h"
#include "platform/clock.h"
#include "platform/cmdline.h"
#include "platform/dialogs.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

using namespace bench;

namespace {

// Bad arguments end the process with status 2.
[[noreturn]] void usage()
{
    std::fputs("usage: carelog_bench [--size full|small] [--repeat N] [--keep]\n", stderr);
    std::exit(2);
}

Options parseOptions(int argc, char** argv)
{
    Options o;
    bool repeatGiven = false;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        // A flag given last, without its value, falls through to usage().
        if (a == u"--size" && i + 1 < argc) {
            o.sizeName = QString::fromLocal8Bit(argv[++i]);
            if (o.sizeName == u"full")
                o.size = FullSize();
            else if (o.sizeName == u"small")
                o.size = SmallSize();
            else
                usage();
        } else if (a == u"--repeat" && i + 1 < argc) {
            // A value that is not a number reads as 0 and so fails the range check.
            o.repeat = QString::fromLocal8Bit(argv[++i]).toInt();
            repeatGiven = true;
            if (o.repeat < 1 || o.repeat > 30)
                usage();
        } else if (a == u"--keep") {
            o.keep = true;
        } else {
            usage();
        }
    }
    // A small year runs 2 repetitions instead of 9, unless --repeat was given.
    if (!repeatGiven && o.sizeName == u"small")
        o.repeat = 2;
    return o;
}

// Every process of the benchmark draws on a 1920 x 1080 offscreen screen,
// large enough for the whole main window (the offscreen platform's own
// screen is 800 x 800).
void useLargeScreen(const QString& folder)
{
    // A platform other than offscreen is left untouched, and so is its screen.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && platform != "offscreen")
        return;
    const QString config = folder + QStringLiteral("/screen.json");
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        std::exit(1);
    file.write(R"({"screens": [{"name": "bench", "x": 0, "y": 0, "width": 1920, "height": 1080}]})");
    file.close();
    // This has to run before the Application is built below, which reads the platform then; child
    // processes inherit the variable, so they draw on the same screen.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config));
}

void useRuntimeFolder()
{
    // An existing runtime folder is kept; otherwise a per-user one is made with mode 0700, and a
    // failing mkdir, as for a folder that already exists, is passed over.
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    const QByteArray runtime = "/tmp/tavor-bench-runtime-" + QByteArray::number(::getuid());
    ::mkdir(runtime.constData(), 0700);
    qputenv("XDG_RUNTIME_DIR", runtime);
}

} // namespace

int main(int argc, char** argv)
{
    QuietOffscreenNotes();
    // A non-negative code ends this process with that code; only a negative one lets the benchmark
    // itself run.
    if (const int code = RunChildPart(argc, argv); code >= 0)
        return code;

    Bench b;
    b.o = parseOptions(argc, argv);
    QTemporaryDir work;
    // With --keep the work folder outlives the run.
    work.setAutoRemove(!b.o.keep);
    b.workFolder = work.path();
    useLargeScreen(b.workFolder);
    useRuntimeFolder();
    const QString drives = work.filePath(QStringLiteral("drives"));
    // The drives folder sits inside the work folder, so it is removed with it unless --keep is
    // given.
    qputenv("TAVOR_DRIVES", drives.toLocal8Bit());
    QDir root(drives);
    root.mkpath(QStringLiteral("C"));
    root.mkpath(QStringLiteral("D/Tavor/Bin"));
    QDir::setCurrent(root.filePath(QStringLiteral("D/Tavor/Bin")));

    plat::Application app(argc, argv, carelog::kCaption);
    plat::DialogSeam::activate([](const QString& what) {
        QTextStream(stderr) << "unexpected dialog: " << what << Qt::endl;
    });
    plat::setArguments({QString::number(tavor::kCarelogCode)});
    // The clock is fixed to BenchMoment, so the school year and its dates do not depend on the day
    // of the run.
    plat::ClockSeam::set(BenchMoment());
    const QDate today = BenchMoment().date();
    b.schoolYear = carelog::MakeToday(today).schoolYear;
    b.year = QString::number(b.schoolYear);

    // With the default 9 repetitions there are 27 rounds, so 4 × 27 + 7 × 9 + 1 = 172 numbers are
    // reserved.
    const int reserved = ReservedNumbers(b.o.repeat);
    const double writing = timed([&] { WriteSchoolYear(b.o.size, today, reserved); });
    // Records are written with the reserved numbers left free: if current were 1000 with 172
    // reserved, 828 records exist and the first registration takes 829.
    b.nextNumber = b.o.size.current - reserved + 1;
    const YearSize& s = b.o.size;
    const QSize screen = QGuiApplication::primaryScreen()->size();
    Say(QStringLiteral("carelog benchmark, %1 year, %2 repetitions, Qt platform %3, screen %4 x %5")
            .arg(b.o.sizeName)
            .arg(b.o.repeat)
            .arg(QGuiApplication::platformName())
            .arg(screen.width())
            .arg(screen.height()));
    Say(QStringLiteral("school year %1: %2 pupils in %3 classes; %4 records (%5 drafts) before the %6 registrations "
                       "below; %7 records in %8, %9 in %10; written in %11 s")
            .arg(b.year)
            .arg(s.pupils())
            .arg(s.grades * s.classes)
            .arg(s.current - reserved)
            .arg(s.drafts)
            .arg(reserved)
            .arg(s.previous)
            .arg(b.schoolYear - 1)
            .arg(s.twoBack)
            .arg(b.schoolYear - 2)
            .arg(writing / 1000, 0, 'f', 1));
    if (b.o.keep)
        Say(QStringLiteral("work folder kept: ") + work.path());
    ReportMessages(QStringLiteral("writing the year"));

    b.runPlain();
    b.runStartUp();
    b.runForm();
    // otherTerminalSaves makes a new other terminal if one is needed again.
    b.other.reset();
    b.runList();
    carelog::HistoryList history(b.year);
    history.refresh();
    // A fresh HistoryList reads the history as all the runs left it.
    Say(QStringLiteral("history at the end: %1 lines").arg(history.size()));
    Say(QString());
    Say(Table(b.rows));
    plat::DialogSeam::deactivate();
    return 0;
}
