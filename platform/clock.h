#pragma once
// The current local date and time. Tests set a fixed moment.
#include <QDateTime>

namespace plat {

QDateTime now();
QDate today();

class ClockSeam {
public:
    static void set(const QDateTime& moment); // now() answers this moment from here on
    static void advance(qint64 seconds);
    static void clear();                      // back to the system clock
};

} // namespace plat
