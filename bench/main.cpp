// carelog on a school year: each operation timed beside its floor (the least
// the same work can cost) in the same run. Usage:
//   carelog_bench [--size full|small] [--repeat N] [--keep]
#include "schoolyear.h"
#include "timing.h"

#include "carelog/calendar.h"
#include "carelog/visittab.h"
#include "carelog/kitirandialog.h"
#include "carelog/kitiranlist.h"
#include "carelog/historyrebuild.h"
#include "carelog/mainform.h"
#include "carelog/record.h"
#include "carelog/registration.h"
#include "carelog/history.h"
#include "carelog/historylist.h"
#include "carelog/historysearch.h"
#include "carelog/users.h"
#include "carelog/visitstore.h"
#include "common/datatree.h"
#include "common/launch.h"
#include "common/linklabel.h"
#include "platform/app.h"
#include "platform/clock.h"
#include "platform/cmdline.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/paths.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QComboBox>
#include <QProcess>
#include <QStatusBar>
#include <QStringListModel>
#include <QTabWidget>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QStyle>
#include <QPushButton>
#include <QGridLayout>
#include <QFrame>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <cstdio>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace bench;

namespace {

struct Options {
    YearSize size = FullSize();
    QString sizeName = QStringLiteral("full");
    int repeat = 9;
    bool keep = false;
};

[[noreturn]] void usage()
{
    std::fputs("usage: carelog_bench [--size full|small] [--repeat N] [--keep]\n", stderr);
    std::exit(2);
}

Options parseOptions(const QStringList& args)
{
    Options o;
    bool repeatGiven = false;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (a == u"--size" && i + 1 < args.size()) {
            o.sizeName = args.at(++i);
            if (o.sizeName == u"full")
                o.size = FullSize();
            else if (o.sizeName == u"small")
                o.size = SmallSize();
            else
                usage();
        } else if (a == u"--repeat" && i + 1 < args.size()) {
            o.repeat = args.at(++i).toInt();
            repeatGiven = true;
            if (o.repeat < 1 || o.repeat > 30)
                usage();
        } else if (a == u"--keep") {
            o.keep = true;
        } else {
            usage();
        }
    }
    if (!repeatGiven && o.sizeName == u"small")
        o.repeat = 2;
    return o;
}

void say(const QString& text)
{
    QTextStream(stdout) << text << Qt::endl;
}

// Messages the form shows are answered at once; any is reported, since none
// is expected on the roads the benchmark takes.
void reportMessages(const QString& where)
{
    for (const QString& m : plat::DialogSeam::takeMessages())
        QTextStream(stderr) << "message during " << where << ": " << m << Qt::endl;
}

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

