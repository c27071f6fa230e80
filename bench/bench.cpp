#include "bench.h"

#include "common/datatree.h"
#include "platform/dialogs.h"
#include "platform/paths.h"

#include <QTextStream>

namespace bench {

int ReservedNumbers(int repeat)
{
    // Registrations: three rows by turns (one of them with another
    // terminal's save before each); the other terminal's saves before the
    // list's refresh, four searches and the count; the form's 登録; the
    // form's last proposal.
    const int rounds = kBesideRounds * repeat;
    return 4 * rounds + 7 * repeat + 1;
}

void Say(const QString& text)
{
    QTextStream(stdout) << text << Qt::endl;
}

void ReportMessages(const QString& where)
{
    for (const QString& m : plat::DialogSeam::takeMessages())
        QTextStream(stderr) << "message during " << where << ": " << m << Qt::endl;
}

void Bench::add(const QString& op, const Timing& t, const QString& floorName, std::optional<Timing> floor,
                const QString& target, std::optional<Timing> cat)
{
    rows.push_back(Row{op, t, floorName, floor, target, cat});
    ReportMessages(op);
}

void Bench::otherTerminalSaves()
{
    if (!other)
        other = std::make_unique<OtherTerminal>(o.sizeName);
    taken(other->registerVisit(nextNumber));
}

void Bench::taken(int number)
{
    nextNumber = std::max(nextNumber, number + 1);
}

RegistrationFloor Bench::registrationFloor() const
{
    return RegistrationFloor(plat::hostPath(tavor::RecordPath(year, nextNumber - 1)),
                             plat::hostPath(tavor::RirekiPath(year)));
}

} // namespace bench
