/*
 * Turns a visit record's check-box strings into short display words. Each function holds its own
 * fixed word list and passes it, with the stored string, to one shared walk that keeps the words
 * whose positions hold "1". The injury's place works differently: it is one digit at a fixed
 * position, picked from its own list.
 */
#include "abbrev.h"

#include <QStringList>

namespace carelog {

namespace {

// The walk stops at the shorter of the two, so positions past the end of the list are ignored. For
// "101" and the internal list it returns "頭痛/腹痛"; for "01" it returns "/胃痛", keeping that word's
// slash.
QString tickedWords(QStringView bits, const QStringList& words)
{
    QString text;
    for (qsizetype i = 0; i < words.size() && i < bits.size(); ++i) {
        if (bits.at(i) == u'1')
            text += words.at(i);
    }
    return text;
}

constexpr qsizetype kPlacePosition = 10; // position 11, counted from 1

} // namespace

QString NaikaText(QStringView bits)
{
    static const QStringList words{
        QStringLiteral("頭痛"),   QStringLiteral("/胃痛"),   QStringLiteral("/腹痛"), QStringLiteral("/歯痛"),
        QStringLiteral("/生理痛"), QStringLiteral("/めまい"), QStringLiteral("/気分悪"), QStringLiteral("/だるい"),
        QStringLiteral("/熱"),    QStringLiteral("/喉痛"),   QStringLiteral("/寒気"), QStringLiteral("/他"),
        QStringLiteral("/吐気"),
    };
    return tickedWords(bits, words);
}

QString GekaText(QStringView bits)
{
    static const QStringList words{QStringLiteral("外傷"), QStringLiteral("/打撲"), QStringLiteral("/捻挫"),
                                   QStringLiteral("/骨折"), QStringLiteral("/他")};
    return tickedWords(bits, words);
}

QString SonotaText(QStringView bits)
{
    static const QStringList words{QStringLiteral("相談"), QStringLiteral("/他")};
    return tickedWords(bits, words);
}

QString SyotiText(QStringView bits)
{
    static const QStringList words{QStringLiteral("処置"), QStringLiteral("/休養"), QStringLiteral("/戻す"),
                                   QStringLiteral("/帰宅"), QStringLiteral("/通院"), QStringLiteral("/救急車"),
                                   QStringLiteral("/病院"), QStringLiteral("/保護者")};
    return tickedWords(bits, words);
}

QString BasyoText(QStringView bits)
{
    static const QStringList words{QStringLiteral("道路"),   QStringLiteral("/体育館"), QStringLiteral("/武道場"),
                                   QStringLiteral("/運動場"), QStringLiteral("/プール"), QStringLiteral("/他")};
    // A string of ten or fewer characters holds no place digit.
    if (bits.size() <= kPlacePosition)
        return {};
    // Any character other than "1" to "6" gives an empty result; "3" gives words.at(2), "/運動場".
    const int digit = bits.at(kPlacePosition).unicode() - u'0';
    return digit >= 1 && digit <= 6 ? words.at(digit - 1) : QString();
}

} // namespace carelog
