#include "exportfile.h"

#include "common/linefile.h"

namespace carelog {

QString ExportField(const QString& field)
{
    const bool quoted = field.contains(u',') || field.contains(u'"') || field.contains(u'\r') || field.contains(u'\n');
    if (!quoted)
        return field;
    QString out = field;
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

QByteArray ExportFileBytes(const QStringList& lines)
{
    return tavor::encodeLines(lines, tavor::Encoding::Ansi);
}

QList<QStringList> ReadExportFile(const QByteArray& bytes)
{
    const QString text = tavor::decodeAnsi(bytes);
    QList<QStringList> records;
    QStringList fields;
    QString field;
    bool inQuotes = false;
    bool any = false; // the record has begun
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (inQuotes) {
            if (c == u'"' && i + 1 < text.size() && text.at(i + 1) == u'"') {
                field += c;
                ++i;
            } else if (c == u'"') {
                inQuotes = false;
            } else {
                field += c;
            }
            continue;
        }
        if (c == u'"') {
            inQuotes = true;
            any = true;
        } else if (c == u',') {
            fields << field;
            field.clear();
            any = true;
        } else if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            fields << field;
            records << fields;
            fields.clear();
            field.clear();
            any = false;
        } else {
            field += c;
            any = true;
        }
    }
    if (any || !field.isEmpty()) {
        fields << field;
        records << fields;
    }
    return records;
}

} // namespace carelog
