#pragma once
// The benchmark's run: the school year written, each operation timed beside
// its floor, the rows of the table.
#include "floors.h"
#include "processes.h"
#include "schoolyear.h"
#include "timing.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace bench {

struct Options {
    YearSize size = FullSize();
    QString sizeName = QStringLiteral("full");
    int repeat = 9;
    bool keep = false;
};

// The operations measured by turns with their floors get more rounds: their
// targets are ratios, and a median of more rounds is steadier on a busy
// machine.
constexpr int kBesideRounds = 3;

// The floor of a registration, as the table names it.
inline const QString kRegistrationFloorName
    = QStringLiteral("a record file written atomically + a history line appended, each synced");

// Record numbers the benchmark's registrations take (all of its rows), so
// that the year is full-size once they are in: all but one, which the
// form's reset still proposes.
int ReservedNumbers(int repeat);

struct Bench {
    Options o;
    QString year;
    int schoolYear = 0;
    QString workFolder; // beside the drives folder: the benchmark's own files
    std::vector<Row> rows;
    int nextNumber = 0; // the next free record number for a registration
    std::unique_ptr<OtherTerminal> other;

    int rounds() const { return kBesideRounds * o.repeat; }
    void add(const QString& op, const Timing& t, const QString& floorName = {},
             std::optional<Timing> floor = std::nullopt, const QString& target = {},
             std::optional<Timing> cat = std::nullopt);
    Timing times(const std::function<double()>& once) { return repeatTimed(o.repeat, once); }
    Timing timesOf(const std::function<void()>& work)
    {
        return repeatTimed(o.repeat, [&] { return timed(work); });
    }
    // Another terminal registers one visit (untimed).
    void otherTerminalSaves();
    // The number a registration took: the next one proposed follows it.
    void taken(int number);
    // The floor of a registration, with the bytes of the last record
    // registered and the history's last line.
    RegistrationFloor registrationFloor() const;

    void runPlain();
    void runStartUp();
    void runForm();
    void runList();
};

// A line of the benchmark's output.
void Say(const QString& text);
// Messages the program showed are reported: none is expected on the roads
// the benchmark takes.
void ReportMessages(const QString& where);

} // namespace bench
