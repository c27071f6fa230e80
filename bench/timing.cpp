/*
 * Gathers the per-run milliseconds returned by callbacks and summarises them as minimum and
 * median. The runners keep only what each callback returns, so a callback can time its own work
 * with timed. repeatTimedBeside alternates the floor and the operation within each round. Table
 * lays the rows out as a Markdown table.
 */
#include "timing.h"

#include <QElapsedTimer>
#include <QStringList>
#include <algorithm>

namespace bench {

double Timing::min() const
{
    return ms.empty() ? 0.0 : *std::min_element(ms.begin(), ms.end());
}

double Timing::median() const
{
    // An empty timing reports 0. A copy is sorted so that ms keeps its run order. Runs 3, 1, 2, 4
    // sort to 1, 2, 3, 4 and give (2 + 3) / 2 = 2.5.
    if (ms.empty())
        return 0.0;
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    const std::size_t mid = sorted.size() / 2;
    return sorted.size() % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
}

Timing repeatTimed(int repeat, const std::function<double()>& once)
{
    Timing t;
    for (int i = 0; i < repeat; ++i)
        t.ms.push_back(once());
    return t;
}

Beside repeatTimedBeside(int repeat, const std::function<double()>& once, const std::function<double()>& floorOnce)
{
    Beside b;
    for (int i = 0; i < repeat; ++i) {
        // The floor runs just before the operation in every round.
        b.floor.ms.push_back(floorOnce());
        b.op.ms.push_back(once());
    }
    return b;
}

double timed(const std::function<void()>& work)
{
    QElapsedTimer clock;
    clock.start();
    work();
    // Elapsed time is read in nanoseconds and converted to milliseconds.
    return double(clock.nsecsElapsed()) / 1e6;
}

namespace {

QString ms(double value)
{
    // Example: 9.876 prints as 9.88, and 12.34 prints as 12.3.
    return QString::number(value, 'f', value < 10 ? 2 : 1);
}

QString ratio(const Timing& op, const std::optional<Timing>& floor)
{
    // A dash stands in when there is no floor or its median is not positive, so nothing is divided
    // by zero.
    if (!floor || floor->median() <= 0)
        return QStringLiteral("–");
    return QString::number(op.median() / floor->median(), 'f', 2);
}

} // namespace

QString Table(const std::vector<Row>& rows)
{
    QStringList out;
    out << QStringLiteral("| operation | min ms | median ms | floor | floor min ms | floor median ms | ratio | target "
                          "| cat median ms | ratio to cat |")
        << QStringLiteral("|---|---:|---:|---|---:|---:|---:|---|---:|---:|");
    const QString none = QStringLiteral("–");
    for (const Row& r : rows) {
        // The second arg call fills the lowest markers left, %9 and %10, with the cat columns.
        out << QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 | %7 | %8 | %9 | %10 |")
                   .arg(r.operation, ms(r.op.min()), ms(r.op.median()), r.floorName.isEmpty() ? none : r.floorName,
                        r.floor ? ms(r.floor->min()) : none, r.floor ? ms(r.floor->median()) : none,
                        ratio(r.op, r.floor), r.target.isEmpty() ? none : r.target)
                   .arg(r.cat ? ms(r.cat->median()) : none, ratio(r.op, r.cat));
    }
    return out.join(u'\n');
}

} // namespace bench
