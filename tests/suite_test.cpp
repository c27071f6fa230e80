// One school set up from scratch: campuscfg saves the settings, rostermk
// builds grade 1 from the staff and pupil CSV files, and the health room finds
// the pupils and their homeroom teachers in what rostermk wrote.
#include "campuscfg/mainform.h"
#include "carelog/roster.h"
#include "common/tanmatu.h"
#include "platform/cmdline.h"
#include "platform/app.h"
#include "rostermk/mainform.h"
#include "testsupport/tavortest.h"
#include "tests/controls.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// Opens the import page through the menu action, queues the file that the next open-file dialog
// returns, runs the import and accepts the preview with LkariOK; the queue comes before the click,
// so the dialog that the click opens finds its answer waiting.
void previewAndAccept(QWidget& form, const char* menu, const char* run, const QString& path)
{
    control<QAction>(form, menu)->trigger();
    plat::DialogSeam::queueOpenFile(path);
    click(form, run);
    click(form, "LkariOK");
}

} // namespace

class SuiteTest : public TavorTest {};

TEST_F(SuiteTest, SchoolSetUpRostersAndHealthRoomLookup)
{
    makeDataTree();
    writeBytes(tavor::kTanmatuPath, "1,0\r\n2,1\r\n");

    // The school settings: 3 grades of 5 classes.
    plat::setArguments({"592"});
    {
        // Each program's form lives in its own block, so it is destroyed before the next program's
        // arguments are set and its form is built.
        campuscfg::TMainForm school;
        school.show();
        control<QLineEdit>(school, "Eschname")->setText(QStringLiteral("青葉台中学校"));
        choose(school, "CBgakunen", "3");
        choose(school, "CBkumi", "5");
        click(school, "Bkousin");
        // takeMessages consumes the message as well, so no shown message is left unread at
        // TearDown.
        EXPECT_TRUE(takeMessages().contains(QStringLiteral("学校情報を保存しました。")));
    }

    // Grade 1 from the CSV files, with a homeroom teacher for class 2.
    writeBytes("D:\\import\\syokuin.csv",
               cp932Lines({QStringLiteral("職員番号,氏名"), QStringLiteral("1001,佐藤　一郎"),
                           QStringLiteral("1002,鈴木　花子")}));
    // The columns are pupil ID, year, class, seat and name, so both pupils are in grade 1, class
    // 2, at seats 1 and 2.
    writeBytes("D:\\import\\seito.csv",
               cp932Lines({QStringLiteral("生徒ID,年,組,席,氏名"), QStringLiteral("20190001,1,2,1,青木　蓮"),
                           QStringLiteral("20190002,1,2,2,石井　結衣")}));
    plat::setArguments({"764"});
    {
        rostermk::TMainForm roster;
        roster.show();
        previewAndAccept(roster, "N6", "BinportSensei", "D:\\import\\syokuin.csv");
        // Discards the messages from the staff import so that only later messages are read.
        takeMessages();
        choose(roster, "CBgrade", QStringLiteral("1学年"));
        control<QAction>(roster, "N5")->trigger();
        auto* withIds = control<QRadioButton>(roster, "RBidari");
        // Clicks 8 pixels from the button's left edge, halfway down its height.
        QTest::mouseClick(withIds, Qt::LeftButton, {}, QPoint(8, withIds->height() / 2));
        plat::DialogSeam::queueOpenFile("D:\\import\\seito.csv");
        click(roster, "BinportSeito");
        click(roster, "LkariOK");
        // The teacher chosen here and then Etan02 give class 2 the homeroom teacher that every
        // lookup below expects.
        choose(roster, "CBsenseiList", QStringLiteral("1002,鈴木　花子"));
        click(roster, "Etan02");
        click(roster, "BmakeTanList");
        click(roster, "BsaveAll");
        takeMessages();
    }

    // The health room finds both pupils, both ways, with their teacher.
    const carelog::Today today = carelog::MakeToday(QDate(2019, 6, 6));
    // The roster key is the grade, a two-digit class and a two-digit seat: grade 1, class 2, seat
    // 2 gives "10202", which is the second pupil.
    const carelog::SeitoLookup byKey = carelog::FindSeito("10202", carelog::PupilKey::RosterKey, today);
    EXPECT_EQ(byKey.result, 0);
    EXPECT_EQ(byKey.name, QStringLiteral("石井　結衣"));
    EXPECT_EQ(byKey.eid, "20190002");
    EXPECT_EQ(byKey.tannin, QStringLiteral("1002,鈴木　花子"));
    const carelog::SeitoLookup byId = carelog::FindSeito("20190001", carelog::PupilKey::PupilId, today);
    EXPECT_EQ(byId.result, 0);
    EXPECT_EQ(byId.name, QStringLiteral("青木　蓮"));
    // For the first pupil, grade 1, class 2, seat 1 gives "10201".
    EXPECT_EQ(byId.gcn, "10201");
    EXPECT_EQ(byId.tannin, QStringLiteral("1002,鈴木　花子"));
    // The arguments are the year, the grade and the two-digit class.
    EXPECT_EQ(carelog::FindTannin("2019", "1", "02"), QStringLiteral("1002,鈴木　花子"));
    QStringList combo;
    EXPECT_EQ(carelog::LoadTanninCombo("2019", 3, combo), 0);
    // The entry ends with the grade and the two-digit class, 1 and 02, after the teacher's number
    // and name.
    EXPECT_TRUE(combo.contains(QStringLiteral("1002,鈴木　花子,102")));
}
