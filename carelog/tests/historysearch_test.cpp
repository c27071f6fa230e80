/*
 * Checks the history search. SearchHistory filters scrambled lines by HistoryCriteria, and
 * AllHistory unscrambles every line. SearchPlainHistory and HistoryField split plain lines into
 * comma fields, where quotes keep a comma inside one field and half-width blanks also separate
 * fields.
 */
#include "carelog/record.h"
#include "carelog/historysearch.h"

#include <gtest/gtest.h>

using namespace carelog;

namespace {
// The fourth line's name holds a half-width blank, which separates fields as in the "a b,c" case
// below. So that line is not one of 13 fields, and no search finds it.
const QStringList kPlain{
    QStringLiteral("0001,20190606,67,4,600,3,610,3,20190005,10105,青木　蓮,1001:佐藤　一郎,hoken"),
    QStringLiteral("0002,20190611,72,2,620,2,640,3,20180001,20201,関　颯太,1004:田中　美咲,hoken"),
    QStringLiteral("0003,20200110,288,5,530,1,540,1,20190006,10106,石井　結衣,1001:佐藤　一郎,yamada"),
    QStringLiteral("0004,20190612,73,3,600,3,610,3,20190007,10107,上田 陽翔,1001:佐藤　一郎,hoken"),
};

QStringList scrambled()
{
    QStringList lines;
    for (const QString& line : kPlain)
        lines << ScrambleText(line);
    return lines;
}

QStringList numbers(const QStringList& hits)
{
    QStringList out;
    for (const QString& hit : hits)
        out << hit.left(4);
    return out;
}

// Sets one text criterion: index 0 is the pupil ID, 1 the roster key, 2 the name, 3 the homeroom
// teacher and 4 the staff, as the cases below show.
HistoryCriteria text(int index, const QString& value)
{
    HistoryCriteria c;
    c.useText[std::size_t(index)] = true;
    c.text[std::size_t(index)] = value;
    return c;
}
} // namespace

TEST(HistorySearch, CriteriaTable)
{
    HistoryCriteria none;
    HistoryCriteria tuesday;
    tuesday.useWeek = true;
    tuesday.weekIndex = 2;
    // useWeek with no weekIndex set matches no line.
    HistoryCriteria noWeekday;
    noWeekday.useWeek = true;
    // Only 0002 falls inside this range: 0001 is dated one day before the start and 0003 after the
    // end.
    HistoryCriteria range;
    range.useStart = true;
    range.startDate = "20190607";
    range.useEnd = true;
    range.endDate = "20191231";
    // Both texts must match: 0003 has the ID prefix, but its staff field does not hold hok.
    HistoryCriteria two = text(0, "2019");
    two.useText[4] = true;
    two.text[4] = "hok";

    const struct {
        const char* what;
        HistoryCriteria criteria;
        QStringList hits;
    } cases[] = {
        {"no criterion: every 13-field line", none, {"0001", "0002", "0003"}},
        {"weekday compares the weekday field", tuesday, {"0002"}},
        {"no weekday chosen", noWeekday, {}},
        {"full pupil ID", text(0, "20190005"), {"0001"}},
        {"admission-year prefix finds visits dated that year too", text(0, "2019"), {"0001", "0003"}},
        {"roster key prefix", text(1, "101"), {"0001", "0003"}},
        {"name", text(2, QStringLiteral("関")), {"0002"}},
        {"homeroom teacher", text(3, "1001:"), {"0001", "0003"}},
        {"staff", text(4, "yamada"), {"0003"}},
        {"the date field is not searched", text(0, "20200110"), {}},
        {"date range", range, {"0002"}},
        {"criteria combine", two, {"0001"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(numbers(SearchHistory(scrambled(), c.criteria)), c.hits) << c.what;
}

TEST(HistorySearch, ShowAllListsEveryLine)
{
    EXPECT_EQ(AllHistory(scrambled()), kPlain);
}

TEST(RirekiSearch, FieldsAreTheCommaSplittersEvenWithQuotesAndBlanks)
{
    const QStringList lines{
        QStringLiteral("0005,20190613,74,4,600,3,610,3,20190008,10108,\"上田,陽翔\",1001:佐藤　一郎,hoken"),
        QStringLiteral("0006, 20190614 ,75,5,600,3,610,3,20190009,10109,上田　蓮,1001:佐藤　一郎,hoken"),
        QStringLiteral("0007,20190617,78,1,600,3,610,3,20190010,10110,上田\t結衣,1001:佐藤　一郎,hoken"),
    };
    EXPECT_EQ(numbers(SearchPlainHistory(lines, text(2, QStringLiteral("上田")))), (QStringList{"0005", "0006"}));
    // The comma inside the quoted name is part of the text searched, so a search text with that
    // comma finds only 0005.
    EXPECT_EQ(numbers(SearchPlainHistory(lines, text(2, QStringLiteral("上田,陽")))), QStringList{"0005"});

    const struct {
        QString line;
        int index;
        QString field;
    } fields[] = {
        {"a,b,c", 1, "b"},          {"a, b ,c", 1, "b"},   {"\"x,y\",z", 0, "x,y"}, {"\"x,y\",z", 1, "z"},
        {"a b,c", 1, "b"},          {"a,b", 5, ""},        {"", 0, ""},             {"a,b,", 2, ""},
        {",a", 0, ""},              {"a,b,c", 20, ""},
    };
    // An index past the last field, an empty line and an empty field all give an empty text.
    // Blanks around a field are dropped, and enclosing quotes are removed.
    for (const auto& f : fields)
        EXPECT_EQ(HistoryField(f.line, f.index), f.field) << f.line.toStdString() << " " << f.index;
}
