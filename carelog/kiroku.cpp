#include "kiroku.h"

#include "record.h"
#include "visitinput.h"

#include "common/textrules.h"
#include "platform/files.h"
#include "platform/paths.h"

#include <QFileInfo>
#include <QThreadPool>

#include <algorithm>
#include <exception>
#include <latch>
#include <thread>
#include <vector>

namespace carelog {

using tavor::fieldAt;
using tavor::SplitCommaText;

namespace {

// Line breaks of a memo as the exports write them.
QString crLfBreaks(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text.replace(u'\n', QStringLiteral("\r\n"));
}

} // namespace

std::optional<KirokuValues> KirokuValues::read(QString recordText)
{
    KirokuValues k;
    k.text_ = std::move(recordText);
    // A value written %-encoded is shown from its decoded text, kept beside.
    const auto valueOf = [&k](const RecordValueView& v) -> QStringView {
        if (!v.encoded)
            return v.value;
        k.decoded_ << RecordValueText(v);
        return k.decoded_.constLast();
    };
    // The first protection line decides, as it does for the entry form's
    // openers (RecordPin).
    std::optional<int> pin;
    const int found = ForEachRecordValue(k.text_, [&](const RecordValueView& v) {
        const QStringView value = valueOf(v);
        switch (v.tag) {
        case 0: {
            const QStringList f = SplitCommaText(value.toString());
            k.number = fieldAt(f, 0);
            k.finished = fieldAt(f, 1) == u"1";
            break;
        }
        case 1:
            if (!pin)
                pin = PinOfProtectionValue(value);
            break;
        case 2: {
            const QStringList f = SplitCommaText(value.toString());
            k.date = fieldAt(f, 0);
            k.weekday = f.size() >= 2 ? std::optional<QString>(f.at(1)) : std::nullopt;
            break;
        }
        case 3: k.dayNumber = value; break;
        case 4: k.pupilId = value; break;
        case 5: k.rosterKey = value; break;
        case 6: k.name = value; break;
        case 7: {
            const qsizetype comma = value.indexOf(u',');
            k.homeroom = comma < 0 ? value : value.first(comma);
            k.homeroomName = comma < 0 ? std::nullopt : std::optional<QStringView>(value.sliced(comma + 1));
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
        case 25: k.memo = crLfBreaks(v.encoded ? value.toString() : UnescapeMemo(value.toString())); break;
        default: break;
        }
    });
    if (found == 0)
        return std::nullopt;
    k.pin = std::max(pin.value_or(-1), 0);
    return k;
}

KirokuValues KirokuValuesOf(const QString& recordText)
{
    return KirokuValues::read(recordText).value_or(KirokuValues());
}

std::optional<KirokuValues> KirokuValuesOfBytes(const QByteArray& bytes)
{
    std::optional<QString> text = UnscrambledFirstLine(bytes);
    return text ? KirokuValues::read(std::move(*text)) : std::nullopt;
}

QString HomeroomText(const KirokuValues& v)
{
    QString text = v.homeroom.toString();
    if (v.homeroomName)
        text += u':' + v.homeroomName->toString();
    return text;
}

namespace {

// One file of a folder that has to be read afresh.
struct Reading {
    QString name;
    QString path;
    plat::FileStamp stamp;
    KirokuRecord values; // null: not a record
    bool vanished = false; // removed before it could be read
    std::exception_ptr error;
};

void readRecord(Reading& r)
{
    try {
        std::optional<plat::StampedBytes> file = plat::readStamped(r.path);
        if (!file) {
            r.vanished = true;
            return;
        }
        r.stamp = file->stamp;
        if (std::optional<KirokuValues> values = KirokuValuesOfBytes(file->bytes))
            r.values = std::make_shared<const KirokuValues>(std::move(*values));
        // The size read decides: a file written over in place while it was
        // read is read again next time.
        if (file->bytes.size() != r.stamp.size)
            r.stamp.size = -1;
    } catch (...) {
        r.error = std::current_exception();
    }
}

// Reads the files, several at once when there are many: the threads of the
// application's pool help, so that no thread is started for a batch.
void readAll(std::vector<Reading>& readings)
{
    constexpr std::size_t kPerReader = 64;
    const std::size_t readers =
        std::clamp<std::size_t>(readings.size() / kPerReader, 1, std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    const auto readShare = [&readings, readers](std::size_t share) {
        for (std::size_t i = share; i < readings.size(); i += readers)
            readRecord(readings[i]);
    };
    std::latch helped(std::ptrdiff_t(readers - 1));
    for (std::size_t share = 1; share < readers; ++share) {
        QThreadPool::globalInstance()->start([&readShare, &helped, share] {
            readShare(share);
            helped.count_down();
        });
    }
    readShare(0);
    helped.wait();
}

constexpr int kBatch = 500;

} // namespace

KirokuRecord KirokuCache::read(const QString& path)
{
    const QFileInfo file(plat::hostPath(path));
    const std::optional<Values> values = readFolder(file.path(), {file.fileName()});
    return values->constFirst();
}

std::optional<KirokuCache::Values> KirokuCache::readFolder(const QString& folder, const QStringList& names,
                                                         const std::function<bool(int, int)>& progress)
{
    const QString host = plat::hostPath(folder) + u'/';
    QHash<QString, Entry>& entries = folders_[host];
    Values values;
    values.reserve(names.size());
    for (qsizetype begin = 0; begin < names.size(); begin += kBatch) {
        if (progress && !progress(int(begin), int(names.size())))
            return std::nullopt;
        const qsizetype end = std::min(names.size(), begin + kBatch);
        // A file kept from before is looked at and read again only when it
        // changed; one not seen before is read at once, with the stamp of
        // what was read.
        std::vector<Reading> readings;
        for (qsizetype i = begin; i < end; ++i) {
            const QString& name = names.at(i);
            const auto kept = entries.find(name);
            if (kept == entries.end()) {
                readings.push_back({name, host + name, {}, {}, false, {}});
                continue;
            }
            const std::optional<plat::FileStamp> now = plat::fileStamp(host + name);
            if (!now)
                entries.erase(kept);
            else if (kept->stamp != *now)
                readings.push_back({name, host + name, {}, {}, false, {}});
        }
        readAll(readings);
        for (Reading& r : readings) {
            if (r.error)
                std::rethrow_exception(r.error);
            if (r.vanished)
                entries.remove(r.name);
            else
                entries.insert(r.name, {r.stamp, std::move(r.values)});
        }
        for (qsizetype i = begin; i < end; ++i) {
            const auto kept = entries.constFind(names.at(i));
            values << (kept == entries.constEnd() ? KirokuRecord() : kept->values);
        }
    }
    return values;
}

} // namespace carelog
