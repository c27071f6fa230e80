#pragma once
// The benchmark's other processes: another terminal that saves visits while
// this one works and a nurse's terminal that registers after a pause (each
// the benchmark's own program started again with CARELOG_BENCH_CHILD naming
// its part), and the start-up of carelog and of its floor as whole processes
// (the programs carelog_bench_startup and carelog_bench_plainwindow beside
// it). All inherit the drives folder, the current folder and the screen.
#include "schoolyear.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <memory>

namespace bench {

// The moment the benchmark's clock stands at, in every process.
QDateTime BenchMoment();

// Runs the part of a child process named by CARELOG_BENCH_CHILD, if any:
// its exit code, or -1 when this process is no child.
int RunChildPart(int argc, char** argv);

// Another terminal on the same shared folder: a process of its own that
// registers one finished visit whenever asked.
class OtherTerminal {
public:
    explicit OtherTerminal(const QString& sizeName);
    ~OtherTerminal();
    // Registers the visit of record `proposed` (or the next free number):
    // the number it took.
    int registerVisit(int proposed);

private:
    QString answer();
    std::unique_ptr<QProcess> process_;
};

// A nurse's terminal: a process that has just started (its history read, as
// at start-up, and its code run once on a scratch folder), so that its first
// registration finds the save's clean-up of the folders due, as it is after
// a pause of 30 s or more. It registers the visit of record `proposed`, then
// counts the visits of `pupilId` and searches the history for that ID.
struct NurseTimes {
    int number = 0; // the record number taken
    double registration = 0;
    double count = 0;      // as the form counts: the history brought up to date, then the count kept per pupil
    double searchById = 0; // the history brought up to date, then SearchPlainHistory
};
NurseTimes RunNurseCycle(const QString& sizeName, int proposed, const QString& pupilId);

// Milliseconds from the start of `program` (beside the benchmark) to the
// line "ready" it writes once its window accepts input.
double TimeProcessToReady(const QString& program, const QStringList& arguments);

} // namespace bench
