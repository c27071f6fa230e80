#pragma once
// Test fixture of the suite: every test runs in a fresh temporary drives
// folder with drives C and D, its current folder D:\Tavor\Bin, a fixed clock,
// no command-line arguments, and the dialog and sibling seams active. A test
// fails when a dialog or a sibling start appears that it did not expect, or
// when it leaves a shown message unread or a queued answer unused.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

class QWidget;

#include "platform/dialogs.h"
#include "testsupport/printers.h"
#include "platform/process.h"

// The suite's message, word for word, that refuses a value of `what` which
// would not read back as its field.
inline QString UnstorableText(const QString& what)
{
    return what + QStringLiteral("に保存できない文字が含まれています。\n"
                                 "半角のカンマ・スペース・制御文字、先頭の「\"」、"
                                 "Shift-JISにない文字は使用できません（全角スペースは使用できます）。");
}

class TavorTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Host path of a program path (C:\..., \TavorData\..., ...).
    static QString host(const QString& path);
    static void writeBytes(const QString& path, const QByteArray& bytes);
    static QByteArray readBytes(const QString& path);
    // Text as CP932 bytes with CR LF after every line.
    static QByteArray cp932Lines(const QStringList& lines);
    static QByteArray cp932(const QString& text);
    // The folders that must exist before any program runs (\TavorData with
    // ENV, SEITO, SENSEI and HOKENSITU\data, \rireki, \env).
    static void makeDataTree();
    // Types text into `widget` as a user does: printable ASCII key by key,
    // anything else as the input method hands it over.
    static void typeAsUser(QWidget* widget, const QString& text);
    // Whether the platform's input method takes `widget` for one that takes
    // its input (asked as the input method asks it).
    static bool takesInputMethod(QWidget* widget);
    // Sets the clock to a local date and time.
    static void setNow(int year, int month, int day, int hour = 10, int minute = 0);
    // Messages shown since the last call (consumes them).
    static QStringList takeMessages();
    // Sibling starts since the last call (consumes them).
    static std::vector<plat::SiblingStart> takeStarts();
    // Lets siblings start: `runner` is called for each start.
    static void allowSiblings(plat::SiblingSeam::Runner runner);

    std::unique_ptr<QTemporaryDir> drives;
    QString savedFolder;
};
