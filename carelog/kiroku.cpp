/*
 * Turns record texts into KirokuValues and keeps a per-file cache of them. KirokuValuesOf hands
 * each tagged value to takeValue and takes the PIN from the protection lines.
 * KirokuCache::readFolder stats the named files in batches of 500. It reads only those absent from
 * entries_ or changed, on up to four threads, then answers each name from the cache; read asks for
 * one file the same way.
 */
#include "kiroku.h"

#include "record.h"
#include "visitinput.h"

#include "common/textrules.h"
#include "platform/files.h"
#include "platform/paths.h"

#include <QFileInfo>

#include <algorithm>
#include <exception>
#include <thread>
#include <vector>

namespace carelog {

using tavor::fieldAt;
using tavor::SplitCommaText;

namespace {

// Line breaks of a memo as the exports write them.
QString crLfBreaks(QString text)
{
    // CR LF becomes LF and a lone CR too, then each LF becomes CR LF: "a\r\nb\rc\nd" gives
    // "a\r\nb\r\nc\r\nd".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text.replace(u'\n', QStringLiteral("\r\n"));
}

void takeValue(const RecordValue& v, KirokuValues& k)
{
    const QString& value = v.value;
    // Tags match the line numbers in KirokuValues; tags without a case are ignored, and a later
    // value of a tag overwrites an earlier one.
    switch (v.tag) {
    case 0: {
        const QStringList f = SplitCommaText(value);
        k.number = fieldAt(f, 0);
        k.finished = fieldAt(f, 1) == u"1";
        break;
    }
    case 2: {
        const QStringList f = SplitCommaText(value);
        k.date = fieldAt(f, 0);
        k.weekday = f.size() >= 2 ? std::optional<QString>(f.at(1)) : std::nullopt;
        break;
    }
    case 3: k.dayNumber = value; break;
    case 4: k.pupilId = value; break;
    case 5: k.rosterKey = value; break;
    case 6: k.name = value; break;
    case 7: {
        // Only the first comma splits: "3,a,b" gives homeroom "3" and name "a,b"; without a comma
        // the name is none.
        const qsizetype comma = value.indexOf(u',');
        k.homeroom = comma < 0 ? value : value.left(comma);
        k.homeroomName = comma < 0 ? std::nullopt : std::optional<QString>(value.mid(comma + 1));
        break;
    }
    case 8: k.staff = value; break;
    case 9: k.inMinutes = value; break;
    case 10: k.outMinutes = value; break;
    case 11: k.inPeriod = value; break;
    case 12: k.outPeriod = value; break;
    case 13: k.injuryDay = value; break;
    case 14: k.injuryMinutes = value; break;
    case 15: k.temperature = value; break;
    case 21: k.naika = value; break;
    case 22: k.geka = value; break;
    case 23: k.sonota = value; break;
    case 24: k.syoti = value; break;
    case 25: k.memo = crLfBreaks(v.encoded ? value : UnescapeMemo(value)); break;
    default: break;
    }
}

} // namespace

KirokuValues KirokuValuesOf(const QString& recordText)
{
    const QStringList lines = SplitRecordLines(recordText);
    KirokuValues k;
    for (const RecordValue& v : RecordValues(lines))
        takeValue(v, k);
    // The protection line decides as it does for the entry form's openers.
    QStringList protection;
    for (const QString& line : lines) {
        if (line.startsWith(QStringLiteral("1,")) || line.startsWith(QStringLiteral("1%,")))
            protection << line;
    }
    // A negative RecordPin result is kept as 0, the value for an unprotected record.
    k.pin = std::max(RecordPin(protection), 0);
    return k;
}

QString HomeroomText(const KirokuValues& v)
{
    return v.homeroomName ? v.homeroom + u':' + *v.homeroomName : v.homeroom;
}

namespace {

// One file of a folder that has to be read afresh.
struct Reading {
    std::size_t index; // in its batch
    QString path;
    plat::FileStamp stamp;
    std::optional<KirokuValues> values; // none: not a record
    bool vanished = false; // removed before it could be read
    std::exception_ptr error;
};

// Runs on reader threads: it touches only its own Reading and stores any exception for readFolder
// to rethrow on the calling thread.
void readRecord(Reading& r)
{
    try {
        const QByteArray bytes = plat::readFile(r.path);
        if (const std::optional<QString> text = RecordTextOfBytes(bytes))
            r.values = KirokuValuesOf(*text);
        // The size read decides: a file rewritten between the look and the
        // read is read again next time.
        if (bytes.size() != r.stamp.size)
            r.stamp.size = -1;
    } catch (...) {
        r.error = std::current_exception();
        // After a failed read the file is looked up again; if it is gone the error is dropped, and
        // if the lookup itself fails the first error stands.
        try {
            r.vanished = !plat::fileStamp(r.path);
        } catch (const plat::PlatformError&) {
        }
        if (r.vanished)
            r.error = nullptr;
    }
}

// Reads the files, several at once when there are many.
void readAll(std::vector<Reading>& readings)
{
    constexpr std::size_t kPerReader = 64;
    // One reader per 64 files, between 1 and the core count capped to 1..4: 100 files give one
    // reader and no thread, 300 files on eight cores give 4.
    const std::size_t readers =
        std::clamp<std::size_t>(readings.size() / kPerReader, 1, std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    std::vector<std::thread> threads;
    for (std::size_t t = 1; t < readers; ++t) {
        threads.emplace_back([&readings, t, readers] {
            // Reader t takes every readers-th file from t and the calling thread from 0, so each
            // Reading is written by one thread only.
            for (std::size_t i = t; i < readings.size(); i += readers)
                readRecord(readings[i]);
        });
    }
    for (std::size_t i = 0; i < readings.size(); i += readers)
        readRecord(readings[i]);
    for (std::thread& thread : threads)
        thread.join();
}

constexpr int kBatch = 500;

} // namespace

std::optional<KirokuValues> KirokuCache::read(const QString& path)
{
    const QFileInfo file(plat::hostPath(path));
    const std::optional<Values> values = readFolder(file.path(), {file.fileName()});
    return values->constFirst();
}

std::optional<KirokuCache::Values> KirokuCache::readFolder(const QString& folder, const QStringList& names,
                                                         const std::function<bool(int, int)>& progress)
{
    const QString host = plat::hostPath(folder) + u'/';
    Values values;
    values.reserve(names.size());
    for (qsizetype begin = 0; begin < names.size(); begin += kBatch) {
        // Asked before each batch: 1200 names give (0,1200), (500,1200), (1000,1200); false drops
        // the values gathered, while cached entries stay.
        if (progress && !progress(int(begin), int(names.size())))
            return std::nullopt;
        const qsizetype end = std::min(names.size(), begin + kBatch);
        // Which files are there and which changed, then the changed ones read.
        std::vector<std::optional<plat::FileStamp>> stamps;
        std::vector<Reading> readings;
        for (qsizetype i = begin; i < end; ++i) {
            const QString path = host + names.at(i);
            stamps.push_back(plat::fileStamp(path));
            const auto cached = entries_.constFind(path);
            // Only an existing file with no entry or a different stamp is read; a missing file is
            // never read and its entry is left alone.
            if (stamps.back() && (cached == entries_.constEnd() || cached->stamp != *stamps.back()))
                readings.push_back({stamps.size() - 1, path, *stamps.back(), {}, false, {}});
        }
        readAll(readings);
        for (Reading& r : readings) {
            // Errors are rethrown in batch order after all reads end; readings before the failing
            // one are already cached.
            if (r.error)
                std::rethrow_exception(r.error);
            if (r.vanished) {
                stamps[r.index].reset();
                continue;
            }
            entries_.insert(r.path, {r.stamp, std::move(r.values)});
        }
        // stamps is indexed from the batch start; a missing or vanished file gives none, any other
        // the cached values.
        for (qsizetype i = begin; i < end; ++i) {
            if (stamps[std::size_t(i - begin)])
                values << entries_.value(host + names.at(i)).values;
            else
                values << std::nullopt;
        }
    }
    return values;
}

} // namespace carelog
