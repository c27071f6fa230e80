/*
 * Formats export lines: each field is quoted only when it must be, the fields of a line are joined
 * by commas, and the whole text, with CR LF after every line, goes through tavor::encodeAnsi.
 */
#include "exportfile.h"

#include "common/linefile.h"

namespace carelog {

QString ExportField(const QString& field)
{
    const bool quoted = field.contains(u',') || field.contains(u'"') || field.contains(u'\r') || field.contains(u'\n');
    if (!quoted)
        return field;
    QString out = field;
    // Inner quotes are doubled inside the outer pair: a"b becomes "a""b".
    return u'"' + out.replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
}

QString ExportLine(const QStringList& fields)
{
    QStringList out;
    out.reserve(fields.size());
    for (const QString& field : fields)
        out << ExportField(field);
    return out.join(u',');
}

QByteArray ExportFileBytes(const QStringList& lines, int* replaced)
{
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    return tavor::encodeAnsi(text, replaced);
}

} // namespace carelog
