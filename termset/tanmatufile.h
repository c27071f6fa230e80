#pragma once
// The terminal set-up's files: the local terminal file on C: and the terminal
// registry tanmatuList.txt on the data drive.
#include "common/datatree.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace termset {


inline const QString kNoDriveNameText = QStringLiteral("ドライブ名を使用しない");
inline const QString kNoDriveNameTicked = QStringLiteral("ドライブ名は使用しない");
inline const QString kPickDriveText = QStringLiteral("ドライブ名を指定して下さい。");
inline const QString kDesignDriveText = QStringLiteral("データドライブ名を指定して下さい。");
inline const QString kDefaultsCreatedMessage =
    QStringLiteral("初期設定値で起動しました。設定を確認して不正な設定は修正して再登録して下さい");
inline const QString kTerminalZeroMessage = QStringLiteral(
    "端末 0（初期設定）で起動しました。\n正しい端末番号を指定して＜端末番号更新・登録＞をクリックして下さい。");
inline const QString kUpdatedMessage = QStringLiteral("端末情報を更新しました。");
inline const QString kNotUpdatedMessage = QStringLiteral("更新できませんでした！");

// The settings of the running terminal set-up, as its window shows them.
struct TermsetState {
    QString dataRoot;                        // before \TavorData\ of the registry
    QString driveLetter;                     // written into line 1 when the box is cleared
    bool noDriveName = false;                // the box "ドライブ名を使用しない"
    QString driveLabel = kDesignDriveText;   // Ldatadrive
    QString tanmatuNum = QStringLiteral("0"); // EtanmatuNUM, exactly as shown or typed
    bool createdDefaults = false;            // start-up had to create the terminal file
    std::optional<QString> badDrive;         // a drive field read that is no drive letter
};

// "x: ドライブに配置" for drive letter x.
QString DrivePlacedText(const QString& letter);

// Creates C:\Tavor\ENV, then reads the terminal file into `state`, or creates
// it with "1,0" and "2,0" and sets `state.createdDefaults` (the window then
// tells the user). Returns 0; throws plat::PlatformError when a folder or the
// file cannot be made.
int32_t ReadTanmatuFile(TermsetState& state);

// The smallest terminal number 0..999 that no registry line of exactly two
// fields takes (0 when all are taken).
int32_t FreeTanmatuNum(const QStringList& registryLines);
// The same from the registry of `dataRoot`: -1 when it does not exist, -2 when
// it holds no line.
int32_t GetFreeTanmatuNum(const QString& dataRoot);

// The registry with `entry` in place of the first line whose field 0 is
// `tanmatuNum`, or appended when there is none.
QStringList WithRegistryEntry(QStringList lines, const QString& tanmatuNum, const QString& entry);
// The registry line of a terminal: "<number>,<computer name>", or
// "<number>,----" when the computer's name is unknown (empty).
QString RegistryEntry(const QString& tanmatuNum, const QString& computerName);
// Writes this computer's line into the registry of `dataRoot`, creating its
// folders. Returns 0.
int32_t RegistTanmatuList(const QString& dataRoot, const QString& tanmatuNum);

// The two lines of the terminal file.
QStringList TanmatuFileLines(bool noDriveName, const QString& driveLetter, const QString& tanmatuNum);
// Writes them: 0, or -1 when the file does not exist afterwards.
int32_t WriteTanmatuFile(bool noDriveName, const QString& driveLetter, const QString& tanmatuNum);

} // namespace termset
