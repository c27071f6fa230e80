#pragma once
// The values of a visit record file that the record list, the history
// rebuild and the print line use, read with the entry form's own reader: the
// record cut at "///", each value taken whole after its tag, the findings
// memo unescaped on its own.
#include "platform/filestamp.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>
#include <memory>
#include <optional>

namespace carelog {

// Most values are views into the record's own text, which the values keep
// (copies share it), so that reading a record copies none of them.
class KirokuValues {
public:
    QString number;                     // line 0, field 1
    bool finished = false;              // line 0, field 2 is the finished mark 1
    int pin = 0;                        // line 1: the PIN's value, 0 when not protected
    QString date;                       // line 2, field 1: YYYYMMDD
    std::optional<QString> weekday;     // line 2, field 2, when the line has one
    QStringView dayNumber;              // line 3
    QStringView pupilId;                // line 4
    QStringView rosterKey;              // line 5
    QStringView name;                   // line 6
    QStringView homeroom;               // line 7: the staff number, or all of it without a comma
    std::optional<QStringView> homeroomName; // line 7: what follows its first comma
    QStringView staff;                  // line 8
    QStringView inMinutes, outMinutes;  // lines 9, 10
    QStringView inPeriod, outPeriod;    // lines 11, 12
    QStringView injuryDay;              // line 13
    QStringView injuryMinutes;          // line 14
    QStringView temperature;            // line 15
    QStringView naika, geka, sonota, syoti; // lines 21 to 24
    QString memo;                       // line 25, line breaks as CR LF

    // The values of an unscrambled record text; none without a line of a
    // known tag.
    static std::optional<KirokuValues> read(QString recordText);

private:
    // What the views show, never changed: the record text, and the values
    // that were written %-encoded, decoded.
    QString text_;
    QStringList decoded_;
};

// The values of an unscrambled record text; what the record lacks is empty.
KirokuValues KirokuValuesOf(const QString& recordText);
// The values of a record file's bytes, each record line read once; none when
// the file holds no record line (as RecordTextOfBytes).
std::optional<KirokuValues> KirokuValuesOfBytes(const QByteArray& bytes);

// The homeroom as the list and the history show it: the staff number, ":"
// and the name; the bare text of a line without a name.
QString HomeroomText(const KirokuValues& v);

// The values of one record file as the cache keeps them, shared and never
// changed; null when the file does not exist or is no record.
using KirokuRecord = std::shared_ptr<const KirokuValues>;

// The record files of a year's folder, read once and kept while each file's
// stamp (size, times, file number) stays the same, so that listing a month again
// reads only what another terminal changed.
class KirokuCache {
public:
    // The values of a record file, or none when the file does not exist or
    // does not read as a record (empty, or no record line in it). Throws
    // plat::PlatformError when it exists but cannot be read.
    KirokuRecord read(const QString& path);

    // The values of the files `names` of a folder, in order (null for a file
    // that no longer exists or is no record), several files read at once. `progress`(done,
    // total) is asked between batches; false from it stops the reading (the
    // result is then none).
    using Values = QList<KirokuRecord>;
    std::optional<Values> readFolder(const QString& folder, const QStringList& names,
                                     const std::function<bool(int done, int total)>& progress = {});

    struct Entry {
        plat::FileStamp stamp;
        KirokuRecord values;
    };

private:
    // By folder (a host path), then by file name.
    QHash<QString, QHash<QString, Entry>> folders_;
};

} // namespace carelog
