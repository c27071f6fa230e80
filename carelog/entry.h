#pragma once
// The values of the entry form: the visit being entered, as the form's
// controls show it. The form reads them into this record and shows them from
// it; the record, history and draft formats are built from it and read back
// into it.
#include <QString>
#include <array>
#include <cstdint>

namespace carelog {

inline const QString kNoFindings = QStringLiteral("特記事項なし");
// The visit count shown while no pupil is taken.
inline const QString kNoVisitsCount = QStringLiteral("0");

// The two visit times: time in (Einroom) and time out (Eoutroom).
enum class VisitTime { In, Out };

struct VisitEntry {
    QString eid;              // Eid: the typed RosterKey or PupilId
    QString memoId;           // LmemoID: the pupil ID of the record
    QString memoDate;         // LmemoDATE: visit date YYYYMMDD
    int32_t memoDay = 0;      //   its value: the DayNumber
    int32_t memoWeek = 0;     // LmemoWEEK's value: weekday index 0..6
    QString grade, cls, seat; // Lgr, Lcl, Lcn
    QString name;             // Lname
    QString gcn;              // Lgcn: the RosterKey
    QString tannin;           // CBtannin's text
    QString tantousya;        // Ltantousya: staff on duty
    QString inTime;           // Einroom: HH:MM
    int32_t inMinutes = 0;    //   its value
    QString inPeriod;         // Lingen: period name
    int32_t inPeriodIndex = 0;
    QString outTime;          // Eoutroom
    int32_t outMinutes = 0;
    QString outPeriod;        // Loutgen
    int32_t outPeriodIndex = 0;
    QString taion;            // Etaion
    std::array<bool, 13> naika{}; // CB01..CB13
    std::array<bool, 5> geka{};   // CBg01..CBg05
    int place = 0;                // 0 none, 1..6: RB01..RB06
    std::array<bool, 2> sonota{}; // CBh01, CBh02
    std::array<bool, 8> syoti{};  // CBs01..CBs08
    QString zikoDay;          // EzikoDay: YYYY/MM/DD
    QString zikoZikoku;       // EzikoZikoku: HH:MM
    QString memo;             // Msyoken, lines separated by "\n"
    bool secu = false;        // CBsecu
    QString secuPin;          // MEsecu
    QString page;             // Lpage: record number, four digits
    QString rirekiCount;      // Lrirekicount
    QString rirekiDate;       // LrirekiDate: the visit date as shown in the header
};

} // namespace carelog
