/*
 * Scrambles a password one character at a time: the character's 1-based place in its alphabet is
 * shifted by its position in the text, and the result is read from the opposite table of the same
 * class. The four classes are searched in table order, and the first one that holds the character
 * is used. A character that no class holds, or a shifted place past the stored table, empties the
 * whole result.
 */
#include "passscramble.h"

#include <algorithm>
#include <array>

namespace tavor {

namespace {

struct CharClass {
    const char* plain; // the alphabet, repeated as stored
    const char* code;
    int n;             // alphabet size
    int stored;        // stored table length
    int maxDecodeAdds; // how often decoding may add n
};

const std::array<CharClass, 4>& classes()
{
    static const std::array<CharClass, 4> table{{
        {"012345678901234567890123456789", "d@fa*c$e&bd@fa*c$e&bd@fa*c$e&b", 10, 30, 3},
        {"abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz",
         "KDWMXQAHZRJVLEBTNGYPCFUOSIKDWMXQAHZRJVLEBTNGYPCFUOSI", 26, 52, 1},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZ",
         "q4hn0tg8ks2ov6ir1mj9pu3l57q4hn0tg8ks2ov6ir1mj9pu3l57", 26, 52, 1},
        {"$&@_-$&@_-$&@_-$&@_-$&@_-$&@_-", "x+zywx+zywx+zywx+zywx+zywx+zyw", 5, 30, 4},
    }};
    return table;
}

// 1-based index of `c` within the first n characters of `table`, or 0.
int indexIn(const char* table, int n, QChar c)
{
    // Only ASCII can match, so any other character makes the text unscramblable.
    if (c.unicode() > 127)
        return 0;
    for (int i = 0; i < n; ++i) {
        if (table[i] == char(c.unicode()))
            return i + 1;
    }
    return 0;
}

} // namespace

QString PassScramble(const QString& text, int mode)
{
    return PassScramble(text, mode == 0 ? ScrambleMode::Decode : ScrambleMode::Encode);
}

QString PassScramble(const QString& text, ScrambleMode mode)
{
    const bool decode = mode == ScrambleMode::Decode;
    QString result;
    result.reserve(text.size());
    for (qsizetype pos = 0; pos < text.size(); ++pos) {
        // Beyond the longest table every position fails; the cap keeps j in range.
        const int j = int(std::min<qsizetype>(pos + 1, 1000));
        const QChar c = text.at(pos);
        const CharClass* found = nullptr;
        int index = 0;
        for (const CharClass& cls : classes()) {
            index = indexIn(decode ? cls.code : cls.plain, cls.n, c);
            if (index > 0) {
                found = &cls;
                break;
            }
        }
        if (!found)
            return {};
        int k = 0;
        if (decode) {
            // Decoding undoes the shift: index 2 at position 4 (j 5) gives k -2, and one add of n
            // 10 makes it 8.
            k = index - (j - 1);
            for (int adds = 0; k < 1 && adds < found->maxDecodeAdds; ++adds)
                k += found->n;
        } else {
            // Example: '1' at position 0 has index 2 and j 1, so k is 2 and the second code
            // character is written; at position 12, k is 14, which is above n 10, so it wraps to
            // 4.
            k = index + j - 1;
            if (k > found->n)
                k -= found->n;
        }
        if (k < 1 || k > found->stored) // beyond the stored table
            return {};
        result += QLatin1Char((decode ? found->plain : found->code)[k - 1]);
    }
    return result;
}

ScrambledPassword ScrambleTypedPassword(const QString& password)
{
    if (password.isEmpty())
        return {};
    // Within 20 positions the encoder's k never passes a stored table, so after this check an
    // empty result can only mean a character outside the four alphabets.
    if (password.size() > kMaxPasswordLength)
        return {QString(), kPasswordTooLongMessage};
    const QString scrambled = PassScramble(password, ScrambleMode::Encode);
    if (scrambled.isEmpty())
        return {QString(), kBadPasswordMessage};
    return {scrambled, QString()};
}

} // namespace tavor
