#pragma once
// A failure of the system (a file that cannot be opened, created or written)
// as every reader and writer of the platform throws it; the application
// shows its message (see app.h) and goes on running.
#include <QString>
#include <QStringList>
#include <stdexcept>

namespace plat {

class PlatformError : public std::runtime_error {
public:
    // Unconfirmed: the file is in place, but the disk did not confirm its
    // folder's sync after the rename, so it may not outlast a power cut.
    // EndUnknown: bytes added at a file's end could not be written, nor the
    // file cut back: it may end with part of them.
    enum class Kind { Read, Write, CreateFolder, Unconfirmed, EndUnknown };
    // `unconfirmedBeside`: files the failed step left in place whose folder's
    // sync failed (the new file of an EndUnknown).
    PlatformError(Kind kind, const QString& path, const QStringList& unconfirmedBeside = {});
    Kind kind() const { return kind_; }
    const QString& path() const { return path_; }
    const QStringList& unconfirmedBeside() const { return unconfirmedBeside_; }
    // The message box text that names the file, in the form the user knows
    // (windowsPath).
    QString message() const;

private:
    Kind kind_;
    QString path_;
    QStringList unconfirmedBeside_;
};

} // namespace plat
