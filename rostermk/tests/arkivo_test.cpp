#include "rostermk/arkivo.h"

#include "platform/files.h"
#include "testsupport/childrun.h"
#include "testsupport/tavortest.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

using namespace rostermk;

namespace {
// Every file under a host folder with its bytes and modification time.
std::map<QString, std::pair<QByteArray, qint64>> snapshot(const QString& hostFolder)
{
    std::map<QString, std::pair<QByteArray, qint64>> files;
    QDirIterator it(hostFolder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        QByteArray bytes;
        if (file.open(QIODevice::ReadOnly))
            bytes = file.readAll();
        files[path] = {bytes, QFileInfo(path).lastModified().toMSecsSinceEpoch()};
    }
    return files;
}
} // namespace

class ArkivoTest : public TavorTest {
protected:
    void SetUp() override
    {
        TavorTest::SetUp();
        QDir().mkpath(host("X:\\"));
    }
    RosterWorkspace ws;
};

TEST_F(ArkivoTest, RecordReaderTakesTheLastValueOfEachKey)
{
    const QStringList lines = {"1,1007200042", "2,reading", "4,1", "5,3", "6,12", "7,NAME", "", "9", "4,2",
                               "7,", "x,y,z"};
    const ArkivoRecord skip = ReadArkivoRecord(lines, EmptyValues::Skip);
    EXPECT_EQ(skip.recordNumber, "1007200042");
    EXPECT_EQ(skip.grade, "2");
    EXPECT_EQ(skip.classNo, "3");
    EXPECT_EQ(skip.seat, "12");
    EXPECT_EQ(skip.name, "NAME"); // the empty value is passed over
    EXPECT_EQ(ReadArkivoRecord(lines, EmptyValues::Take).name, "");
    const ArkivoRecord none = ReadArkivoRecord({"4", "", "8,x"}, EmptyValues::Take);
    EXPECT_FALSE(none.grade || none.name || none.recordNumber || none.classNo || none.seat);
}

TEST_F(ArkivoTest, NumberedRecordsAreProbedByName)
{
    EXPECT_EQ(ArkivoSchoolPart("7"), "007");
    EXPECT_EQ(ArkivoSchoolPart("1234"), "234");
    EXPECT_EQ(ArkivoSchoolPart("12x"), "012");
    EXPECT_EQ(ArkivoYearFolder("X:", 2020), "X:\\ARKVSTORE\\KASIDASI\\S20");

    // Stored in another letter case, as a Windows share may hand it over.
    const QString folder = "X:\\arkvstore\\Kasidasi\\s20\\";
    writeBytes(folder + "1007200005", cp932Lines({"1,1007200005", "4,1", "5,3", "6,12", "7,NAME"}));
    writeBytes(folder + "1007200007", cp932Lines({"4,1", "5,1", "6,2"}));                // no name
    writeBytes(folder + "1007201499", cp932Lines({"4, 2", "5,25", "6,1", "7,LAST"}));   // another grade, class 25
    writeBytes(folder + "1007201500", cp932Lines({"4,1", "7,BEYOND"}));                 // not probed
    writeBytes(folder + "1008200001", cp932Lines({"4,1", "7,OTHER SCHOOL"}));
    writeBytes(folder + "1234200001", cp932Lines({"4,1", "5,2", "6,3", "7,BIG"}));
    writeBytes(folder + "1007200009", cp932Lines({"4,1", "5,1", "6,9", QStringLiteral("7,\"青木 蓮\"")}));

    std::vector<int> probed;
    const auto lines = ReadArkivoRecords(2020, "X:", "7", [&](int serial) {
        probed.push_back(serial);
        return true;
    });
    ASSERT_TRUE(lines);
    EXPECT_EQ(*lines, QStringList({"20200005,1,03,12,NAME", "20200007,1,01,02,", QStringLiteral("20200009,1,01,09,青木　蓮"),
                                   "20201499,2,25,01,LAST"}));
    ASSERT_EQ(probed.size(), 1499u);
    EXPECT_EQ(probed.front(), 1);
    EXPECT_EQ(probed.back(), 1499);

    EXPECT_EQ(*ReadArkivoRecords(2020, "X:", "1234", {}), QStringList({"20200001,1,02,03,BIG"}));
    EXPECT_TRUE(ReadArkivoRecords(2020, "Q:", "7", {})->isEmpty()); // no such drive
    EXPECT_TRUE(ReadArkivoRecords(2021, "X:", "7", {})->isEmpty()); // no such year

    // Cancelled: nothing comes back.
    EXPECT_FALSE(ReadArkivoRecords(2020, "X:", "7", [](int serial) { return serial < 10; }));
}