// Lets the window finish what an action left it: a layout request is
// followed by a repaint, so posted events are delivered until none follow
// (the work of an action is counted in its own time, not the next one's).
void settle()
{
    for (int round = 0; round < 4; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// Waits until `window` or one of its widgets has been painted.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget* window, const QElapsedTimer* since = nullptr) : window_(window), since_(since)
    {
        qApp->installEventFilter(this);
    }
    ~PaintWatch() override { qApp->removeEventFilter(this); }
    void wait()
    {
        QElapsedTimer guard;
        guard.start();
        while (!painted_ && guard.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    // Milliseconds from `since` to the first paint.
    double paintedAtMs() const { return paintedAtMs_; }

protected:
    bool eventFilter(QObject* obj, QEvent* event) override
    {
        if (!painted_ && event->type() == QEvent::Paint && obj->isWidgetType()
            && static_cast<QWidget*>(obj)->window() == window_) {
            painted_ = true;
            if (since_)
                paintedAtMs_ = double(since_->nsecsElapsed()) / 1e6;
        }
        return false;
    }

private:
    QWidget* window_;
    const QElapsedTimer* since_;
    bool painted_ = false;
    double paintedAtMs_ = 0;
};

double showAndPaint(QWidget* window)
{
    PaintWatch watch(window);
    window->show();
    watch.wait();
    return 0;
}

// Milliseconds from the start of `make` to the first paint of the window it
// makes, shown: what the user waits for. What the window does after its first
// paint (work it leaves to the event loop) is not counted.
template <class Window>
double toFirstPaint(std::unique_ptr<Window>& window, const std::function<std::unique_ptr<Window>()>& make)
{
    QElapsedTimer since;
    since.start();
    window = make();
    PaintWatch watch(window.get(), &since);
    window->show();
    watch.wait();
    return watch.paintedAtMs();
}

// The main window's widgets without its start-up: the menus, the tab with
// the entry form and the search panel (and the two hidden tabs), the close
// button, the hidden labels, the login panel over the tab, the status bar.
std::unique_ptr<QMainWindow> bareWindow()
{
    auto w = std::make_unique<QMainWindow>();
    QMenuBar* bar = w->menuBar();
    QMenu* menu = bar->addMenu(QStringLiteral("メニュー"));
    menu->addAction(QStringLiteral("このメニューを終了する"));
    for (const char* item : {"書きかけを表示", "利用記録の一覧", "設定"})
        bar->addAction(QString::fromUtf8(item));
    QMenu* admin = bar->addMenu(QStringLiteral("管理メニュー"));
    admin->addAction(QStringLiteral("学校設定"));
    admin->addAction(QStringLiteral("クラス名簿作成"));
    bar->addMenu(QStringLiteral("ヘルプ"))->addAction(QStringLiteral("バージョン情報"));

    auto* central = new QWidget(w.get());
    w->setCentralWidget(central);
    auto* layout = new QVBoxLayout(central);
    auto* tabs = new QTabWidget(central);
    auto* page = new QWidget(tabs);
    carelog::VisitTab tab;
    tab.build(page);
    tabs->addTab(page, QStringLiteral("保健室利用記録"));
    tabs->setTabVisible(tabs->addTab(new QWidget(tabs), QStringLiteral("健康診断")), false);
    tabs->setTabVisible(tabs->addTab(new QWidget(tabs), QStringLiteral("備考")), false);
    tabs->setEnabled(false);
    layout->addWidget(tabs, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    auto* close = new QPushButton(QStringLiteral("作業終了"), central);
    close->setIcon(w->style()->standardIcon(QStyle::SP_DialogCloseButton));
    bottom->addWidget(close);
    layout->addLayout(bottom);
    for (int i = 0; i < 7; ++i)
        (new QLabel(central))->hide();

    auto* login = new QFrame(central);
    login->setFrameShape(QFrame::Box);
    login->setLineWidth(2);
    login->setAutoFillBackground(true);
    auto* grid = new QGridLayout(login);
    auto* heading = new QLabel(QStringLiteral("利用者の認証"), login);
    QFont headingFont = heading->font();
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.4);
    headingFont.setBold(true);
    heading->setFont(headingFont);
    grid->addWidget(heading, 0, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("ユーザー名とパスワードを入力してエンターキーを押して下さい。"), login),
                    1, 0, 1, 3);
    for (int row : {2, 3}) {
        grid->addWidget(new QLabel(row == 2 ? QStringLiteral("ユーザー名：") : QStringLiteral("パスワード："), login),
                        row, 0, Qt::AlignRight);
        grid->addWidget(new QLineEdit(login), row, 1);
        grid->addWidget(new QLabel(QStringLiteral("エンター"), login), row, 2);
    }
    grid->addWidget(new tavor::LinkLabel(QStringLiteral("作業を中止する"), login), 4, 0, 1, 3, Qt::AlignRight);
    login->adjustSize();
    login->raise();

    w->statusBar();
    w->resize(1100, 760);
    return w;
}

// The operations measured by turns with their floors get more rounds: their
// targets are ratios, and a median of more rounds is steadier on a busy
// machine.
constexpr int kBesideRounds = 3;

struct Bench {
    Options o;
    QString year;
    int schoolYear = 0;
    std::vector<Row> rows;
    int nextNumber = 0; // the next free record number for a registration

    void add(const QString& op, const Timing& t, const QString& floorName = {},
             std::optional<Timing> floor = std::nullopt, const QString& target = {})
    {
        rows.push_back(Row{op, t, floorName, floor, target});
        reportMessages(op);
    }
    Timing times(const std::function<double()>& once) { return repeatTimed(o.repeat, once); }
    Timing timesOf(const std::function<void()>& work)
    {
        return repeatTimed(o.repeat, [&] { return timed(work); });
    }

    void runPlain();
    void runForm();
    void runList();
};

// ---------------------------------------------------------------- plain functions

void Bench::runPlain()
{
    const QString path = tavor::RirekiPath(year);
    const Timing read = timesOf([&] { plat::readFile(path); });
    add(QStringLiteral("history file read, decoded, unscrambled"), timesOf([&] {
            carelog::HistoryList fresh(year);
            fresh.refresh();
        }),
        QStringLiteral("reading the same bytes"), read);
    // The history list a terminal keeps, brought up to date before each use
    // as the form does.
    carelog::HistoryList history(year);
    history.refresh();
    add(QStringLiteral("history list brought up to date, file unchanged"), timesOf([&] { history.refresh(); }));

    // Registration as the form does it: under the history lock a new record
    // file, then the history line (the file brought up to date, the line put
    // in, written). Its floor, by turns with it: the history file's bytes as
    // they are then, written atomically beside it (the history itself is
    // left to the registrations).
    const QString floorPath = path + QStringLiteral(".floor");
    tavor::LineList drafts;
    carelog::Registration registration(history, drafts);
    const Beside registering = repeatTimedBeside(
        kBesideRounds * o.repeat,
        [&] {
            carelog::VisitEntry e = carelog::VisitEntry(VisitOf(o.size, schoolYear, nextNumber, o.size.current));
            e.page = tavor::RecordNumberText(nextNumber);
            registration.startNew(year);
            return timed([&] {
                registration.registerVisit(e, carelog::RegisterKind::Finished);
                nextNumber = registration.record() ? registration.record()->number + 1 : nextNumber + 1;
            });
        },
        [&] {
            const QByteArray bytes = plat::readFile(path);
            return timed([&] { plat::writeFileAtomic(floorPath, bytes); });
        });
    plat::removeFile(floorPath);
    add(QStringLiteral("registration: record file + history line under the lock"), registering.op,
        QStringLiteral("one atomic write of the history file"), registering.floor, QStringLiteral("≤ 1.5 ×"));

    // The searches, beside one pass over the decoded lines.
    const QStringList plain = history.plain();
    const QString someId = PupilAt(o.size, schoolYear, 17).pupilId;
    const auto scan = [&](const QString& needle) {
        return timesOf([&] {
            qsizetype found = 0;
            for (const QString& line : plain)
                found += line.count(needle);
            (void)found;
        });
    };
    const QString scanName = QStringLiteral("a scan of the decoded lines");
    const auto search = [&](const QString& what, const carelog::HistoryCriteria& c, const QString& needle) {
        add(QStringLiteral("history search: ") + what,
            timesOf([&] {
                history.refresh();
                carelog::SearchPlainHistory(history.plain(), c);
            }), scanName, scan(needle), QStringLiteral("≤ 3 ×"));
    };
    carelog::HistoryCriteria byId;
    byId.useText[0] = true;
    byId.text[0] = someId;
    search(QStringLiteral("pupil ID"), byId, u',' + someId);
    carelog::HistoryCriteria byName;
    byName.useText[2] = true;
    byName.text[2] = PupilAt(o.size, schoolYear, 17).name;
    search(QStringLiteral("name"), byName, u',' + byName.text[2]);
    carelog::HistoryCriteria byWeek;
    byWeek.useWeek = true;
    byWeek.weekIndex = 3;
    search(QStringLiteral("weekday"), byWeek, QStringLiteral(",3,"));
    search(QStringLiteral("no criterion"), carelog::HistoryCriteria{}, QStringLiteral(","));
    add(QStringLiteral("every history line (全ての履歴を表示)"), timesOf([&] {
            history.refresh();
            QStringList lines = history.plain();
            lines.detach();
        }),
        scanName, scan(QStringLiteral(",")), QStringLiteral("< 30 ms"));

    add(QStringLiteral("visit count of a pupil (CountVisits)"),
        timesOf([&] {
            history.refresh();
            carelog::CountPlainVisits(history.plain(), someId);
        }), QStringLiteral("a scan for the ID"),
        scan(u',' + someId), QStringLiteral("< 2 ms"));
    add(QStringLiteral("last record number, the folder searched (once, at the first reset)"),
        timesOf([&] { carelog::LastRecordNumber(year); }));
    int known = -1;
    carelog::KeptLastRecordNumber(year, known);
    add(QStringLiteral("last record number as kept (the reset's proposal)"),
        timesOf([&] { carelog::KeptLastRecordNumber(year, known); }), {}, std::nullopt, QStringLiteral("< 2 ms"));
}

// ---------------------------------------------------------------- the form

void Bench::runForm()
{
    // Start-up to the first paint, beside the same widgets without start-up
    // (after one unmeasured window, which loads the fonts and the style).
    showAndPaint(bareWindow().get());
    const Beside startUp = repeatTimedBeside(
        kBesideRounds * o.repeat,
        [&] {
            std::unique_ptr<carelog::TMainForm> form;
            const double ms
                = toFirstPaint<carelog::TMainForm>(form, [] { return std::make_unique<carelog::TMainForm>(); });
            settle();
            return ms;
        },
        [&] {
            std::unique_ptr<QMainWindow> w;
            return toFirstPaint<QMainWindow>(w, [] { return bareWindow(); });
        });
    add(QStringLiteral("start-up to the first paint"), startUp.op,
        QStringLiteral("a bare window with the same widgets"), startUp.floor, QStringLiteral("≤ 1.3 ×"));

    carelog::TMainForm form;
    showAndPaint(&form);
    QTest::keyClicks(child<QLineEdit>(form, "Eusername"), carelog::kDefaultUser);
    QTest::keyClicks(child<QLineEdit>(form, "Epassword"), carelog::kDefaultUser);
    QTest::keyClick(child<QLineEdit>(form, "Epassword"), Qt::Key_Return);
    settle();
    reportMessages(QStringLiteral("login"));

    auto* eid = child<QLineEdit>(form, "Eid");
    int pupil = 100;
    // Types a pupil ID; the key pressed on the whole ID (Enter) finds the
    // pupil and counts the visits, and is the timed one.
    const auto typeId = [&] {
        const QString id = PupilAt(o.size, schoolYear, pupil++ % o.size.pupils()).pupilId;
        eid->clear();
        QTest::keyClicks(eid, id);
        settle();
    };
    const auto acceptPupil = [&] {
        typeId();
        QTest::keyClick(eid, Qt::Key_Return);
        settle();
    };
    const auto press = [&](const char* name) {
        child<QAbstractButton>(form, name)->click();
        settle();
    };
    const auto clickLink = [&](const char* name) {
        QTest::mouseClick(child<QLabel>(form, name), Qt::LeftButton);
        settle();
    };
    // The history search panel's own links (the record list dialog has a
    // "LselAll" of its own).
    const auto clickSearchLink = [&](const char* name) {
        QTest::mouseClick(child<QLabel>(*child<QWidget>(form, "PrirekiKensaku"), name), Qt::LeftButton);
        settle();
    };

    add(QStringLiteral("form: a key in Eid (pupil found, visits counted)"), times([&] {
            typeId();
            const double ms = timed([&] {
                QTest::keyClick(eid, Qt::Key_Return);
                settle();
            });
            press("BBcan");
            return ms;
        }),
        {}, std::nullopt, QStringLiteral("< 100 ms"));

    const QString path = tavor::RirekiPath(year);
    const QByteArray historyBytes = plat::readFile(path);
    const Timing write = timesOf([&] { plat::writeFileAtomic(path, historyBytes); });
    add(QStringLiteral("form: 登録"), times([&] {
            acceptPupil();
            return timed([&] { press("BBok"); });
        }),
        QStringLiteral("one atomic write of the history file"), write, QStringLiteral("< 100 ms"));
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
                settle();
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
                settle();
            });
            child<QAction>(form, "N7")->trigger();
            settle();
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
        showAndPaint(&window);
        return timesOf([&] {
            model->setStringList(QStringList());
            settle();
            model->setStringList(lines);
            settle();
        });
    };
    const QString listName = QStringLiteral("the same lines in a uniform list view");

    clickSearchLink("LresetAll");
    const Timing noCriterion = timesOf([&] { press("BkensakuRireki"); });
    const QStringList allHits = [&] {
        QStringList lines;
        for (int i = 0; i < hits->count(); ++i)
            lines << hits->item(i)->text();
        return lines;
    }();
    add(QStringLiteral("form: 検索実行 with no criterion (%1 hits)").arg(allHits.size()), noCriterion, listName,
        listFloor(allHits), QStringLiteral("< 30 ms"));
    const Timing all = timesOf([&] { clickSearchLink("LselAll"); });
    add(QStringLiteral("form: 全ての履歴を表示 (%1 lines)").arg(hits->count()), all, listName, listFloor(allHits),
        QStringLiteral("< 30 ms"));

    const QString someId = PupilAt(o.size, schoolYear, 17).pupilId;
    child<QCheckBox>(form, "CBr04")->setChecked(true);
    child<QLineEdit>(form, "ErirekiSeitoId")->setText(someId);
    const Timing byId = timesOf([&] { press("BkensakuRireki"); });
    QStringList idHits;
    for (int i = 0; i < hits->count(); ++i)
        idHits << hits->item(i)->text();
    add(QStringLiteral("form: 検索実行 by pupil ID (%1 hits)").arg(idHits.size()), byId, listName, listFloor(idHits),
        QStringLiteral("< 100 ms"));

    // Opening a hit (a record without a PIN), and back with 取りやめ.
    add(QStringLiteral("form: opening a hit"), times([&] {
            clickSearchLink("LselAll");
            QListWidgetItem* item = hits->item(hits->count() / 2);
            hits->setCurrentItem(item);
            const double ms = timed([&] {
                emit hits->itemClicked(item);
                settle();
            });
            press("BBcan");
            return ms;
        }),
        {}, std::nullopt, QStringLiteral("< 100 ms"));
    press("BrirekiKenCan");
}

