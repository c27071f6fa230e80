/*
 * Converts between the window's settings and the six-line school file. Reading parses the lines by
 * key and lets each stored combo index pick its item. Writing builds one line per key, in key
 * order. Two checks run before a save: one finds values that would not read back, the other finds
 * counts out of range. Reading and writing both go through the caller's LineList, so whatever
 * `loadLineFile` recorded about the file is kept when `saveLineFile` writes it back.
 */
#include "schoolfile.h"

#include "common/schoolsettings.h"
#include "common/storedfield.h"
#include "common/textrules.h"
#include "platform/files.h"

namespace campuscfg {

QString SchoolFilePath(const QString& dataRoot)
{
    return dataRoot + tavor::kSchoolSettingsPath;
}

namespace {

// An index inside the item list wins over the stored text: "3,3,17" gives {3, "20"}. An index
// outside it, such as 9 against the six period items, or -1, keeps the stored text with no
// selection.
ComboValue comboOf(const QStringList& items, int32_t index, const QString& storedText)
{
    if (index >= 0 && index < items.size())
        return {index, items.at(index)};
    return {-1, storedText};
}

// An absent entry leaves `shown` untouched, so a file that lacks a key keeps the window's initial
// value for that combo.
void applyCombo(const std::optional<tavor::SchoolFileCombo>& read, const QStringList& items, ComboValue& shown)
{
    if (read)
        shown = comboOf(items, read->index, read->text);
}

// For example, key 2 with {-1, "4"} gives "2,-1,4". The text is appended as it stands, which is
// why `UnstorableValue` is checked before writing.
QString comboLine(int key, const ComboValue& value)
{
    return QString::number(key) + QLatin1Char(',') + QString::number(value.index) + QLatin1Char(',')
           + value.text;
}

} // namespace

void ApplySchoolLines(const QStringList& lines, SchoolValues& values)
{
    // With DecimalValue matching, a key written as "01" still counts as key 1.
    const tavor::SchoolFileContent content = tavor::ParseSchoolFile(lines, tavor::SchoolKeyMatch::DecimalValue);
    if (content.school)
        values.schname = *content.school;
    applyCombo(content.gakunen, kGakunenItems, values.gakunen);
    applyCombo(content.kumi, kKumiItems, values.kumi);
    applyCombo(content.gakki, kGakkiItems, values.gakki);
    applyCombo(content.zigen, kZigenItems, values.zigen);
    if (content.bikou)
        values.bikou = *content.bikou;
}

int32_t ReadSchoolFile(const QString& path, SchoolValues& values, tavor::LineList& work)
{
    // Returning before the load leaves both `values` and `work` as they were.
    if (!plat::fileExists(path))
        return -1;
    tavor::loadLineFile(path, work);
    ApplySchoolLines(work.lines, values);
    return 0;
}

QStringList SchoolFileLines(const SchoolValues& values)
{
    return {QStringLiteral("1,") + values.schname, comboLine(2, values.gakunen),
            comboLine(3, values.kumi),             comboLine(4, values.gakki),
            comboLine(5, values.zigen),            QStringLiteral("6,") + values.bikou};
}

QString UnstorableValue(const SchoolValues& values, tavor::Encoding encoding)
{
    const std::pair<QString, QString> named[] = {
        {QStringLiteral("学校名"), values.schname},     {QStringLiteral("学年数"), values.gakunen.text},
        {QStringLiteral("クラス数"), values.kumi.text}, {QStringLiteral("学期構成"), values.gakki.text},
        {QStringLiteral("時限構成"), values.zigen.text}, {QStringLiteral("備考"), values.bikou},
    };
    // The values are checked in the order listed, and only the first failing caption is returned.
    for (const auto& [caption, value] : named) {
        if (!tavor::ReadsBackAsField(value, encoding))
            return caption;
    }
    return {};
}

namespace {

bool wholeNumberIn(const QString& text, int32_t low, int32_t high)
{
    // Empty text and text longer than four characters are refused before any conversion. Only
    // ASCII digits pass the loop, so "-1", "3.5" and the full-width "４" all fail.
    if (text.isEmpty() || text.size() > 4)
        return false;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    const int32_t n = tavor::DecimalValue(text);
    return n >= low && n <= high;
}

} // namespace

QString BadCountMessage(const SchoolValues& values)
{
    // Grades are checked before classes, so a single message comes back even when both counts are
    // bad.
    if (!wholeNumberIn(values.gakunen.text, 1, tavor::kMaxGrades))
        return QStringLiteral("学年数は 1 から %1 までの数字で指定して下さい。").arg(tavor::kMaxGrades);
    if (!wholeNumberIn(values.kumi.text, 1, tavor::kMaxClasses))
        return QStringLiteral("クラス数は 1 から %1 までの数字で指定して下さい。").arg(tavor::kMaxClasses);
    return {};
}

void WriteSchoolFile(const QString& path, const SchoolValues& values, tavor::LineList& work)
{
    // Only the lines are replaced; the rest of `work` is left as read and is reused by the save.
    work.lines = SchoolFileLines(values);
    tavor::saveLineFile(path, work);
}

} // namespace campuscfg