TEST_F(ArkivoTest, FolderScanTakesTheGradesPupilsOnceAndWritesNothing)
{
    const QString folder = "X:\\ArkvStore\\KASIDASI\\S20\\";
    writeBytes(folder + "b.TXT", cp932Lines({"1,1007200042", "4,1", "5,2", "6,3", "7,NAME42"}));
    writeBytes(folder + "A.txt", cp932Lines({"1,1007200001", "4,1", "5,2", "6,1", "7,NAME1"}));
    writeBytes(folder + "c", cp932Lines({"1,1007200050", "4,2", "5,1", "6,1", "7,GRADE2"}));
    writeBytes(folder + "d", cp932Lines({"1,1007200060", "4,1", "5,25", "6,1", "7,CLASS25"}));
    writeBytes(folder + "e", cp932Lines({"4,1", "5,1", "6,9", "7,", "7,NOID"}));
    QDir().mkpath(host(folder + "sub"));

    ws.classes[2] = QStringList{"10205,EARLIER,20200099"};
    ws.classes[4] = QStringList{"10402,CORRECTED,20200001"}; // the pupil of A.txt, moved and renamed here
    ws.ids.setLines({"20200099,EARLIER,10205"});
    const auto before = snapshot(host("X:\\"));

    EXPECT_EQ(ImportFromArkivoFolder("X:", 2020, 1, ws), 0);
    EXPECT_EQ(ws.classes[1], QStringList({"10109,NOID,"}));
    EXPECT_EQ(ws.classes[2], QStringList({"10205,EARLIER,20200099", "10203,NAME42,20200042"}));
    EXPECT_EQ(ws.ids.lines(), QStringList({",NOID,10109", "20200001,NAME1,10201", "20200042,NAME42,10203",
                                           "20200060,CLASS25,12501"}));

    // A second scan: each pupil once in the class lists as in the ID list.
    const auto classesOnce = ws.classes;
    EXPECT_EQ(ImportFromArkivoFolder("X:", 2020, 1, ws), 0);
    EXPECT_EQ(ws.classes, classesOnce);
    EXPECT_EQ(ws.ids.lines().size(), 4);

    // A year without a folder changes nothing.
    EXPECT_EQ(ImportFromArkivoFolder("X:", 2019, 1, ws), -1);
    EXPECT_EQ(ws.ids.lines().size(), 4);
    EXPECT_EQ(snapshot(host("X:\\")), before);
}

// A scan whose look at the Arkivo folders, or whose listing of one, fails (a
// share's outage that lasts through the retry time) tells it as a failed
// read naming what it looked at: the year's folder is never taken for
// missing, and the workspace stays as it was.
TEST_F(ArkivoTest, AScanThatCannotLookIntoTheFoldersTellsItAsAFailedRead)
{
    const QStringList outage{"TAVOR_FAKE_MOUNT=cifs", "TAVOR_FAULT_ERRNO=EIO", "TAVOR_SHARE_RETRY_MS=300"};
    if (!RunsInChildren({outage + QStringList{"TAVOR_FAULT_OPENDIR=/X$", "TAVOR_UNREAD=X:\\"},
                         outage + QStringList{"TAVOR_FAULT_STAT=/KASIDASI$", "TAVOR_UNREAD=X:\\ArkvStore\\KASIDASI"}},
                        TAVOR_FAULT_SHIM))
        return;
    writeBytes("X:\\ArkvStore\\KASIDASI\\S20\\1007200005",
               cp932Lines({"1,1007200005", "4,1", "5,3", "6,12", "7,NAME"}));
    ws.classes[2] = QStringList{"10205,EARLIER,20200099"};
    ws.ids.setLines({"20200099,EARLIER,10205"});
    const QString failure = QStringLiteral("ファイル %1 を開けません。").arg(qEnvironmentVariable("TAVOR_UNREAD"));
    const auto failureOf = [](const std::function<void()>& scan) {
        try {
            scan();
        } catch (const plat::PlatformError& error) {
            return error.message();
        }
        return QStringLiteral("no failure");
    };
    EXPECT_EQ(failureOf([&] { ImportFromArkivoFolder("X:", 2020, 1, ws); }), failure);
    EXPECT_EQ(failureOf([] { ReadArkivoRecords(2020, "X:", "7", {}); }), failure);
    EXPECT_EQ(ws.classes[1], QStringList());
    EXPECT_EQ(ws.classes[2], QStringList({"10205,EARLIER,20200099"}));
    EXPECT_EQ(ws.ids.lines(), QStringList({"20200099,EARLIER,10205"}));
}
