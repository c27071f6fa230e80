#pragma once
// Tests that run in a child process of the test program: a terminal of
// their own, a file system that fails (the fault library preloaded), or
// another screen.
#include <QString>
#include <QStringList>

// Runs the tests `filter` (a gtest filter) of this test program in a child
// process, with the NAME=value pairs of `environment` added to this
// process's environment and, when `preload` is given, that library preloaded.
// True when the child ended well; `output` gets what it wrote.
bool RunChildTests(const QString& filter, const QStringList& environment, QString* output,
                   const QString& preload = {});

// For a test whose body runs in a child process: false in the test program
// itself, where the running test has just been run again in a child as
// RunChildTests does (a failed child fails it); true in that child, which
// then runs the body.
bool RunsInChild(const QStringList& environment, const QString& preload = {});
// The same with one child for each environment of `cases`, one after the
// other.
bool RunsInChildren(const QList<QStringList>& cases, const QString& preload = {});

// In a child process with the fault library preloaded: how many calls it
// counted of `what` ("faults", "mkdir", "open"; see faultshim.cpp); -1
// without the library.
int FaultLibraryCount(const char* what);

// For RunsInChildren: desktops whose language is not Japanese, an English
// one and a bare one that sets LC_ALL, with none of the locale variables of
// this process (which speaks Japanese) passed on.
QList<QStringList> NonJapaneseDesktops();
