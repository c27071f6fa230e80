#pragma once
// Repeated timings and the table that sets each operation beside its floor.
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace bench {

// The times of one operation over its repetitions, in milliseconds.
struct Timing {
    std::vector<double> ms;
    double min() const;
    double median() const;
};

// Runs `once` `repeat` times; each run returns the milliseconds it measured
// (so that it can leave its own preparation out of the time).
Timing repeatTimed(int repeat, const std::function<double()>& once);
// An operation and its floor, run by turns `repeat` times each, so that both
// meet the same moments of a busy machine.
struct Beside {
    Timing op;
    Timing floor;
};
Beside repeatTimedBeside(int repeat, const std::function<double()>& once, const std::function<double()>& floorOnce);
// Milliseconds that `work` takes.
double timed(const std::function<void()>& work);

struct Row {
    QString operation;
    Timing op;
    QString floorName;        // empty: no floor
    std::optional<Timing> floor;
    QString target;           // what the operation should reach
    std::optional<Timing> cat; // a second floor: the same files read by cat
};

// The table: operation, min and median, floor, its min and median, the
// ratio of the medians, and the target; the second floor's median and ratio
// where a row has one.
QString Table(const std::vector<Row>& rows);

} // namespace bench
