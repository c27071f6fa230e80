/*
 * Runs each of the five abbreviation functions over a string of tick flags and compares the
 * slash-joined words it returns. Every case names its function, its flags and the expected text.
 * An empty input must give the empty text for every function.
 */
#include "carelog/abbrev.h"

#include "testsupport/printers.h"

#include <gtest/gtest.h>

using namespace carelog;

namespace {

struct AbbrevCase {
    QString (*function)(QStringView);
    const char* bits;
    const char* words;
};

} // namespace

TEST(Abbrev, WordsOfTheTickedPositions)
{
    const AbbrevCase cases[] = {
        {NaikaText, "00000000000000000000", ""},
        {NaikaText, "10000000100000000000", "頭痛/熱"},
        {NaikaText, "01000000000000000000", "/胃痛"},
        {NaikaText, "00000000000110000000", "/他/吐気"},
        {NaikaText, "11111111111110000000", "頭痛/胃痛/腹痛/歯痛/生理痛/めまい/気分悪/だるい/熱/喉痛/寒気/他/吐気"},
        {NaikaText, "00000000000001111111", ""}, // positions the table does not name
        {NaikaText, "1x1", "頭痛/腹痛"},          // only "1" ticks; short strings end early
        {GekaText, "00100000000000000", "/捻挫"},
        {GekaText, "10010000004000000", "外傷/骨折"},
        {GekaText, "00001", "/他"},
        {SonotaText, "1100000000", "相談/他"},
        {SonotaText, "0100000000", "/他"},
        {SyotiText, "110000010000000", "処置/休養/保護者"},
        {SyotiText, "001111100000000", "/戻す/帰宅/通院/救急車/病院"},
        {BasyoText, "00000000001000000", "道路"},
        {BasyoText, "01000000004000000", "/運動場"},
        {BasyoText, "00000000006000000", "/他"},
        {BasyoText, "00000000000000000", ""},
        {BasyoText, "00000000007000000", ""},
        {BasyoText, "0000000000", ""}, // too short to hold the place
    };
    for (const AbbrevCase& c : cases)
        EXPECT_EQ(c.function(QString::fromUtf8(c.bits)), QString::fromUtf8(c.words)) << c.bits;
    for (auto* f : {NaikaText, GekaText, SonotaText, SyotiText, BasyoText})
        EXPECT_EQ(f(QString()), QString());
}
