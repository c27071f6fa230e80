#include "schoolfile.h"

#include "common/schoolsettings.h"
#include "common/storedfield.h"
#include "common/textrules.h"
#include "platform/dialogs.h"
#include "platform/files.h"

namespace campuscfg {

QString SchoolFilePath(const QString& dataRoot)
{
    return dataRoot + tavor::kSchoolSettingsPath;
}

namespace {

ComboValue comboOf(const QStringList& items, int32_t index, const QString& storedText)
{
    if (index >= 0 && index < items.size())
        return {index, items.at(index)};
    return {-1, storedText};
}

QString comboLine(int key, const ComboValue& value)
{
    return QString::number(key) + QLatin1Char(',') + QString::number(value.index) + QLatin1Char(',')
           + value.text;
}

} // namespace

void ApplySchoolLines(const QStringList& lines, SchoolValues& values)
{
    for (const QString& line : lines) {
        const QStringList f = tavor::SplitCommaText(line);
        if (f.size() < 2)
            continue;
        const int32_t key = tavor::DecimalValue(f.at(0));
        if (key == 1) {
            values.schname = f.at(1);
            continue;
        }
        if (key == 6) {
            values.bikou = f.at(1);
            continue;
        }
        if (key < 2 || key > 5 || f.size() < 3)
            continue;
        const int32_t index = tavor::DecimalValue(f.at(1));
        switch (key) {
        case 2: values.gakunen = comboOf(kGakunenItems, index, f.at(2)); break;
        case 3: values.kumi = comboOf(kKumiItems, index, f.at(2)); break;
        case 4: values.gakki = comboOf(kGakkiItems, index, f.at(2)); break;
        case 5: values.zigen = comboOf(kZigenItems, index, f.at(2)); break;
        }
    }
}

int32_t ReadSchoolFile(const QString& path, SchoolValues& values, tavor::LineList& work)
{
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
    for (const auto& [caption, value] : named) {
        if (!tavor::ReadsBackAsField(value, encoding))
            return caption;
    }
    return {};
}

void WriteSchoolFile(const QString& path, const SchoolValues& values, tavor::LineList& work)
{
    work.lines = SchoolFileLines(values);
    tavor::saveLineFile(path, work);
    plat::showMessage(kSavedMessage);
}

} // namespace campuscfg
