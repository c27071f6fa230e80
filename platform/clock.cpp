/*
 * Answers the local time from the system clock unless a test has fixed a moment, which is then
 * returned unchanged except through advance.
 */
#include "clock.h"

#include <optional>

namespace plat {

namespace {
std::optional<QDateTime>& fixedMoment()
{
    static std::optional<QDateTime> moment;
    return moment;
}
} // namespace

QDateTime now()
{
    if (fixedMoment())
        return *fixedMoment();
    return QDateTime::currentDateTime();
}

QDate today() { return now().date(); }

void ClockSeam::set(const QDateTime& moment) { fixedMoment() = moment; }

void ClockSeam::advance(qint64 seconds)
{
    // Without a fixed moment, advancing does nothing and the system clock stays in charge.
    if (fixedMoment())
        fixedMoment() = fixedMoment()->addSecs(seconds);
}

void ClockSeam::clear() { fixedMoment().reset(); }

} // namespace plat
