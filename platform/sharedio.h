#pragma once
// Low-level file steps on a folder that other computers share, with the rules
// of a Windows-style share: a replace or delete refused because the file is
// open elsewhere is tried again for a few seconds; "already exists" comes as
// EEXIST or as a refusal; nothing relies on hard links, a rename that refuses
// to replace, or sub-second file times. Host paths (already mapped).
#include <QByteArray>
#include <QString>
#include <optional>

namespace plat::sharedio {

// A part of a file name that no other process on any computer uses at the
// same moment: the computer's name, the process ID and 64 random bits.
QString uniqueTag();

// write() until every byte is written; false on an error (errno set).
bool writeAll(int fd, const QByteArray& bytes);
// The whole content of an open file; nullopt on a read error.
std::optional<QByteArray> readAll(int fd);

// rename() and unlink(), tried again for a few seconds while the share
// refuses them because the file is open elsewhere. 0 or -1 with errno set.
int renameRetrying(const QByteArray& from, const QByteArray& to);
int unlinkRetrying(const QByteArray& path);

// Makes a finished rename in `folder` durable. A file system that cannot sync
// a folder (EINVAL, ENOTSUP, EROFS…) is no error.
bool syncFolder(const QString& folder);

// Creates `path` exclusively and opens it for writing. -1 with errno EEXIST
// when something is already there, whatever the share answered.
int createExclusive(const QByteArray& path);

} // namespace plat::sharedio
