#pragma once
// What every fuzz target shares: a temporary drives folder with the data tree
// (so that the readers of files can be given the input as a file), the input
// as bytes, and a check that stops the run with a message.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

namespace fuzz {

// Makes the temporary drives folder (drives C and D, the data tree, current
// folder D:\Tavor\Bin) once per run.
void setUpDrives();
QByteArray bytesOf(const uint8_t* data, size_t size);
// Writes `bytes` as the file `path` (a program path).
void writeFile(const QString& path, const QByteArray& bytes);
// Reports a broken round trip or rule and aborts, so the fuzzer keeps the input.
[[noreturn]] void fail(const char* what, const QString& detail = QString());

} // namespace fuzz

#define FUZZ_CHECK(condition, detail)                                                                        \
    do {                                                                                                       \
        if (!(condition))                                                                                      \
            fuzz::fail(#condition, detail);                                                                    \
    } while (false)
