/*
 * Implements the suite's text rules. SplitCommaText walks a line once with a single index,
 * skipping blanks between fields and stopping at the field limit. DecimalValue parses a signed
 * decimal in unsigned 32-bit arithmetic. FromEdit replaces input-method characters by their code
 * page 932 forms, and fieldAt and TwoDigits are small helpers.
 */
#include "textrules.h"

#include <utility>

namespace tavor {

namespace {
// U+0000 is left out because the splitter has already cut the line there.
bool isBlankOrControl(QChar c) { return c.unicode() >= 1 && c.unicode() <= 0x20; }
} // namespace

QStringList SplitCommaText(const QString& line)
{
    QStringList fields;
    // Everything from the first U+0000 on is ignored, so no field can hold one.
    qsizetype end = line.indexOf(QChar(0));
    if (end < 0)
        end = line.size();
    qsizetype i = 0;
    auto skipBlanks = [&] {
        while (i < end && isBlankOrControl(line.at(i)))
            ++i;
    };
    skipBlanks();
    // Each pass consumes at least one character, since a field starts at a non-blank; with the cap
    // on fields, this bounds the work by the line's size.
    while (i < end && fields.size() < kMaxCommaFields) {
        QString field;
        if (line.at(i) == u'"') {
            ++i;
            while (i < end) {
                if (line.at(i) == u'"') {
                    // A doubled quote inside quotes gives one literal quote. A single quote closes
                    // the field, and anything after it up to a separator becomes a new field.
                    if (i + 1 < end && line.at(i + 1) == u'"') {
                        field += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += line.at(i++);
            }
        } else {
            const qsizetype start = i;
            while (i < end && line.at(i) != u',' && line.at(i).unicode() > 0x20)
                ++i;
            field = line.mid(start, i - start);
        }
        fields << field;
        skipBlanks();
        if (i < end && line.at(i) == u',') {
            // Only a comma that is the very last character adds the empty last field: "a," gives
            // "a" and "". In "a, " the blank follows the comma, so no empty field is added.
            if (i == end - 1 && fields.size() < kMaxCommaFields)
                fields << QString();
            ++i;
            skipBlanks();
        }
    }
    return fields;
}

int32_t DecimalValue(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i).unicode() >= 1 && text.at(i).unicode() <= 0x20)
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == u'+' || text.at(i) == u'-')) {
        negative = text.at(i) == u'-';
        ++i;
    }
    // Unsigned arithmetic wraps on overflow instead of being undefined, so 4294967297 wraps to 1.
    uint32_t value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < u'0' || c > u'9')
            break;
        value = value * 10u + uint32_t(c - u'0');
    }
    // The value is negated modulo 2^32, and the cast then gives its two's complement value.
    if (negative)
        value = 0u - value;
    return static_cast<int32_t>(value);
}

QString fieldAt(const QStringList& fields, qsizetype index)
{
    return index >= 0 && index < fields.size() ? fields.at(index) : QString();
}

QString FromEdit(QString text)
{
    static constexpr std::pair<char16_t, char16_t> kCp932Forms[] = {
        {0x301C, 0xFF5E}, {0x2212, 0xFF0D}, {0x2016, 0x2225}, {0x00A2, 0xFFE0}, {0x00A3, 0xFFE1},
        {0x00AC, 0xFFE2}, {0x2014, 0x2015}, {0x00A5, 0xFFE5}, {0x203E, 0xFFE3},
    };
    // Each character is compared with every pair in the table, and a match is given its stored
    // form.
    for (QChar& c : text) {
        for (const auto& [typed, stored] : kCp932Forms) {
            if (c.unicode() == typed)
                c = QChar(stored);
        }
    }
    return text;
}

QString TwoDigits(int v)
{
    // qint64 keeps v + 100 from overflowing. For 0 to 99 the sum has three digits, so 7 gives
    // "107" and then "07".
    return QString::number(qint64(v) + 100).mid(1, 2);
}

} // namespace tavor