// ---------------------------------------------------------------- the record list

void Bench::runList()
{
    // The floor: the bytes of every record file of the year, read by cat.
    const QString folder = plat::hostPath(tavor::RecordFolder(year));
    const Timing cat = timesOf([&] {
        QProcess p;
        p.setStandardOutputFile(QProcess::nullDevice());
        p.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("cat \"$0\"/*"), folder});
        p.waitForFinished(-1);
    });
    const QString catName = QStringLiteral("cat of the year's record files");
    carelog::CarelogState state;
    state.today = carelog::MakeToday(plat::today());
    carelog::LoadZigenTable(state.zigen);
    const QString month = QString::number(state.today.month);

    add(QStringLiteral("record list: a month, every file read"), timesOf([&] {
            carelog::KirokuCache fresh;
            carelog::BuildMonthList(year, month, state.zigen, fresh);
        }),
        catName, cat, QStringLiteral("≤ 2 ×"));
    carelog::KirokuCache kept;
    carelog::BuildMonthList(year, month, state.zigen, kept);
    add(QStringLiteral("record list: a month, unchanged files kept"),
        timesOf([&] { carelog::BuildMonthList(year, month, state.zigen, kept); }), catName, cat, QStringLiteral("≤ 2 ×"));

    add(QStringLiteral("record list dialog: first opening"), times([&] {
            carelog::TKitiranDialog dialog(state, nullptr);
            const double ms = timed([&] {
                showAndPaint(&dialog);
                settle();
            });
            dialog.hide();
            return ms;
        }),
        catName, cat, QStringLiteral("≤ 2 ×"));
    carelog::TKitiranDialog dialog(state, nullptr);
    showAndPaint(&dialog);
    settle();
    add(QStringLiteral("record list dialog: opening again"), times([&] {
            dialog.hide();
            settle();
            return timed([&] {
                showAndPaint(&dialog);
                settle();
            });
        }),
        catName, cat, QStringLiteral("≤ 2 ×"));
    auto* months = child<QComboBox>(dialog, "CBmonth");
    int m = 0;
    add(QStringLiteral("record list dialog: choosing a month (%1 rows)").arg(dialog.list().rows.size()), timesOf([&] {
            months->setCurrentIndex(m++ % 12);
            settle();
        }),
        catName, cat, QStringLiteral("≤ 2 ×"));
    auto* years = child<QComboBox>(dialog, "CBnendo");
    add(QStringLiteral("record list dialog: a key typed in the year box"), times([&] {
            years->setEditText(year.left(3));
            settle();
            return timed([&] {
                QTest::keyClick(years->lineEdit(), year.at(3).toLatin1());
                settle();
            });
        }),
        catName, cat, QStringLiteral("≤ 2 ×"));
    dialog.hide();

    add(QStringLiteral("history rebuild (履歴データ再構成)"), timesOf([&] {
            carelog::KirokuCache fresh;
            carelog::RebuildHistory(year, fresh);
        }),
        catName, cat, QStringLiteral("≤ 2 ×"));
}

} // namespace

