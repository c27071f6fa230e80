// The record list and the history rebuild, beside an in-process read of the
// same record files with as many threads as carelog reads them with (and cat
// of them as a second floor).
#include "bench.h"
#include "floors.h"
#include "settle.h"

#include "carelog/calendar.h"
#include "carelog/historyrebuild.h"
#include "carelog/kitirandialog.h"
#include "carelog/kitiranlist.h"
#include "carelog/state.h"
#include "common/datatree.h"
#include "platform/clock.h"
#include "platform/paths.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTextStream>

namespace bench {

void Bench::runList()
{
    // Read and cat are each timed once here, and serve as the floors for every row below.
    const QString folder = plat::hostPath(tavor::RecordFolder(year));
    const Timing read = timesOf([&] { ReadEachFile(folder); });
    const Timing cat = timesOf([&] { CatEachFile(folder); });
    const QString readName = QStringLiteral(
        "in-process read of the year's record files (listed, each opened, read, closed, by as many threads as carelog)");
    const QString target = QStringLiteral("≤ 3 ×");
    // Every row is set beside the same in-process read, with cat as its second floor.
    const auto addListRow = [&](const QString& op, const Timing& t) { add(op, t, readName, read, target, cat); };

    carelog::CarelogState state;
    state.today = carelog::MakeToday(plat::today());
    carelog::LoadZigenTable(state.zigen);
    const QString month = QString::number(state.today.month);

    addListRow(QStringLiteral("record list: a month, every file read"), timesOf([&] {
                   // A new cache in each round, so every file is read each time.
                   carelog::KirokuCache fresh;
                   carelog::BuildMonthList(year, month, state.zigen, fresh);
               }));
    carelog::KirokuCache kept;
    // Filled once before timing, so the timed calls find the files unchanged in `kept`.
    carelog::BuildMonthList(year, month, state.zigen, kept);
    addListRow(QStringLiteral("record list: a month, unchanged files kept"),
               timesOf([&] { carelog::BuildMonthList(year, month, state.zigen, kept); }));

    addListRow(QStringLiteral("record list dialog: first opening"), times([&] {
                   // A new dialog in each round, so every timing is a first show; it is hidden
                   // afterwards.
                   carelog::TKitiranDialog dialog(state, nullptr);
                   const double ms = timed([&] {
                       ShowAndPaint(&dialog);
                       Settle();
                   });
                   dialog.hide();
                   return ms;
               }));
    // Shown once before timing, so each round measures a show after a hide.
    carelog::TKitiranDialog dialog(state, nullptr);
    ShowAndPaint(&dialog);
    Settle();
    addListRow(QStringLiteral("record list dialog: opening again"), times([&] {
                   dialog.hide();
                   Settle();
                   return timed([&] {
                       ShowAndPaint(&dialog);
                       Settle();
                   });
               }));
    auto* months = dialog.findChild<QComboBox*>(QStringLiteral("CBmonth"));
    auto* years = dialog.findChild<QComboBox*>(QStringLiteral("CBnendo"));
    if (!months || !years) {
        QTextStream(stderr) << "no CBmonth or CBnendo in the record list dialog" << Qt::endl;
        std::exit(1);
    }
    int m = 0;
    addListRow(QStringLiteral("record list dialog: choosing a month (%1 rows)").arg(dialog.list().rows.size()),
               timesOf([&] {
                   // Cycles through indexes 0 to 11, e.g. round 13 picks index 0 again.
                   months->setCurrentIndex(m++ % 12);
                   Settle();
               }));
    addListRow(QStringLiteral("record list dialog: a key typed in the year box"), times([&] {
                   // The box is given the year's first three characters untimed; the timed key
                   // then types the fourth, completing the year. This needs a year of at least
                   // four characters.
                   years->setEditText(year.left(3));
                   Settle();
                   return timed([&] {
                       QTest::keyClick(years->lineEdit(), year.at(3).toLatin1());
                       Settle();
                   });
               }));
    dialog.hide();

    addListRow(QStringLiteral("history rebuild (履歴データ再構成)"), timesOf([&] {
                   // A fresh cache in each round, so the rebuild reads everything anew.
                   carelog::KirokuCache fresh;
                   carelog::RebuildHistory(year, fresh);
               }));
}

} // namespace bench
