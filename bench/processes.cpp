/*
 * Runs the benchmark's own program again as child processes and talks to each by lines on standard
 * output, with standard error passed straight through. RunChildPart is the child side: it reads
 * CARELOG_BENCH_CHILD and runs either the other-terminal loop or one nurse cycle, each with the
 * clock set to BenchMoment. The parent side has two users. OtherTerminal starts a child, waits for
 * its "ready", then sends "register N" lines and reads back one number per line. RunNurseCycle
 * starts one nurse child and parses its single four-field line. TimeProcessToReady times a sibling
 * program from its start to its first line, which must be "ready".
 */
#include "processes.h"


#include "carelog/calendar.h"
#include "carelog/history.h"
#include "carelog/historylist.h"
#include "carelog/historysearch.h"
#include "carelog/registration.h"
#include "common/datatree.h"
#include "platform/clock.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <iostream>
#include <string>

namespace bench {

namespace {

// The environment variable whose value names the part a child runs; when it is unset or empty,
// RunChildPart treats the process as the parent.
const char* const kChildVariable = "CARELOG_BENCH_CHILD";

// Ends the whole process with exit code 1. std::exit does not unwind the stack, so destructors of
// locals (an OtherTerminal's, for one) are not run.
[[noreturn]] void fail(const QString& what)
{
    QTextStream(stderr) << what << Qt::endl;
    std::exit(1);
}

// The flush is needed because stdout to a pipe is fully buffered: without it, the parent's
// readLineOf would see nothing until the buffer filled or its 60 s wait ran out.
void tell(const QString& line)
{
    std::fputs(qPrintable(line + u'\n'), stdout);
    std::fflush(stdout);
}

// Fractional milliseconds, e.g. 1,234,567 ns elapsed gives 1.234567.
double msSince(const QElapsedTimer& clock)
{
    return double(clock.nsecsElapsed()) / 1e6;
}

// Any name but "small" gives the full size, including the empty name when no argument was given.
YearSize sizeNamed(const QString& name)
{
    return name == u"small" ? SmallSize() : FullSize();
}

// Taken from BenchMoment rather than the real clock, so the parent and every child agree on the
// year.
int schoolYear()
{
    return carelog::MakeToday(BenchMoment().date()).schoolYear;
}

carelog::VisitEntry visitNumbered(const YearSize& size, int number)
{
    // The page is set to the record number text of the same number the visit was built for.
    carelog::VisitEntry e = VisitOf(size, schoolYear(), number, size.current);
    e.page = tavor::RecordNumberText(number);
    return e;
}

// Registers the visit of record `proposed` as a new finished visit: the
// number taken, or 0 (the outcome told on standard error).
int registerNew(carelog::Registration& registration, const YearSize& size, int proposed)
{
    registration.startNew(QString::number(schoolYear()));
    const carelog::RegisterResult r
        = registration.registerVisit(visitNumbered(size, proposed), carelog::RegisterKind::Finished);
    // Both must hold; on failure 0 is returned, which OtherTerminal::registerVisit and
    // RunNurseCycle each treat as fatal.
    if (r.outcome != carelog::RegisterOutcome::Done || !registration.record()) {
        QTextStream(stderr) << "registration of " << proposed << " not done (" << int(r.outcome) << ") "
                            << r.message << Qt::endl;
        return 0;
    }
    // The record's own number, which is not necessarily `proposed`.
    return registration.record()->number;
}

carelog::HistoryCriteria byPupilId(const QString& pupilId)
{
    // Only the first text criterion is set, to the ID; every other field keeps its default.
    carelog::HistoryCriteria c;
    c.useText[0] = true;
    c.text[0] = pupilId;
    return c;
}

// The other terminal: one registration per line "register N" read, each
// answered with the number it took.
int runOtherTerminal(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Set before any carelog object is built, so their dates match the parent's.
    plat::ClockSeam::set(BenchMoment());
    const YearSize size = sizeNamed(QCoreApplication::arguments().value(1));
    carelog::HistoryList history(QString::number(schoolYear()));
    history.refresh();
    tavor::LineList drafts;
    carelog::LoadDraftList(drafts);
    carelog::Registration registration(history, drafts);
    // Written only after the history is read and the drafts are loaded, so the parent's
    // constructor waits through that set-up.
    tell(QStringLiteral("ready"));
    std::string line;
    // Ends at end of input (the parent's destructor closes the pipe) or at the first line without
    // the prefix. mid(9) skips the nine characters of "register ": "register 42" proposes 42, and
    // a non-number proposes 0.
    while (std::getline(std::cin, line)) {
        const QString command = QString::fromStdString(line);
        if (!command.startsWith(u"register "))
            break;
        tell(QString::number(registerNew(registration, size, command.mid(9).toInt())));
    }
    return 0;
}

// Runs the code of a registration, a count and a search once on a scratch
// data tree of its own, so that none of it runs for the first time when
// timed, while the folders of the benchmark's year stay unseen.
void warmUp(const YearSize& size, const QString& pupilId)
{
    // Deleted with its contents when this function returns.
    QTemporaryDir scratch;
    // Saved so that both the drives variable and the current folder can be put back at the end.
    const QByteArray drives = qgetenv("TAVOR_DRIVES");
    const QString current = QDir::currentPath();
    const QString year = QString::number(schoolYear());
    QDir root(scratch.path());
    for (const QString& folder : {QStringLiteral("D/Tavor/Bin"), QStringLiteral("D/TavorData/HOKENSITU/rireki"),
                                  QStringLiteral("D/TavorData/HOKENSITU/data/") + year})
        root.mkpath(folder);
    // From here, the carelog objects built below see the scratch tree's drives and current folder
    // instead of the benchmark's.
    qputenv("TAVOR_DRIVES", scratch.path().toLocal8Bit());
    QDir::setCurrent(root.filePath(QStringLiteral("D/Tavor/Bin")));
    {
        carelog::HistoryList history(year);
        history.refresh();
        tavor::LineList drafts;
        carelog::Registration registration(history, drafts);
        registerNew(registration, size, 1);
        history.refresh();
        history.visitsOf(pupilId);
        carelog::SearchPlainHistory(history.plain(), byPupilId(pupilId));
    }
    qputenv("TAVOR_DRIVES", drives);
    QDir::setCurrent(current);
}

// A nurse's registration after a pause, then a count and a search; the
// times written as "name milliseconds" lines.
int runNurse(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    plat::ClockSeam::set(BenchMoment());
    const QStringList args = QCoreApplication::arguments();
    const YearSize size = sizeNamed(args.value(1));
    const int proposed = args.value(2).toInt();
    const QString pupilId = args.value(3);
    // The terminal as it works: its history read at start, and counted.
    carelog::HistoryList history(QString::number(schoolYear()));
    history.refresh();
    history.visitsOf(pupilId);
    tavor::LineList drafts;
    carelog::LoadDraftList(drafts);
    carelog::Registration registration(history, drafts);
    // Runs after the real history and registration are built, so their start-up reads are done
    // before the warm-up and the timed steps.
    warmUp(size, pupilId);

    QElapsedTimer clock;
    // Each of the three phases is timed alone: clock.start() restarts the clock before each one.
    clock.start();
    const int number = registerNew(registration, size, proposed);
    const double registering = msSince(clock);
    clock.start();
    history.refresh();
    history.visitsOf(pupilId);
    const double counting = msSince(clock);
    clock.start();
    history.refresh();
    carelog::SearchPlainHistory(history.plain(), byPupilId(pupilId));
    const double searching = msSince(clock);
    // Four space-separated fields (number, then the three times in ms), exactly as RunNurseCycle
    // splits them.
    tell(QStringLiteral("%1 %2 %3 %4").arg(number).arg(registering).arg(counting).arg(searching));
    return number > 0 ? 0 : 1;
}

QProcessEnvironment childEnvironment(const QString& part)
{
    // The system environment plus one variable, so the child inherits the drives setting and the
    // rest unchanged.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kChildVariable), part);
    return env;
}

std::unique_ptr<QProcess> startChild(const QString& part, const QStringList& arguments)
{
    auto p = std::make_unique<QProcess>();
    p->setProcessEnvironment(childEnvironment(part));
    // Only stdout is read back; the child's stderr goes straight to this process's stderr.
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Starts asynchronously; the first readLineOf waits for the output.
    p->start(QCoreApplication::applicationFilePath(), arguments);
    return p;
}

QString readLineOf(QProcess& p, const QString& part)
{
    // Waits in 60 s steps until a whole line is there; a step with no output fails the benchmark.
    while (!p.canReadLine()) {
        if (!p.waitForReadyRead(60000))
            fail(QStringLiteral("the %1 process gave no answer").arg(part));
    }
    // trimmed() drops the newline, so the callers can compare against "ready" directly.
    return QString::fromUtf8(p.readLine()).trimmed();
}

} // namespace

QDateTime BenchMoment()
{
    // A fixed moment. Children get it through ClockSeam, and TimeProcessToReady's programs get it
    // through CARELOG_BENCH_MOMENT.
    return QDateTime(QDate(2026, 2, 12), QTime(10, 0));
}

int RunChildPart(int argc, char** argv)
{
    const QByteArray part = qgetenv(kChildVariable);
    if (part.isEmpty())
        return -1;
    if (part == "terminal")
        return runOtherTerminal(argc, argv);
    if (part == "nurse")
        return runNurse(argc, argv);
    // An unknown part name exits with code 1 instead of returning.
    fail(QStringLiteral("no such part: ") + QString::fromLatin1(part));
}

OtherTerminal::OtherTerminal(const QString& sizeName) : process_(startChild(QStringLiteral("terminal"), {sizeName}))
{
    // Blocks until the child has written its first line.
    if (answer() != u"ready")
        fail(QStringLiteral("the other terminal did not start"));
}

OtherTerminal::~OtherTerminal()
{
    // Closing the child's input ends its read loop; the wait lasts up to 10 s.
    process_->closeWriteChannel();
    process_->waitForFinished(10000);
}

QString OtherTerminal::answer()
{
    return readLineOf(*process_, QStringLiteral("other terminal"));
}

int OtherTerminal::registerVisit(int proposed)
{
    // One request at a time: the write is followed by a blocking read of its answer.
    process_->write(QStringLiteral("register %1\n").arg(proposed).toUtf8());
    const int taken = answer().toInt();
    if (taken <= 0)
        fail(QStringLiteral("the other terminal could not register %1").arg(proposed));
    return taken;
}

NurseTimes RunNurseCycle(const QString& sizeName, int proposed, const QString& pupilId)
{
    const std::unique_ptr<QProcess> p
        = startChild(QStringLiteral("nurse"), {sizeName, QString::number(proposed), pupilId});
    const QStringList values = readLineOf(*p, QStringLiteral("nurse's")).split(u' ');
    // Waits for the exit after the line is read; the times come from the line, not from this wait.
    p->waitForFinished(60000);
    NurseTimes t;
    t.number = values.value(0).toInt();
    // Checked before the at() calls below, so a short line fails here instead of indexing out of
    // range.
    if (values.size() != 4 || t.number <= 0)
        fail(QStringLiteral("the nurse's registration failed"));
    t.registration = values.at(1).toDouble();
    t.count = values.at(2).toDouble();
    t.searchById = values.at(3).toDouble();
    return t;
}

double TimeProcessToReady(const QString& program, const QStringList& arguments)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CARELOG_BENCH_MOMENT"), BenchMoment().toString(Qt::ISODate));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The program sits in the same folder as this executable.
    const QString path = QCoreApplication::applicationDirPath() + u'/' + program;
    QElapsedTimer clock;
    // Started just before start(), so the time includes launching the process.
    clock.start();
    p.start(path, arguments);
    const QString said = readLineOf(p, program);
    const double ms = msSince(clock);
    if (said != u"ready")
        fail(QStringLiteral("%1 said: %2").arg(program, said));
    // Waited on only after the measurement, so the program's shutdown is not timed.
    p.waitForFinished(60000);
    return ms;
}

} // namespace bench