// The offscreen platform's notes on window hints say nothing about speed.
void quietOffscreen(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.contains(QLatin1String("propagateSizeHints")))
        return;
    QTextStream(stderr) << qFormatLogMessage(type, context, message) << Qt::endl;
}

int main(int argc, char** argv)
{
    qInstallMessageHandler(quietOffscreen);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QByteArray runtime = "/tmp/tavor-bench-runtime-" + QByteArray::number(::getuid());
        ::mkdir(runtime.constData(), 0700);
        qputenv("XDG_RUNTIME_DIR", runtime);
    }
    plat::Application app(argc, argv, carelog::kCaption);
    Bench b;
    b.o = parseOptions(QCoreApplication::arguments());

    QTemporaryDir drives;
    drives.setAutoRemove(!b.o.keep);
    qputenv("TAVOR_DRIVES", drives.path().toLocal8Bit());
    QDir root(drives.path());
    root.mkpath(QStringLiteral("C"));
    root.mkpath(QStringLiteral("D/Tavor/Bin"));
    QDir::setCurrent(root.filePath(QStringLiteral("D/Tavor/Bin")));
    plat::DialogSeam::activate([](const QString& what) {
        QTextStream(stderr) << "unexpected dialog: " << what << Qt::endl;
    });
    plat::setArguments({QString::number(tavor::kCarelogCode)});
    const QDate today(2026, 2, 12);
    plat::ClockSeam::set(QDateTime(today, QTime(10, 0)));
    b.schoolYear = carelog::MakeToday(today).schoolYear;
    b.year = QString::number(b.schoolYear);

    // Numbers left free for the visits registered below (by the plain
    // registration and by the form's 登録), so that the year is full-size
    // once they are in: all but one, which the form's reset still proposes.
    const int reserved = (kBesideRounds + 1) * b.o.repeat + 1;
    const double writing = timed([&] { WriteSchoolYear(b.o.size, today, reserved); });
    b.nextNumber = b.o.size.current - reserved + 1;
    const YearSize& s = b.o.size;
    say(QStringLiteral("carelog benchmark, %1 year, %2 repetitions, Qt platform %3")
            .arg(b.o.sizeName)
            .arg(b.o.repeat)
            .arg(QGuiApplication::platformName()));
    say(QStringLiteral("school year %1: %2 pupils in %3 classes; %4 records (%5 drafts) before the %6 registrations "
                       "below; %7 records in %8, %9 in %10; written in %11 s")
            .arg(b.year)
            .arg(s.pupils())
            .arg(s.grades * s.classes)
            .arg(s.current - reserved)
            .arg(s.drafts)
            .arg(reserved)
            .arg(s.previous)
            .arg(b.schoolYear - 1)
            .arg(s.twoBack)
            .arg(b.schoolYear - 2)
            .arg(writing / 1000, 0, 'f', 1));
    if (b.o.keep)
        say(QStringLiteral("drives folder kept: ") + drives.path());
    reportMessages(QStringLiteral("writing the year"));

    b.runPlain();
    b.runForm();
    b.runList();
    carelog::HistoryList history(b.year);
    history.refresh();
    say(QStringLiteral("history at the end: %1 lines").arg(history.size()));
    say(QString());
    say(Table(b.rows));
    plat::DialogSeam::deactivate();
    return 0;
}
