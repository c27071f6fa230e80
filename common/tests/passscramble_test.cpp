/*
 * Tests PassScramble, which turns text into a code when the mode is nonzero and back into text
 * when it is zero. It checks known pairs, the characters each direction refuses, round trips over
 * the whole alphabet, and how texts longer than the tables reach end up as empty results rather
 * than crashes.
 */
#include "common/passscramble.h"

#include <gtest/gtest.h>

using tavor::PassScramble;
using tavor::ScrambleMode;

TEST(PassScramble, KnownValues)
{
    EXPECT_EQ(PassScramble("sickbaymgr", 1), "YRXEQQXPBK");
    EXPECT_EQ(PassScramble("YRXEQQXPBK", 0), "sickbaymgr");
    EXPECT_EQ(PassScramble("abc", 1), "KWX");   // indexes 1, 3, 5
    EXPECT_EQ(PassScramble("09", 1), "dd");     // 9 at position 2 wraps to index 1
    EXPECT_EQ(PassScramble("00", 1), "d@");
    EXPECT_EQ(PassScramble("A", 1), "q");
    EXPECT_EQ(PassScramble("a", 1), "K");
    EXPECT_EQ(PassScramble("$", 1), "x");
    // Any nonzero mode encodes as 1 does, negative modes included.
    EXPECT_EQ(PassScramble("abc", 2), PassScramble("abc", 1));
    EXPECT_EQ(PassScramble("abc", -1), PassScramble("abc", 1));
}

TEST(PassScramble, EmptyAndRefusedCharacters)
{
    EXPECT_EQ(PassScramble("", 0), "");
    EXPECT_EQ(PassScramble("", 1), "");
    // Blanks, commas, non-ASCII characters and signs outside the round-trip alphabet make encoding
    // give an empty text, not a partial code.
    for (const QString& bad : {QString("a b"), QString("a,b"), QStringLiteral("aあ"), QString("*"),
                               QString("+")})
        EXPECT_EQ(PassScramble(bad, 1), "") << bad.toStdString();
    // Decoding gives an empty text for the characters it refuses, here '_', '-' and a blank.
    for (const QString& bad : {QString("_"), QString("-"), QString("K K")})
        EXPECT_EQ(PassScramble(bad, 0), "") << bad.toStdString();
}

TEST(PassScramble, RoundTripsWithinReach)
{
    const QString alphabet = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ$&@_-";
    // Stepping by 7 through the 67-character alphabet mixes digits, letters and signs along each
    // text; for example, start 0 and length 3 give "07e".
    for (int len = 1; len <= 21; ++len) {
        for (int start = 0; start < alphabet.size(); start += 3) {
            QString text;
            for (int i = 0; i < len; ++i)
                text += alphabet.at((start + i * 7) % alphabet.size());
            const QString code = PassScramble(text, 1);
            ASSERT_EQ(code.size(), text.size()) << text.toStdString();
            // With no comma, blank or double quote in it, a code stays one unquoted field when
            // SplitCommaText splits the line.
            EXPECT_FALSE(code.contains(',') || code.contains(' ') || code.contains('"'));
            EXPECT_EQ(PassScramble(code, 0), text) << text.toStdString();
        }
    }
}

TEST(PassScramble, BeyondTheTablesGivesEmptyNotACrash)
{
    // Past the tables, encoding may still give a full-length code that then decodes to empty text,
    // or it may give empty text at once.
    const QString zerosDash = QString(21, '0') + "-";
    const QString code = PassScramble(zerosDash, 1);
    EXPECT_EQ(code.size(), 22);
    EXPECT_EQ(PassScramble(code, 0), "");
    const QString z28 = QString(27, 'a') + "z";
    EXPECT_EQ(PassScramble(z28, 1).size(), 28);
    EXPECT_EQ(PassScramble(PassScramble(z28, 1), 0), "");
    EXPECT_EQ(PassScramble(QString(31, '0') + "9", 1), "");
    EXPECT_EQ(PassScramble(QString(200, 'a'), 1), "");
    // Letters encode as far as their tables reach: "a" up to position 78.
    for (int len : {61, 70, 78}) {
        const QString code = PassScramble(QString(len, 'a'), ScrambleMode::Encode);
        EXPECT_EQ(code.size(), len);
        // The last code character of a run of 'a' cycles with period 26 by position: length 61
        // takes index 60 % 26 = 8.
        EXPECT_EQ(code.back(), QChar(u"KDWMXQAHZRJVLEBTNGYPCFUOSI"[(len - 1) % 26]));
    }
    // One character past the reach empties the whole result, rather than giving a code cut short
    // at 78.
    EXPECT_EQ(PassScramble(QString(79, 'a'), ScrambleMode::Encode), "");
    EXPECT_EQ(PassScramble(QString(200, 'K'), 0), "");
}
