// carelog's start-up as its main() runs it, for the benchmark: it writes
// "ready" once the main window accepts input (shown, painted, the start-up
// repair done), and ends. The clock stands at CARELOG_BENCH_MOMENT; the
// dialogs are answered at once, and any message is told on standard error.
#include "settle.h"

#include "carelog/mainform.h"
#include "common/startup.h"
#include "platform/app.h"
#include "platform/clock.h"
#include "platform/dialogs.h"

#include <QElapsedTimer>
#include <QTextStream>

#include <cstdio>

int main(int argc, char** argv)
{
    bench::QuietOffscreenNotes();
    plat::ClockSeam::set(QDateTime::fromString(qEnvironmentVariable("CARELOG_BENCH_MOMENT"), Qt::ISODate));
    plat::Application app(argc, argv, carelog::kCaption);
    plat::DialogSeam::activate(
        [](const QString& what) { QTextStream(stderr) << "unexpected dialog: " << what << Qt::endl; });
    tavor::NoticeFuseDataDriveOnce();
    carelog::TMainForm form;
    if (plat::endRequested()) {
        QTextStream(stderr) << "carelog ended at start: " << plat::DialogSeam::takeMessages().join(u' ') << Qt::endl;
        return 1;
    }
    form.show();
    QElapsedTimer guard;
    guard.start();
    while (!form.startedUp() && guard.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    bench::Settle();
    for (const QString& m : plat::DialogSeam::takeMessages())
        QTextStream(stderr) << "message at start-up: " << m << Qt::endl;
    std::puts(form.startedUp() ? "ready" : "not started");
    std::fflush(stdout);
    return 0;
}
