#include "fuzzsupport.h"

#include "platform/files.h"

#include <QDir>
#include <cstdio>
#include <cstdlib>

namespace fuzz {

void setUpDrives()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // In memory where it can be: the readers under test save atomically and sync.
    static QByteArray root = QDir(QStringLiteral("/dev/shm")).exists() ? "/dev/shm/tavor-fuzz.XXXXXX"
                                                                       : "/tmp/tavor-fuzz.XXXXXX";
    if (!::mkdtemp(root.data()))
        fail("mkdtemp");
    std::atexit([] { QDir(QString::fromLocal8Bit(root)).removeRecursively(); });
    qputenv("TAVOR_DRIVES", root);
    // A file is the fuzzer's alone: a read of a cut file is not tried again.
    qputenv("TAVOR_SHARE_RETRY_MS", "0");
    QDir drives(QString::fromLocal8Bit(root));
    for (const char* folder : {"C/Tavor/ENV", "D/Tavor/Bin", "D/TavorData/ENV", "D/TavorData/SEITO/2019",
                               "D/TavorData/SENSEI", "D/TavorData/HOKENSITU/data/2019",
                               "D/TavorData/HOKENSITU/rireki", "D/TavorData/HOKENSITU/env"})
        drives.mkpath(QString::fromLatin1(folder));
    QDir::setCurrent(drives.filePath(QStringLiteral("D/Tavor/Bin")));
}

QByteArray bytesOf(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    plat::writeFileAtomic(path, bytes);
}

void fail(const char* what, const QString& detail)
{
    std::fprintf(stderr, "fuzz check failed: %s\n%s\n", what, detail.toUtf8().constData());
    std::abort();
}

} // namespace fuzz
