/*
 * Tests of the register rules on in-memory rows, with no window. Each test builds UserRecord rows
 * with typed() and rowsOf(), then calls one rule and compares its result. The rules covered are
 * number lookup, the next proposed number, the free row, password scrambling, whole-record and
 * single-cell input checks, and writing and deleting rows. Table-driven tests loop over a Case
 * array and stream the case's label or numbers into each expectation, so a failing entry is named.
 */
#include "staffreg/staffrules.h"

#include "common/passscramble.h"
#include "testsupport/tavortest.h"

using namespace staffreg;

namespace {

// Fields go in record order, with both affiliations at their 0 entry and the account "user", so a
// test changes one field and leaves the others as they pass the checks.
UserRecord typed(const QString& usernum, const QString& name, const QString& password = {})
{
    return {usernum, name, QStringLiteral("ヨミ"), QStringLiteral("0:無所属"), QStringLiteral("0:無所属"),
            QStringLiteral("user"), password, QStringLiteral("0:一般"), QStringLiteral("0:有効"), QString(), QString()};
}

// Each number n becomes a record named 名n; for example, {"1001"} gives one record with the name
// 名1001.
std::vector<UserRecord> rowsOf(const QStringList& numbers)
{
    std::vector<UserRecord> rows;
    for (const QString& number : numbers)
        rows.push_back(typed(number, QStringLiteral("名") + number));
    return rows;
}

} // namespace

TEST(StaffRules, StaffNumbersAreComparedAsText)
{
    const auto rows = rowsOf({"1001", "1002"});
    EXPECT_EQ(UserNumExists(rows, "1002"), 1);
    // A leading zero gives different text, so 01002 is not found even though it equals 1002 as a
    // number.
    EXPECT_EQ(UserNumExists(rows, "01002"), 0);
    EXPECT_EQ(UserNumExists(rows, "1003"), 0);
}

TEST(StaffRules, ProposedStaffNumber)
{
    struct Case {
        QStringList numbers;
        int expected;
    };
    // The proposal is one past the largest number, and never below 1001. {1001, 1007, 1003} gives
    // 1008, and {0001, 0500} still gives 1001. abc is passed over, while 2000x counts as 2000,
    // which gives 2001.
    const Case cases[] = {
        {{}, 1001},
        {{"0001", "0500"}, 1001},
        {{"1001", "1007", "1003"}, 1008},
        {{"1001", "abc", "2000x"}, 2001},
        {{"1001", "", "1500"}, 1002}, // the visit stops at an empty staff number
        {{"1001", "2147483646"}, 2147483647},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NextStaffNumber(rowsOf(c.numbers)), c.expected) << c.numbers.join(' ').toStdString();
    // Nothing beyond the largest decimal value is proposed.
    EXPECT_EQ(NextStaffNumber(rowsOf({"1001", "2147483647"})), std::nullopt);
}

TEST(StaffRules, FirstFreeRowUntilTheRegisterIsFull)
{
    std::vector<UserRecord> rows;
    EXPECT_EQ(FirstFreeRow(rows), 1);
    rows = rowsOf({"1", "2", "3", "4", "5"});
    // The result is the 1-based row after the last record: five records give 6.
    EXPECT_EQ(FirstFreeRow(rows), 6);
    // resize pads the register with default records up to the limit, after which 0 means no free
    // row.
    rows.resize(kMaxUserRows);
    EXPECT_EQ(FirstFreeRow(rows), 0);
}

TEST(StaffRules, PasswordsAreScrambledWithinTheirLimits)
{
    // Empty input gives an empty scrambled value and no refusal.
    EXPECT_EQ(tavor::ScrambleTypedPassword("").scrambled, "");
    EXPECT_EQ(tavor::ScrambleTypedPassword("").refusal, "");
    const QString twenty = QStringLiteral("abcdefghij0123456789");
    // Twenty characters is the longest accepted password; one more character is refused.
    EXPECT_EQ(tavor::ScrambleTypedPassword(twenty).scrambled, "KWXAZJLBNYdf*$&df*$&");
    EXPECT_EQ(tavor::ScrambleTypedPassword(twenty + "a").refusal, tavor::kPasswordTooLongMessage);
    // A blank, or characters outside ASCII, gets the bad-password refusal rather than the length
    // one.
    EXPECT_EQ(tavor::ScrambleTypedPassword("pass word").refusal, tavor::kBadPasswordMessage);
    EXPECT_EQ(tavor::ScrambleTypedPassword(QStringLiteral("ぱす")).refusal, tavor::kBadPasswordMessage);
}

