#pragma once
// The password scrambler shared by the staff register and the health room.
#include <QString>

namespace tavor {

enum class ScrambleMode { Decode, Encode };

// The result has the text's length, or is empty when the text holds a
// character the direction cannot handle, or when a position lies beyond the
// end of the stored tables.
QString PassScramble(const QString& text, ScrambleMode mode);
// The stored form's own interface: mode 0 decodes, any other mode encodes.
QString PassScramble(const QString& text, int mode);

// A password typed by a user: at most 20 characters, each one the scrambler
// can take, so that no account is ever stored with an empty scrambled form
// for a typed password.
constexpr int kMaxPasswordLength = 20;
inline const QString kPasswordTooLongMessage = QStringLiteral("パスワードは半角２０文字以下です！");
inline const QString kBadPasswordMessage = QStringLiteral("使用できない文字が含まれています！");

// The stored form of a typed password, or the message that refuses it. An
// empty password gives an empty stored form and no refusal.
struct ScrambledPassword {
    QString scrambled;
    QString refusal; // empty when accepted
};
ScrambledPassword ScrambleTypedPassword(const QString& password);

} // namespace tavor
