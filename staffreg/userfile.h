#pragma once
// The staff file \TavorData\ENV\tvuser.txt (under the data root): one staff
// member per line, 11 fields joined by "," without quoting.
#include "common/linefile.h"

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace staffreg {

// The fields of a staff record, in file order (grid columns 1 to 11).
enum UserField {
    kUsernum,  // 職員番号
    kUsername, // 氏名
    kUseryomi, // 氏名ヨミ
    kSyozoku1, // 所属１
    kSyozoku2, // 所属２
    kAcount,   // ﾕｰｻﾞｰ名
    kPassword, // パスワード (scrambled)
    kSikaku,   // 資格
    kState,    // 状態
    kTennyuu,  // 転入
    kTensyutu, // 転出
    kUserFieldCount
};
using UserRecord = std::array<QString, kUserFieldCount>;

// The register holds at most this many records (grid rows 1 to 999).
constexpr int kMaxUserRows = 999;

// What the register works on: the records in grid order (row r is
// rows[r - 1]) and the lines of the file that it cannot show (lines that do
// not split into 11 fields, records after the 999th), which every save
// writes back after the records as they were read. A register whose file
// exists but could not be read is unread: no save replaces that file.
struct StaffRegister {
    std::vector<UserRecord> rows;
    QStringList keptLines;
    tavor::Encoding encoding = tavor::Encoding::None;
    bool unread = false;
};

// The staff file under `dataRoot`.
QString UserFilePath(const QString& dataRoot);

// The line of a record: its fields joined by ",".
QString UserLine(const UserRecord& record);

// Splits the lines of a staff file into records and kept lines; empty lines
// are dropped.
void ApplyUserLines(const QStringList& lines, StaffRegister& reg);

// Fills `reg` from the file: 0, or -1 when the file is missing (`reg`
// unchanged). Throws plat::PlatformError when it cannot be read; `reg` is
// then unread.
int LoadUserFile(const QString& path, StaffRegister& reg);

// SaveUserFile's result for an unread register: the file is not touched.
constexpr int kUserFileUnread = -2;
// Writes the records, then the kept lines, as the whole file, in the encoding
// of the last load: 0 when written, -1 when the file does not exist
// afterwards, 9 when the register holds no record, kUserFileUnread when the
// register is unread (the file is not touched in either case). Throws
// plat::PlatformError when it cannot be written.
int SaveUserFile(const QString& path, const StaffRegister& reg);

// The school name of the school settings file under `dataRoot`: 0, or -1
// when the file is missing; `name` is changed only when the file names the
// school.
int ReadSchoolName(const QString& dataRoot, QString& name);

} // namespace staffreg
