#include "storedfield.h"

#include "textrules.h"

namespace tavor {

bool ReadsBackAsField(const QString& value, Encoding encoding)
{
    const QStringList fields = SplitCommaText(QStringLiteral("k,") + value);
    if (fields.size() != 2 || fields.at(1) != value)
        return false;
    if (encoding == Encoding::None || encoding == Encoding::Ansi)
        return decodeAnsi(encodeAnsi(value)) == value;
    return true;
}

QString UnstorableFieldMessage(const QString& what)
{
    return QStringLiteral("%1に保存できない文字が含まれています。\n"
                          "半角のカンマ・スペース・制御文字、先頭の「\"」、"
                          "Shift-JISにない文字は使用できません（全角スペースは使用できます）。")
        .arg(what);
}

} // namespace tavor
