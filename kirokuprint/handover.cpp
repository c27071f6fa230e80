/*
 * Turns the hand-over file's bytes into a HandOver in two passes. ReadExportFile splits the
 * decoded text into CSV records. ParseHandOver then takes the first record as the title line, the
 * second as the mode line and the rest as the header and lines. SheetLabels supplies the fixed
 * names of a sheet's fields.
 */
#include "handover.h"

#include "common/linefile.h"

namespace kirokuprint {

QList<QStringList> ReadExportFile(const QByteArray& bytes)
{
    const QString text = tavor::decodeAnsi(bytes);
    QList<QStringList> records;
    QStringList fields;
    QString field;
    // While set, commas and line breaks belong to the field. A quote may open a quoted stretch
    // anywhere in a field, so a"b"c reads abc.
    bool inQuotes = false;
    bool any = false; // the record has begun
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (inQuotes) {
            // A doubled quote inside quotes stands for one quote: "a""b" gives a"b.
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
            // CR LF counts as one break, and a lone CR or LF also ends a record. A blank line
            // gives a record of one empty field.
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
    // A last record without a final line break is kept. Text that ends in a break adds no empty
    // record after it.
    if (any || !field.isEmpty()) {
        fields << field;
        records << fields;
    }
    return records;
}

std::optional<HandOver> ParseHandOver(const QByteArray& bytes)
{
    QList<QStringList> records = ReadExportFile(bytes);
    if (records.size() < 2 || records.at(1).isEmpty())
        return std::nullopt;
    const QStringList mode = records.at(1);
    if (mode.at(0) != u"0" && mode.at(0) != u"1")
        return std::nullopt;
    HandOver h;
    h.kind = mode.at(0) == u"0" ? HandOver::Kind::MonthList : HandOver::Kind::Sheets;
    h.preview = mode.value(1) == u"1";
    h.title = records.at(0).value(0);
    h.date = records.at(0).value(1);
    records.remove(0, 2);
    if (h.kind == HandOver::Kind::MonthList && !records.isEmpty())
        h.header = records.takeFirst();
    h.lines = records;
    return h;
}

const QStringList& SheetLabels()
{
    static const QStringList labels{
        QStringLiteral("データ番号"), QStringLiteral("秘密"),        QStringLiteral("利用日"),
        QStringLiteral("生徒ID"),     QStringLiteral("学年・組・席"), QStringLiteral("氏名"),
        QStringLiteral("担任"),       QStringLiteral("担任の職員番号"), QStringLiteral("保健室担当者"),
        QStringLiteral("利用時刻"),   QStringLiteral("利用時限"),    QStringLiteral("負傷の日時"),
        QStringLiteral("負傷の場所"), QStringLiteral("体温"),        QStringLiteral("内科の症状"),
        QStringLiteral("外科の症状"), QStringLiteral("相談・その他"), QStringLiteral("処置"),
        QStringLiteral("所見"),
    };
    return labels;
}

} // namespace kirokuprint
