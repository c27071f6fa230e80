// The floor of carelog's start-up, for the benchmark: a plain Qt program
// that builds the window described in the file given as its argument (see
// plainwindow.h) in the described window's face, writes "ready" once it is
// shown and painted, and ends.
#include "plainwindow.h"
#include "settle.h"

#include <QApplication>
#include <QMainWindow>

#include <cstdio>

int main(int argc, char** argv)
{
    bench::QuietOffscreenNotes();
    QApplication app(argc, argv);
    const bench::WindowNote note = bench::LoadWindowNote(app.arguments().value(1));
    bench::UseFaceOf(note);
    const std::unique_ptr<QMainWindow> window = bench::BuildPlainWindow(note);
    bench::ShowAndPaint(window.get());
    bench::Settle();
    std::puts("ready");
    std::fflush(stdout);
    return 0;
}
