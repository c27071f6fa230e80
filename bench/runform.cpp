// The main window: its start-up as a whole process beside a plain window's,
// and the nurse's actions on the form.
#include "bench.h"
#include "floors.h"
#include "plainwindow.h"
#include "settle.h"

#include "carelog/mainform.h"
#include "carelog/users.h"
#include "common/launch.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMainWindow>
#include <QStringListModel>
#include <QTest>
#include <QTextStream>

namespace bench {

namespace {

template <typename T>
T* child(QWidget& form, const char* name)
{
    T* found = form.findChild<T*>(QLatin1String(name));
    if (!found) {
        QTextStream(stderr) << "no control " << name << Qt::endl;
        std::exit(1);
    }
    return found;
}

void waitForStartUp(carelog::TMainForm& form)
{
    QElapsedTimer guard;
    guard.start();
    while (!form.startedUp() && guard.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    Settle();
}

} // namespace

void Bench::runStartUp()
{
    // The main window, started up, is described; a plain window built from
    // the description must hold the same widgets.
    const QString notePath = workFolder + QStringLiteral("/plainwindow.note");
    {
        carelog::TMainForm form;
        form.show();
        waitForStartUp(form);
        SaveWindowNote(DescribeWindow(form), notePath);
        const std::unique_ptr<QMainWindow> plain = BuildPlainWindow(LoadWindowNote(notePath));
        ShowAndPaint(plain.get());
        Settle();
        const QMap<QString, int> counts = WidgetCounts(form);
        const QStringList differences = CountDifferences(counts, WidgetCounts(*plain));
        int widgets = 0;
        for (int n : counts)
            widgets += n;
        Say(QStringLiteral("main window %1 x %2: %3 widgets of %4 Qt classes; the plain window %5")
                .arg(form.width())
                .arg(form.height())
                .arg(widgets)
                .arg(counts.size())
                .arg(differences.isEmpty() ? QStringLiteral("holds the same")
                                           : QStringLiteral("differs: ") + differences.join(QStringLiteral("; "))));
    }
    ReportMessages(QStringLiteral("describing the main window"));

    // Both as whole processes, from their start to the moment they accept
    // input; one unmeasured run of each first.
    const QStringList carelogArguments{QString::number(tavor::kCarelogCode)};
    const auto startUp = [&] { return TimeProcessToReady(QStringLiteral("carelog_bench_startup"), carelogArguments); };
    const auto plainWindow = [&] { return TimeProcessToReady(QStringLiteral("carelog_bench_plainwindow"), {notePath}); };
    startUp();
    plainWindow();
    const Beside timedStartUp = repeatTimedBeside(rounds(), startUp, plainWindow);
    add(QStringLiteral("start-up to input: a whole process, the start-up repair done"), timedStartUp.op,
        QStringLiteral("a plain window with the same widgets: a whole process"), timedStartUp.floor,
        QStringLiteral("≤ 1.3 ×"));
}

void Bench::runForm()
{
    carelog::TMainForm form;
    form.show();
    waitForStartUp(form);
    QTest::keyClicks(child<QLineEdit>(form, "Eusername"), carelog::kDefaultUser);
    QTest::keyClicks(child<QLineEdit>(form, "Epassword"), carelog::kDefaultUser);
    QTest::keyClick(child<QLineEdit>(form, "Epassword"), Qt::Key_Return);
    Settle();
    ReportMessages(QStringLiteral("login"));

    auto* eid = child<QLineEdit>(form, "Eid");
    int pupil = 100;
    // Types a pupil ID; the key pressed on the whole ID (Enter) finds the
    // pupil and counts the visits, and is the timed one.
    const auto typeId = [&] {
        const QString id = PupilAt(o.size, schoolYear, pupil++ % o.size.pupils()).pupilId;
        eid->clear();
        QTest::keyClicks(eid, id);
        Settle();
    };
    const auto acceptPupil = [&] {
        typeId();
        QTest::keyClick(eid, Qt::Key_Return);
        Settle();
    };
    const auto press = [&](const char* name) {
        child<QAbstractButton>(form, name)->click();
        Settle();
    };
    const auto clickLink = [&](const char* name) {
        QTest::mouseClick(child<QLabel>(form, name), Qt::LeftButton);
        Settle();
    };
    // The history search panel's own links (the record list dialog has a
    // "LselAll" of its own).
    const auto clickSearchLink = [&](const char* name) {
        QTest::mouseClick(child<QLabel>(*child<QWidget>(form, "PrirekiKensaku"), name), Qt::LeftButton);
        Settle();
    };

    add(QStringLiteral("form: a key in Eid (pupil found, visits counted)"), times([&] {
            typeId();
            const double ms = timed([&] {
                QTest::keyClick(eid, Qt::Key_Return);
                Settle();
            });
            press("BBcan");
            return ms;
        }),
        {}, std::nullopt, QStringLiteral("< 100 ms"));

    const Timing write = [&] {
        RegistrationFloor floor = registrationFloor();
        return times([&] { return floor.once(); });
    }();
    add(QStringLiteral("form: 登録"), times([&] {
            acceptPupil();
            const double ms = timed([&] { press("BBok"); });
            taken(nextNumber);
            return ms;
        }),
        kRegistrationFloorName, write, QStringLiteral("< 100 ms"));
    // The reset that follows a registration, from an accepted pupil: its own
    // work (the next number's proposal, the fields and the mode), then the
    // same with the window's redrawing.
    add(QStringLiteral("form: the reset after a registration, its own work"), times([&] {
            acceptPupil();
            return timed([&] { form.ResetEntryForm(); });
        }),
        {}, std::nullopt, QStringLiteral("< 2 ms"));
    add(QStringLiteral("form: the reset after a registration, redrawn"), times([&] {
            acceptPupil();
            return timed([&] {
                form.ResetEntryForm();
                Settle();
            });
        }),
        {}, std::nullopt, QStringLiteral("< 100 ms"));
    add(QStringLiteral("form: 取りやめ"), times([&] {
            acceptPupil();
            return timed([&] { press("BBcan"); });
        }),
        {}, std::nullopt, QStringLiteral("< 100 ms"));
    add(QStringLiteral("form: opening the draft panel"), times([&] {
            const double ms = timed([&] {
                child<QAction>(form, "N7")->trigger();
                Settle();
            });
            child<QAction>(form, "N7")->trigger();
            Settle();
            return ms;
        }),
        {}, std::nullopt, QStringLiteral("< 100 ms"));

    // History mode.
    const Timing enter = times([&] {
        const double ms = timed([&] { clickLink("LrirekiKensaku"); });
        press("BrirekiKenCan");
        return ms;
    });
    add(QStringLiteral("form: entering history mode"), enter, {}, std::nullopt, QStringLiteral("< 100 ms"));
    const Timing leave = times([&] {
        clickLink("LrirekiKensaku");
        return timed([&] { press("BrirekiKenCan"); });
    });
    add(QStringLiteral("form: leaving history mode"), leave, {}, std::nullopt, QStringLiteral("< 100 ms"));

    clickLink("LrirekiKensaku");
    auto* hits = child<QListWidget>(form, "LBrirekiHitData");
    // The floor of a listing: the same lines in a list view with uniform
    // item sizes, in a window of the form's size.
    const auto listFloor = [&](const QStringList& lines) {
        QMainWindow window;
        auto* view = new QListView;
        view->setUniformItemSizes(true);
        auto* model = new QStringListModel(view);
        view->setModel(model);
        window.setCentralWidget(view);
        window.resize(form.size());
        ShowAndPaint(&window);
        return timesOf([&] {
            model->setStringList(QStringList());
            Settle();
            model->setStringList(lines);
            Settle();
        });
    };
    const QString listName = QStringLiteral("the same lines in a uniform list view");
    const auto hitLines = [&] {
        QStringList lines;
        for (int i = 0; i < hits->count(); ++i)
            lines << hits->item(i)->text();
        return lines;
    };

    clickSearchLink("LresetAll");
    const Timing noCriterion = timesOf([&] { press("BkensakuRireki"); });
    const QStringList allHits = hitLines();
    add(QStringLiteral("form: 検索実行 with no criterion (%1 hits)").arg(allHits.size()), noCriterion, listName,
        listFloor(allHits), QStringLiteral("< 30 ms"));
    // Every history line as the form shows it: the history brought up to
    // date, its lines put into the hit list, painted.
    const Timing all = timesOf([&] { clickSearchLink("LselAll"); });
    add(QStringLiteral("form: every history line (全ての履歴を表示, %1 lines)").arg(hits->count()), all, listName,
        listFloor(allHits), QStringLiteral("< 30 ms"));

    const QString someId = PupilAt(o.size, schoolYear, 17).pupilId;
    child<QCheckBox>(form, "CBr04")->setChecked(true);
    child<QLineEdit>(form, "ErirekiSeitoId")->setText(someId);
    const Timing byId = timesOf([&] { press("BkensakuRireki"); });
    const QStringList idHits = hitLines();
    add(QStringLiteral("form: 検索実行 by pupil ID (%1 hits)").arg(idHits.size()), byId, listName, listFloor(idHits),
        QStringLiteral("< 100 ms"));

    // Opening a hit (a record without a PIN), and back with 取りやめ.
    add(QStringLiteral("form: opening a hit"), times([&] {
            clickSearchLink("LselAll");
            QListWidgetItem* item = hits->item(hits->count() / 2);
            hits->setCurrentItem(item);
            const double ms = timed([&] {
                emit hits->itemClicked(item);
                Settle();
            });
            press("BBcan");
            return ms;
        }),
        {}, std::nullopt, QStringLiteral("< 100 ms"));
    press("BrirekiKenCan");
}

} // namespace bench
