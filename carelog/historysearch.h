#pragma once
// The history search: which history lines answer the nurse's criteria.
#include <QString>
#include <QStringView>
#include <QStringList>
#include <array>

namespace carelog {

constexpr int kHistoryFields = 13;

// The ticked criteria of the search panel. Text criteria, in panel order:
// pupil ID, roster key, name, homeroom teacher, health-room staff.
struct HistoryCriteria {
    bool useStart = false;
    QString startDate; // YYYYMMDD
    bool useEnd = false;
    QString endDate;   // YYYYMMDD
    bool useWeek = false;
    int weekIndex = -1; // 0..6, -1 when none is chosen
    std::array<bool, 5> useText{};
    std::array<QString, 5> text{};
};

// A plain history line answers when it splits into 13 fields and every
// ticked criterion holds: the visit date within the ticked bounds, the
// weekday field equal to the chosen weekday, and each typed text the
// beginning of one of the fields from the day number on.
bool HistoryLineMatches(QStringView plainLine, const HistoryCriteria& criteria);
// The hits among plain history lines, in list order.
QStringList SearchPlainHistory(const QStringList& plainLines, const HistoryCriteria& criteria);
// The hits among the scrambled history lines, unscrambled, in list order.
QStringList SearchHistory(const QStringList& history, const HistoryCriteria& criteria);
// Every history line, unscrambled, in list order.
QStringList AllHistory(const QStringList& history);

// Field `index` of a plain history line as tavor::SplitCommaText gives it
// (empty when the line has no such field), found without splitting the rest
// of the line.
QString HistoryField(QStringView plainLine, int index);

} // namespace carelog
