/*
 * Decides whether a value survives being written as one comma-separated field of a CP932 line
 * file. It scans for separators and round-trips the value through the CP932 codec, then builds the
 * stored form and the refusal message.
 */
#include "storedfield.h"

namespace tavor {

namespace {

bool isControl(QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; }

} // namespace

bool ReadsBackAsField(const QString& value)
{
    for (const QChar c : value) {
        if (c == u',' || c == u' ' || isControl(c))
            return false;
    }
    if (value.startsWith(u'"'))
        return false;
    // A character that CP932 lacks encodes as '?' and decodes back as '?', so the comparison
    // fails; a single é refuses the value.
    return decodeAnsi(encodeAnsi(value)) == value;
}

bool ReadsBackAsField(const QString& value, Encoding)
{
    return ReadsBackAsField(value);
}

QString StoredFieldText(const QString& value, FieldKind kind)
{
    if (kind != FieldKind::Name)
        return value;
    qsizetype first = 0;
    qsizetype end = value.size();
    // Only ASCII blanks are trimmed; a tab stays and then fails the control-character check.
    while (first < end && value.at(first) == u' ')
        ++first;
    while (end > first && value.at(end - 1) == u' ')
        --end;
    QString name = value.mid(first, end - first);
    name.replace(u' ', QChar(0x3000));
    return name;
}

QString UnstorableFieldMessage(const QString& what)
{
    return QStringLiteral("%1に保存できない文字が含まれています。\n"
                          "半角のカンマ・スペース・制御文字、先頭の「\"」、"
                          "Shift-JISにない文字は使用できません（全角スペースは使用できます）。")
        .arg(what);
}

StoredField StoreField(const QString& value, FieldKind kind, const QString& what)
{
    StoredField field{StoredFieldText(value, kind), QString()};
    if (!ReadsBackAsField(field.text))
        field.refusal = UnstorableFieldMessage(what);
    return field;
}

} // namespace tavor
