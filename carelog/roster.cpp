/*
 * Answers pupil lookups and fills the homeroom combo from the roster builder's text files.
 * FindSeito picks a path by key kind. A five-digit roster key opens the roster of its grade and
 * class. An eight-digit pupil ID maps its first four digits to a grade through today's admission
 * years, then searches that grade's ID list for the roster key. Both paths read through readLines
 * and findPupilLine. Each fills a SeitoLookup whose unset optionals leave the form as it is.
 */
#include "roster.h"

#include <QRegularExpression>

#include "common/datatree.h"

#include "common/linefile.h"
#include "common/textrules.h"
#include "platform/files.h"

namespace carelog {

using tavor::DecimalValue;
using tavor::SplitCommaText;

namespace {

bool asciiDigits(const QString& text)
{
    // Only ASCII '0'..'9' pass; full-width digits fail, and so does the empty text.
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// The lines of a file, or none when it is missing.
std::optional<QStringList> readLines(const QString& path)
{
    // A missing file gives nullopt, which callers turn into an early return; an existing empty
    // file gives an empty list.
    if (!plat::fileExists(path))
        return std::nullopt;
    tavor::LineList list;
    tavor::loadLineFile(path, list);
    return list.lines;
}

// The first line that begins with `key` and splits into exactly 3 fields.
std::optional<QStringList> findPupilLine(const QStringList& lines, const QString& key)
{
    for (const QString& line : lines) {
        if (!line.startsWith(key))
            continue;
        const QStringList f = SplitCommaText(line);
        // A line starting with the key but holding another field count is passed over, and the
        // search goes on.
        if (f.size() == 3)
            return f;
    }
    return std::nullopt;
}

// A decimal value of at most nine digits (as DecimalValue reads it), which
// any arithmetic of a class number can take.
bool smallNumber(const QString& text)
{
    // Only the digit run after leading blanks or control characters and an optional sign is
    // measured. "+0000000012" counts 10 digits and fails although its value is small. With nine
    // digits, 999999999 plus g*100 stays below 2147483647.
    static const QRegularExpression digits(QStringLiteral("^[\\x01-\\x20]*[+-]?([0-9]*)"));
    return digits.match(text).captured(1).size() <= 9;
}

SeitoLookup findByRosterKey(const QString& key, const Today& today)
{
    SeitoLookup r;
    if (key.size() != 5 || !asciiDigits(key))
        return r;
    r.gcn = QString();
    // Grade, class and seat come from the key before any file is read, so they show even without a
    // roster: "10305" gives "1", "03", "05".
    CutRosterKey(key, r);
    // Nothing of an earlier pupil stays with the visit, also when the class
    // has no roster.
    r.name = kUnknownPupilName;
    r.tannin = QString();
    const auto lines = readLines(tavor::ClassRosterPath(today.schoolYearText, DecimalValue(key.left(1)), DecimalValue(key.mid(1, 2))));
    if (!lines)
        return r;
    // The roster's first line is taken as the homeroom teacher whether or not the pupil is found.
    r.tannin = lines->value(0);
    QString name = kUnknownPupilName;
    if (const auto pupil = findPupilLine(*lines, key)) {
        name = pupil->at(1);
        r.eid = pupil->at(2);
    }
    // gcn takes the key only once the roster exists; without one it stays the empty text set
    // above.
    r.gcn = key;
    r.name = name;
    r.result = 0;
    return r;
}

SeitoLookup findByPupilId(const QString& key, const Today& today)
{
    SeitoLookup r;
    r.name = kUnknownPupilName;
    // Every field is cleared up front, so each early return below also clears what the form
    // showed.
    r.gcn = r.grade = r.cls = r.seat = r.tannin = QString();
    if (key.size() != 8 || !asciiDigits(key))
        return r;
    // For "20190005" the year is 2019; in school year 2019, admissionYears[1] is 2019, so the
    // grade is 1. The first matching grade wins.
    const int32_t year = DecimalValue(key.left(4));
    int grade = 0;
    for (int g = 1; g <= 14 && grade == 0; ++g) {
        if (today.admissionYears[g] == year)
            grade = g;
    }
    if (grade == 0)
        return r;
    const auto lines = readLines(tavor::PupilIdListPath(today.schoolYearText, grade));
    if (!lines)
        return r;
    // result is 0 as soon as the ID list is read, also when the pupil is not in it.
    r.result = 0;
    const auto pupil = findPupilLine(*lines, key);
    if (!pupil)
        return r;
    const QString rosterKey = pupil->at(2);
    r.gcn = rosterKey;
    CutRosterKey(rosterKey, r);
    r.name = pupil->at(1);
    r.tannin = FindTannin(today.schoolYearText, *r.grade, *r.cls);
    return r;
}

} // namespace

int LoadTanninCombo(const QString& schoolYear, int gradeCount, QStringList& items)
{
    items.clear();
    for (int g = 1; g <= gradeCount; ++g) {
        const auto lines = readLines(tavor::TanninListPath(schoolYear, g));
        if (!lines)
            continue;
        for (const QString& line : *lines) {
            const QStringList f = SplitCommaText(line);
            // A class number that does not fit is a damaged line.
            if (f.size() != 3 || !smallNumber(f.at(0)))
                continue;
            items << f.at(1) + u',' + f.at(2) + u',' + QString::number(g * 100 + DecimalValue(f.at(0)));
        }
    }
    return items.isEmpty() ? -1 : 0;
}

QString FindTannin(const QString& schoolYear, const QString& grade, const QString& cls)
{
    if (!asciiDigits(grade))
        return {};
    const auto lines = readLines(tavor::TanninListPath(schoolYear, DecimalValue(grade)));
    if (!lines)
        return {};
    const QString key = QString::number(DecimalValue(cls)) + u',';
    for (const QString& line : *lines) {
        if (line.startsWith(key))
            return line.mid(key.size(), 20);
    }
    return {};
}

void CutRosterKey(const QString& rosterKey, SeitoLookup& into)
{
    into.grade = rosterKey.mid(0, 1);
    into.cls = rosterKey.mid(1, 2);
    into.seat = rosterKey.mid(3, 2);
}

SeitoLookup FindSeito(const QString& key, PupilKey kind, const Today& today)
{
    return kind == PupilKey::RosterKey ? findByRosterKey(key, today) : findByPupilId(key, today);
}

} // namespace carelog
