/*
 * Tests the school settings: the school year of a date, the admission year of each grade, how
 * numbered comma lines fill a SchoolSettings, the clamping of grade and class counts, and how
 * ReadSchoolSettings tells a missing file from a damaged or usable one.
 */
#include "common/schoolsettings.h"
#include "testsupport/tavortest.h"

using namespace tavor;

TEST(SchoolYear, BoundaryAndAdmissionYears)
{
    // The school year turns over between the first two checked days, and a day in the following
    // winter still belongs to the earlier year.
    EXPECT_EQ(SchoolYearOf(QDate(2020, 3, 31)), 2019);
    EXPECT_EQ(SchoolYearOf(QDate(2020, 4, 1)), 2020);
    EXPECT_EQ(SchoolYearOf(QDate(2021, 1, 15)), 2020);
    // Index g holds the admission year of grade g, one year earlier per grade: for grade 14, 2019
    // − 14 + 1 = 2006.
    const auto years = AdmissionYearsOf(2019);
    EXPECT_EQ(years[1], 2019);
    EXPECT_EQ(years[3], 2017);
    EXPECT_EQ(years[14], 2006);
}

TEST(SchoolSettings, LinesAreAppliedByKey)
{
    SchoolSettings s;
    // The first field is the key. Lines with too few fields are passed over, and "01" matches no
    // key. A later line of the same key replaces an earlier one, so classes end at 20, not 15. The
    // ASCII blank ends the school name.
    ApplySchoolSettingsLines({QStringLiteral("1,青葉 中学校"), "2,-1,4", "3,1", "6", "3,2,15",
                              "01,x,9", QStringLiteral("4,1,3学期制"), QStringLiteral("5,0,6時限"),
                              "3,3,20", "", "6,note"},
                             s);
    EXPECT_EQ(s.school, QStringLiteral("青葉"));
    EXPECT_EQ(s.gradeCount, 4);
    EXPECT_EQ(s.gakunen, QStringLiteral("学年構成：4"));
    EXPECT_EQ(s.classCount, 20);
    EXPECT_EQ(s.kurasu, QStringLiteral("クラス構成：20"));
    EXPECT_EQ(s.gakki, QStringLiteral("3学期制"));
    EXPECT_EQ(s.zigen, QStringLiteral("6時限"));
    EXPECT_EQ(s.bikou, QStringLiteral("note"));

    SchoolSettings few;
    // Lines without their value field set nothing, so the count stays 0 and the texts stay unset.
    ApplySchoolSettingsLines({"3,1", "6"}, few);
    EXPECT_EQ(few.classCount, 0);
    EXPECT_FALSE(few.kurasu.has_value());
    EXPECT_FALSE(few.bikou.has_value());
}

TEST(SchoolSettings, CountsStayWithinGradesAndClasses)
{
    SchoolSettings s;
    // Counts above the limits are held at kMaxGrades and kMaxClasses, while a negative count and
    // full-width digits both give 0.
    ApplySchoolSettingsLines({"2,0,99", "3,0,500"}, s);
    EXPECT_EQ(s.gradeCount, kMaxGrades);
    EXPECT_EQ(s.classCount, kMaxClasses);
    ApplySchoolSettingsLines({"2,0,-3", QStringLiteral("3,0,１２")}, s);
    EXPECT_EQ(s.gradeCount, 0);
    EXPECT_EQ(s.classCount, 0);
}

class SchoolSettingsFileTest : public TavorTest {};

TEST_F(SchoolSettingsFileTest, MissingEmptyAndPresentFile)
{
    SchoolSettings s;
    // Before makeDataTree the file is absent, which is reported as -1 and not as damage.
    EXPECT_EQ(ReadSchoolSettings(s), -1);
    makeDataTree();
    writeBytes(kSchoolSettingsPath, "");
    // An empty file counts as damaged, and the school stays unset.
    EXPECT_EQ(ReadSchoolSettings(s), kSchoolSettingsDamaged);
    EXPECT_FALSE(s.school.has_value());
    writeBytes(kSchoolSettingsPath, cp932Lines({QStringLiteral("1,青葉中学校"), "2,2,3", "3,3,4"}));
    EXPECT_EQ(ReadSchoolSettings(s), 0);
    EXPECT_EQ(s.school, QStringLiteral("青葉中学校"));
    EXPECT_EQ(s.gradeCount, 3);
    EXPECT_EQ(s.classCount, 4);
}

// A file that is there but gives no grades or classes is damaged (not missing):
// the programs name it rather than complaining about the rosters it leads to.
TEST_F(SchoolSettingsFileTest, DamagedFileIsToldApart)
{
    makeDataTree();
    // The line holds an 8 MiB name and then a million commas. Reading it must still end, returning
    // the damaged code.
    const QByteArray longLine = QByteArray("1,") + QByteArray(8 << 20, 'x') + QByteArray(1 << 20, ',') + "\r\n";
    for (const QByteArray& bytes : {QByteArray("\x81\xFF\x00garbage\xFE"), longLine,
                                    cp932Lines({"2,2,3", "3,3,abc"})}) {
        writeBytes(kSchoolSettingsPath, bytes);
        SchoolSettings s;
        EXPECT_EQ(ReadSchoolSettings(s), kSchoolSettingsDamaged);
    }
    EXPECT_TRUE(SchoolSettingsDamagedMessage().contains(kSchoolSettingsPath));
}
