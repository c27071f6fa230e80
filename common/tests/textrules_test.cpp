/*
 * Tests the text rules: comma splitting and its field limit, decimal values, the two-digit form,
 * the mapping of edit text to code page 932 forms, and LaunchCodeOk and GivenLaunchCode reading
 * the first program argument.
 */
#include "common/launch.h"
#include "common/linefile.h"
#include "common/storedfield.h"
#include "common/textrules.h"
#include "platform/cmdline.h"
#include "platform/app.h"
#include "testsupport/tavortest.h"

using namespace tavor;

TEST(SplitCommaText, Table)
{
    struct Case {
        QString line;
        QStringList fields;
    };
    // A trailing comma gives an empty last field, but a comma followed by a blank does not. Blanks
    // and tabs end an unquoted field. A doubled quote inside quotes is one quote, and an unclosed
    // quote runs to the end. Text right after a closing quote starts a new field, and U+0000 ends
    // the line.
    const Case cases[] = {
        {"1,0", {"1", "0"}},
        {",", {"", ""}},
        {"a,", {"a", ""}},
        {"a, ", {"a"}},
        {"a,,b", {"a", "", "b"}},
        {",a", {"", "a"}},
        {" a , b ", {"a", "b"}},
        {"a b,c", {"a", "b", "c"}},
        {QStringLiteral("山田　太郎,c"), {QStringLiteral("山田　太郎"), "c"}},
        {"", {}},
        {"   ", {}},
        {"\"a,b\",c", {"a,b", "c"}},
        {"\"say \"\"hi\"\"\",x", {"say \"hi\"", "x"}},
        {"\"open", {"open"}},
        {"\"ab\"cd,e", {"ab", "cd", "e"}},
        {QString("a,b") + QChar(0) + ",c", {"a", "b"}},
        {"a\tb", {"a", "b"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitCommaText(c.line), c.fields) << c.line.toStdString();
}

TEST(DecimalValue, Table)
{
    struct Case {
        QString text;
        int32_t value;
    };
    // Parsing stops at the first non-digit, and full-width digits give 0. Values wrap modulo 2^32,
    // so 2147483648 becomes INT32_MIN and 4294967297 = 2^32 + 1 becomes 1.
    const Case cases[] = {
        {"0592", 592}, {"592abc", 592}, {"", 0}, {"-1", -1}, {"+7", 7}, {"  42", 42},
        {QStringLiteral("１２"), 0}, {"abc", 0}, {"-", 0}, {"2147483647", 2147483647},
        {"2147483648", -2147483647 - 1}, {"4294967297", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecimalValue(c.text), c.value) << c.text.toStdString();
}

TEST(TwoDigits, Table)
{
    // 5 + 100 = 105, and the two characters after its first are "05".
    EXPECT_EQ(TwoDigits(5), "05");
    EXPECT_EQ(TwoDigits(23), "23");
    EXPECT_EQ(TwoDigits(0), "00");
}

class LaunchCodeTest : public TavorTest {};

TEST_F(LaunchCodeTest, FirstArgumentDecides)
{
    // With no arguments there is no code, so GivenLaunchCode gives 0 and no code is accepted.
    EXPECT_FALSE(LaunchCodeOk(kCarelogCode));
    EXPECT_EQ(GivenLaunchCode(), 0);
    plat::setArguments({"abc"});
    EXPECT_EQ(GivenLaunchCode(), 0);
    // Only the first argument counts: "0379" reads as decimal 379, and the second argument is
    // passed over.
    plat::setArguments({"0379", "714"});
    EXPECT_TRUE(LaunchCodeOk(kCarelogCode));
    EXPECT_FALSE(LaunchCodeOk(kTermsetCode));
    for (int code : {379, 764, 592, 714, 836}) {
        plat::setArguments({QString::number(code)});
        EXPECT_TRUE(LaunchCodeOk(code));
    }
}

// A damaged line of a million commas gives no more fields than any file of
// the suite could use, so reading it stays within its size.
TEST(TextRules, SplitStopsAtTheFieldLimit)
{
    // n commas make n + 1 empty fields, so both a million commas and kMaxCommaFields − 1 commas
    // give exactly the limit.
    const QStringList fields = tavor::SplitCommaText(QString(1 << 20, u','));
    EXPECT_EQ(fields.size(), tavor::kMaxCommaFields);
    EXPECT_EQ(tavor::SplitCommaText(QString(tavor::kMaxCommaFields - 1, u',')).size(), tavor::kMaxCommaFields);
}

TEST(FromEdit, InputMethodCharactersBecomeWhatCodePage932Stores)
{
    // Each character an input method types is replaced by the code page form it stands for, while
    // the ASCII blank and the digits stay.
    const QString typed = QStringLiteral("8:30\u301C15:30 \u2212\u2016\u00A2\u00A3\u00AC\u2014\u00A5\u203E");
    const QString stored = QStringLiteral("8:30\uFF5E15:30 \uFF0D\u2225\uFFE0\uFFE1\uFFE2\u2015\uFFE5\uFFE3");
    EXPECT_EQ(FromEdit(typed), stored);
    EXPECT_FALSE(ReadsBackAsField(QStringLiteral("8:30\u301C15:30"), Encoding::Ansi));
    EXPECT_TRUE(ReadsBackAsField(FromEdit(QStringLiteral("8:30\u301C15:30")), Encoding::Ansi));
    EXPECT_EQ(decodeAnsi(encodeAnsi(stored)), stored); // every one of them is stored and read back
    // The full-width tilde, the backslash and the ASCII tilde are left as typed.
    EXPECT_EQ(FromEdit(QStringLiteral("山田～\\~")), QStringLiteral("山田～\\~"));
    // A character without a mapping stays unstorable.
    EXPECT_FALSE(ReadsBackAsField(FromEdit(QStringLiteral("\u00E9")), Encoding::Ansi)); // still refused
}
