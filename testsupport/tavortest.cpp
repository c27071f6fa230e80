/*
 * Gives each test a fresh temporary drives folder, named in TAVOR_DRIVES, with C and D and the
 * current folder D/Tavor/Bin. The dialog and sibling seams fail the test on any use it did not
 * expect, and the clock is fixed. TearDown reports leftover dialog answers and undoes the setup.
 * The helpers map program paths to host paths through plat::hostPath, write and read raw bytes,
 * encode CP932 lines and type text as keys or input-method commits.
 */
#include "tavortest.h"

#include "common/linefile.h"
#include "platform/cmdline.h"
#include "platform/app.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/paths.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QTest>

void TavorTest::SetUp()
{
    savedFolder = QDir::currentPath();
    drives = std::make_unique<QTemporaryDir>();
    // An ASSERT in SetUp ends SetUp at this point, and gtest then skips the body of the test.
    ASSERT_TRUE(drives->isValid());
    qputenv("TAVOR_DRIVES", drives->path().toLocal8Bit());
    QDir root(drives->path());
    ASSERT_TRUE(root.mkpath(QStringLiteral("C")));
    ASSERT_TRUE(root.mkpath(QStringLiteral("D/Tavor/Bin")));
    ASSERT_TRUE(QDir::setCurrent(root.filePath(QStringLiteral("D/Tavor/Bin"))));
    // A dialog with no queued answer is reported as a failure with its description.
    plat::DialogSeam::activate([](const QString& what) { ADD_FAILURE() << what.toStdString(); });
    plat::SiblingSeam::set([](const plat::SiblingStart& start) {
        ADD_FAILURE() << "unexpected start of " << start.exeName.toStdString();
        return false;
    });
    plat::setArguments({});
    plat::resetEndRequest();
    // Uses the default time of 10:00.
    setNow(2019, 6, 6);
}

void TavorTest::TearDown()
{
    // Leftovers are read before the seam is deactivated.
    const QString left = plat::DialogSeam::leftovers();
    EXPECT_TRUE(left.isEmpty()) << left.toStdString();
    plat::DialogSeam::deactivate();
    plat::SiblingSeam::clear();
    plat::ClockSeam::clear();
    plat::resetEndRequest();
    // Returns to the saved folder before the temporary folder is removed, so the process's current
    // folder never points into the removed folder.
    QDir::setCurrent(savedFolder);
    drives.reset();
}

QString TavorTest::host(const QString& path) { return plat::hostPath(path); }

void TavorTest::writeBytes(const QString& path, const QByteArray& bytes)
{
    const QString target = host(path);
    // Creates the parent folders, so a file can be written before makeDataTree is called.
    QDir().mkpath(QFileInfo(target).path());
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << target.toStdString();
    // The file is opened without the Text flag, so line ends are written unchanged; QFile closes
    // the file when it is destroyed.
    file.write(bytes);
}

QByteArray TavorTest::readBytes(const QString& path)
{
    QFile file(host(path));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return file.readAll();
}

QByteArray TavorTest::cp932(const QString& text) { return tavor::encodeAnsi(text); }

QByteArray TavorTest::cp932Lines(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += cp932(line) + "\r\n";
    return bytes;
}

void TavorTest::makeDataTree()
{
    for (const char* folder : {"TavorData", "TavorData/ENV", "TavorData/SEITO", "TavorData/SENSEI",
                               "TavorData/HOKENSITU", "TavorData/HOKENSITU/data",
                               "TavorData/HOKENSITU/rireki", "TavorData/HOKENSITU/env"})
        QDir().mkpath(host(QStringLiteral("D:\\")) + QLatin1Char('/') + QLatin1String(folder));
}

void TavorTest::setNow(int year, int month, int day, int hour, int minute)
{
    plat::ClockSeam::set(QDateTime(QDate(year, month, day), QTime(hour, minute)));
}

void TavorTest::typeAsUser(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        // Code points 32 to 127 are sent as key clicks, and anything else, such as 青, is sent as
        // an input-method commit of one character.
        if (c.unicode() >= 32 && c.unicode() < 128) {
            QTest::keyClick(widget, char(c.unicode()));
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(QString(c));
            QApplication::sendEvent(widget, &commit);
        }
    }
}

QStringList TavorTest::takeMessages() { return plat::DialogSeam::takeMessages(); }

std::vector<plat::SiblingStart> TavorTest::takeStarts() { return plat::SiblingSeam::takeStarts(); }

void TavorTest::allowSiblings(plat::SiblingSeam::Runner runner)
{
    plat::SiblingSeam::set(std::move(runner));
}

bool TavorTest::takesInputMethod(QWidget* widget)
{
    // Asks the widget the ImEnabled query that an input method asks, and reads the answer from
    // that query.
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QCoreApplication::sendEvent(widget, &query);
    return query.value(Qt::ImEnabled).toBool();
}
