#pragma once
// The school settings file as the school set-up writes and reads it: six
// key-value lines, the combos as "<key>,<selected index>,<text>".
#include "common/linefile.h"

#include <QString>
#include <QStringList>
#include <cstdint>

namespace campuscfg {

inline const QStringList kGakunenItems = {"3", "6", "9", "12"};
inline const QStringList kKumiItems = {"5", "10", "15", "20"};
inline const QStringList kGakkiItems = {QStringLiteral("３学期制"), QStringLiteral("２学期制")};
inline const QStringList kZigenItems = {QStringLiteral("６時限（4+2)"), QStringLiteral("７時限(4+3)"),
                                        QStringLiteral("７時限(5+2)"), QStringLiteral("８時限(4+4)"),
                                        QStringLiteral("３時限(2+1)"), QStringLiteral("４時限(2+2)")};

inline const QString kSavedMessage = QStringLiteral("学校情報を保存しました。");

// A combo's value: the selected item's position (-1 for none, a value typed
// by hand) and the text shown.
struct ComboValue {
    int32_t index = -1;
    QString text;
    bool operator==(const ComboValue&) const = default;
};

// The settings as the window shows them; the initial values are the window's.
struct SchoolValues {
    QString schname;                                  // Eschname
    ComboValue gakunen{0, QStringLiteral("3")};        // CBgakunen
    ComboValue kumi{1, QStringLiteral("10")};          // CBkumi
    ComboValue gakki{0, QStringLiteral("３学期制")};    // CBgakki
    ComboValue zigen{-1, QStringLiteral("６時限（4+2)")}; // CBzigen: text shown, nothing selected
    QString bikou;                                    // Ebikou
    bool operator==(const SchoolValues&) const = default;
};

// The path of the school settings file under `dataRoot`.
QString SchoolFilePath(const QString& dataRoot);

// Applies the lines of a school settings file to `values`. A combo whose
// stored index selects none of its items shows the stored text instead.
void ApplySchoolLines(const QStringList& lines, SchoolValues& values);
// Reads the file through `work`: 0 when it exists (whatever it holds), -1
// when it does not (nothing changed).
int32_t ReadSchoolFile(const QString& path, SchoolValues& values, tavor::LineList& work);

// The six lines written for `values`.
QStringList SchoolFileLines(const SchoolValues& values);
// The caption of the first value that would not read back as shown (such as
// "学校名"); empty when every value would.
QString UnstorableValue(const SchoolValues& values, tavor::Encoding encoding);
// The message that refuses a typed count of grades (1 to 14) or of classes
// (1 to 20) which is not a whole number in range; empty when both are.
QString BadCountMessage(const SchoolValues& values);
// Writes the six lines through `work` (keeping the encoding it remembers);
// throws plat::PlatformError when the file cannot be written.
void WriteSchoolFile(const QString& path, const SchoolValues& values, tavor::LineList& work);

} // namespace campuscfg