TEST(StaffRules, TypedRecordChecksInOrder)
{
    StaffRegister reg;
    // With two records, row 3 is the free row. An Add must target exactly that row, while an Edit
    // may target rows 1 to 3 but not row 4.
    reg.rows = rowsOf({"1001", "1002"});
    struct Case {
        const char* what;
        UserRecord record;
        int row;
        WriteKind kind;
        QString refusal;
        QString scrambled{}; // the stored password of a record that is taken
    };
    // Each variant changes one field of an otherwise accepted record, to reach one storable-text
    // rule.
    UserRecord commaInCombo = typed("1003", "a");
    commaInCombo[kSyozoku2] = QStringLiteral("1:総務,教務");
    UserRecord quoteFirst = typed("1003", "a");
    quoteFirst[kTensyutu] = QStringLiteral("\"2020");
    UserRecord blankInAccount = typed("1003", "a");
    blankInAccount[kAcount] = QStringLiteral("sa to");
    UserRecord emojiInReading = typed("1003", "a");
    emojiInReading[kUseryomi] = QStringLiteral("サトウ😀");
    const Case cases[] = {
        {"no row", typed("1003", "a"), 0, WriteKind::Add, kNoRowMessage},
        {"add over a record", typed("1003", "a"), 2, WriteKind::Add, kNoRowMessage},
        {"add past the free row", typed("1003", "a"), 4, WriteKind::Add, kNoRowMessage},
        {"edit past the free row", typed("1003", "a"), 4, WriteKind::Edit, kNoRowMessage},
        {"empty number", typed("", "a"), 3, WriteKind::Add, kEmptyInputMessage},
        {"empty name", typed("1003", ""), 3, WriteKind::Add, kEmptyInputMessage},
        {"name of blanks only", typed("1003", "  "), 3, WriteKind::Add, kEmptyInputMessage},
        {"duplicate", typed("1002", "a"), 3, WriteKind::Add, kDuplicateMessage},
        {"edit keeps another's number", typed("1002", "a"), 1, WriteKind::Edit, ""},
        {"long password", typed("1003", "a", QString(21, 'a')), 3, WriteKind::Add, tavor::kPasswordTooLongMessage},
        {"unscramblable password", typed("1003", "a", "a+b"), 3, WriteKind::Edit, tavor::kBadPasswordMessage},
        {"control character", typed("1003", QStringLiteral("佐藤\t一郎")), 3, WriteKind::Add,
         UnstorableText(QStringLiteral("3行目の氏名"))},
        {"beyond the code page", typed("1003", QStringLiteral("𠮷田")), 1, WriteKind::Edit,
         UnstorableText(QStringLiteral("1行目の氏名"))},
        {"emoji", emojiInReading, 3, WriteKind::Add, UnstorableText(QStringLiteral("3行目の氏名ヨミ"))},
        {"blank in a field that is no name", blankInAccount, 3, WriteKind::Add,
         UnstorableText(QStringLiteral("3行目のﾕｰｻﾞｰ名"))},
        {"comma in a combo", commaInCombo, 3, WriteKind::Add, UnstorableText(QStringLiteral("3行目の所属２"))},
        {"leading quote", quoteFirst, 3, WriteKind::Add, UnstorableText(QStringLiteral("3行目の転出"))},
        {"full-width blank", typed("1003", QStringLiteral("佐藤　一郎"), "abc"), 3, WriteKind::Add, "", "KWX"},
    };
    for (const Case& c : cases) {
        const CheckedUser checked = CheckUserInput(c.record, c.row, c.kind, reg);
        EXPECT_EQ(checked.refusal, c.refusal) << c.what;
        if (c.refusal.isEmpty()) {
            // For accepted input the stored password is the scrambled form, empty when none was
            // typed.
            EXPECT_EQ(checked.record[kPassword], c.scrambled) << c.what;
        }
    }
}

TEST(StaffRules, BlanksInTheNameAndItsReadingAreFullWidth)
{
    StaffRegister reg;
    UserRecord record = typed("1001", QStringLiteral(" 佐藤 一郎 "));
    record[kUseryomi] = QStringLiteral("サトウ イチロウ");
    // Half-width blanks at both ends are dropped and the inner one becomes full-width, in both the
    // name and its reading.
    const CheckedUser checked = CheckUserInput(record, 1, WriteKind::Add, reg);
    EXPECT_EQ(checked.refusal, "");
    EXPECT_EQ(checked.record[kUsername], QStringLiteral("佐藤　一郎"));
    EXPECT_EQ(checked.record[kUseryomi], QStringLiteral("サトウ　イチロウ"));
    // UserLine joins the eleven fields with commas, so the two empty trailing fields end the line
    // with two commas.
    EXPECT_EQ(UserLine(checked.record), QStringLiteral("1001,佐藤　一郎,サトウ　イチロウ,0:無所属,0:無所属,user,,0:一般,0:有効,,"));
}

