#pragma once
// A home folder of its own while the object lives: $HOME points at a fresh
// temporary folder and $XDG_CONFIG_HOME is unset, so the desktop and the
// user-dirs configuration are found there; both are restored afterwards.
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class TemporaryHome {
public:
    TemporaryHome();
    ~TemporaryHome();
    TemporaryHome(const TemporaryHome&) = delete;
    TemporaryHome& operator=(const TemporaryHome&) = delete;

    QString path() const { return folder_.path(); }

private:
    QTemporaryDir folder_;
    QByteArray savedHome_;
    QByteArray savedConfig_;
};
