#pragma once
// Files and folders, addressed by the programs' own (Windows-style) paths.
// Failures of the system (a file that cannot be opened, created or written)
// throw PlatformError; the application shows its default error message for
// it (see app.h) and goes on running.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <stdexcept>

namespace plat {

class PlatformError : public std::runtime_error {
public:
    enum class Kind { Read, Write, CreateFolder };
    PlatformError(Kind kind, const QString& path);
    Kind kind() const { return kind_; }
    const QString& path() const { return path_; }
    // The message box text that names the file.
    QString message() const;

private:
    Kind kind_;
    QString path_;
};

bool fileExists(const QString& path);
bool folderExists(const QString& path);
// Creates one folder level; an existing folder is no error. Throws when the
// folder cannot be created.
void createFolder(const QString& path);
// Ordinary files of a folder in name order; hidden files (leading dot) are
// left out. An absent folder gives an empty list.
QStringList listFiles(const QString& folder);

QByteArray readFile(const QString& path);
// Replaces the whole file: the bytes go to a hidden temporary file in the same
// folder, which is then renamed over the target, so the target is never left
// half written.
void writeFileAtomic(const QString& path, const QByteArray& bytes);
// Creates a new file holding `bytes`; false (nothing written) when the file
// already exists. Throws on any other failure.
bool createFileExclusive(const QString& path, const QByteArray& bytes);

} // namespace plat