TEST(StaffRules, CellsEditedInPlaceFollowTheRulesOfAnAdd)
{
    StaffRegister reg;
    reg.rows = rowsOf({"1001", "1002"});
    reg.rows[0][kPassword] = QStringLiteral("YDFGcc$&"); // sato1001
    struct Case {
        const char* what;
        int row;
        int field;
        QString typed;
        QString refusal;
        QString stored; // the field afterwards
    };
    // The stored column matters only for accepted cases; refused cases leave it empty and it is
    // not compared.
    const Case cases[] = {
        {"empty number", 1, kUsernum, "", kEmptyInputMessage, ""},
        {"another record's number", 1, kUsernum, "1002", kDuplicateMessage, ""},
        {"a new number", 1, kUsernum, "1003", "", "1003"},
        {"empty name", 2, kUsername, "", kEmptyInputMessage, ""},
        {"name with a blank", 2, kUsername, QStringLiteral("鈴木 花子"), "", QStringLiteral("鈴木　花子")},
        {"name beyond the code page", 2, kUsername, QStringLiteral("𠮷田"), UnstorableText(QStringLiteral("2行目の氏名")), ""},
        {"password typed as such", 1, kPassword, "newpass", "", "EQSYXOS"},
        {"password that cannot be scrambled", 1, kPassword, "new pass", tavor::kBadPasswordMessage, ""},
        {"password too long", 1, kPassword, QString(21, 'a'), tavor::kPasswordTooLongMessage, ""},
        {"empty password", 1, kPassword, "", "", ""},
        {"comma in a combo", 1, kSikaku, "1,2", UnstorableText(QStringLiteral("1行目の資格")), ""},
    };
    for (const Case& c : cases) {
        const CheckedUser checked = CheckCellEdit(reg, c.row, c.field, c.typed);
        EXPECT_EQ(checked.refusal, c.refusal) << c.what;
        if (c.refusal.isEmpty()) {
            // The expected record is the original row with only the edited field replaced, so an
            // accepted edit changes nothing else. A typed password is stored scrambled, and an
            // empty one stays empty.
            UserRecord expected = reg.rows[std::size_t(c.row - 1)];
            expected[c.field] = c.stored;
            EXPECT_EQ(checked.record, expected) << c.what;
        }
    }

    // Two records with one number, as "編集" may leave them: only the number
    // cell itself is tested for a duplicate.
    StaffRegister shared;
    shared.rows = rowsOf({"1001", "1001"});
    EXPECT_EQ(CheckCellEdit(shared, 2, kUsername, QStringLiteral("鈴木")).refusal, "");
    EXPECT_EQ(CheckCellEdit(shared, 2, kSikaku, QStringLiteral("2:管理者")).refusal, "");
    // Row 1 keeps its own value 1001 and is still refused, because row 2 holds the same number.
    EXPECT_EQ(CheckCellEdit(shared, 1, kUsernum, "1001").refusal, QStringLiteral("職員番号が重複しています。"));
}

TEST(StaffRules, WriteAndDeleteRows)
{
    auto rows = rowsOf({"1", "2", "3", "4", "5"});
    // With five rows, row 6 is the only position past the end that can be written, so row 7 is
    // refused.
    EXPECT_FALSE(WriteRecord(rows, 7, typed("7", "x")));
    EXPECT_TRUE(WriteRecord(rows, 6, typed("6", "x")));
    // Row 2 is overwritten in place, and the count stays at six.
    EXPECT_TRUE(WriteRecord(rows, 2, typed("2b", "x")));
    // Deleting row 3 removes record 3 and moves the later rows up. Row 9 is past the end, and
    // deleting it leaves the rows unchanged.
    DeleteRecord(rows, 3);
    DeleteRecord(rows, 9);
    QStringList numbers;
    for (const UserRecord& r : rows)
        numbers.append(r[kUsernum]);
    EXPECT_EQ(numbers, QStringList({"1", "2b", "4", "5", "6"}));
}
