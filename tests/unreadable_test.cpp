// A file that is there but cannot be looked at (the system refuses its stat
// with EACCES or EIO for good) is a failed read in every program: told at
// start naming the file, and never saved over, whatever is typed meanwhile.
// Only a file the system reports missing is started from nothing.
#include "campuscfg/mainform.h"
#include "common/datatree.h"
#include "common/tanmatu.h"
#include "platform/cmdline.h"
#include "rostermk/mainform.h"
#include "staffreg/mainform.h"
#include "termset/mainform.h"
#include "testsupport/childrun.h"
#include "testsupport/tavortest.h"
#include "tests/controls.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// These are program paths that host() maps into the test's drives folder; the 2019 folders follow
// the year of the fixture's clock.
const QString kSchoolPath = QStringLiteral("\\TavorData\\ENV\\tvsys_school.txt");
const QString kUserPath = QStringLiteral("\\TavorData\\ENV\\tvuser.txt");
const QString kSyozoku1Path = QStringLiteral("\\TavorData\\ENV\\tvsys_syokuin_syozoku1.txt");
const QString kIdPath = QStringLiteral("\\TavorData\\SEITO\\2019\\SEITO_ID_1");
const QString kClassPath = QStringLiteral("\\TavorData\\SEITO\\2019\\SEITO_101");

QStringList schoolLines()
{
    // The same school file is written by two tests, so campuscfg and rostermk start from one set
    // of school settings.
    return {QStringLiteral("1,青葉台中学校"), QStringLiteral("2,0,3"), QStringLiteral("3,-1,5"),
            QStringLiteral("4,0,３学期制"), QStringLiteral("5,0,６時限（4+2)"), QStringLiteral("6,サンプル")};
}

QString notOpened(const QString& path)
{
    // The start message names the file by its program path, not by its host path.
    return QStringLiteral("ファイル %1 を開けません。").arg(path);
}

} // namespace

class UnreadableFileTest : public TavorTest {
protected:
    // Clears the field and then types, so the new text replaces what the form had loaded, and it
    // arrives through the same key and input-method events that a user's typing produces.
    static void type(QWidget& form, const char* name, const QString& text)
    {
        auto* edit = control<QLineEdit>(form, name);
        edit->setFocus();
        edit->selectAll();
        edit->del();
        typeAsUser(edit, text);
    }
    // Runs the test again in a child whose stat of the paths `refused` (the
    // fault library's path texts) fails with EACCES, and in one where it
    // fails with EIO; true in those children.
    static bool runsWithStatRefused(const QString& refused)
    {
        // The fault library's patterns are matched against the paths that the system call sees, so
        // they use slashes and end with $. Each errno gets a child of its own, and the caller's
        // body runs only in the children because the parent gets false.
        const QString fault = QStringLiteral("TAVOR_FAULT_STAT=") + refused;
        return RunsInChildren({{fault, "TAVOR_FAULT_ERRNO=EACCES"}, {fault, "TAVOR_FAULT_ERRNO=EIO"}},
                              TAVOR_FAULT_SHIM);
    }
};

TEST_F(UnreadableFileTest, StaffregSavesNoStaffFileOrAffiliationListItCouldNotLookAt)
{
    // The | joins two patterns, so both the staff file and the affiliation file refuse their stat.
    if (!runsWithStatRefused("/ENV/tvuser.txt$|/ENV/tvsys_syokuin_syozoku1.txt$"))
        return;
    plat::setArguments({"836"});
    makeDataTree();
    writeBytes(tavor::kTanmatuPath, "1,0\r\n2,7\r\n");
    writeBytes(kSchoolPath, cp932Lines(schoolLines()));
    const QByteArray users = cp932Lines({QStringLiteral("1001,佐藤,サトウ,2:国語,7:１学年,u1001,,0:一般,0:有効,,"),
                                         QStringLiteral("1002,鈴木,スズキ,3:社会,7:１学年,u1002,,0:一般,0:有効,,")});
    const QByteArray subjects = cp932Lines({QStringLiteral("0:無所属"), QStringLiteral("1:書道")});
    writeBytes(kUserPath, users);
    writeBytes(kSyozoku1Path, subjects);

    staffreg::TMainForm form;
    form.show();
    // The affiliation file's message comes before the staff file's message at start.
    EXPECT_EQ(takeMessages(), QStringList({notOpened(kSyozoku1Path), notOpened(kUserPath)}));
    click(form, "Ltuika");
    type(form, "Eusernum", "1003");
    type(form, "Eusername", QStringLiteral("新任"));
    click(form, "Badd");
    // This save would write the staff file with the added staff member 1003; it is refused.
    click(form, "BsaveUser");
    form.findChild<QAction*>(QStringLiteral("N3"))->trigger();
    click(form, "LtuikaKM");
    type(form, "Ekoumokuname", "X");
    click(form, "BaddKM");
    // The item added on the page of N3 is refused as well, with the message for the affiliation
    // list.
    click(form, "BsaveKM");
    EXPECT_EQ(takeMessages(),
              QStringList({QStringLiteral("職員データを記録できませんでした！\n職員データのファイルを読み込めなかったため、"
                                          "保存していません。ファイルを確かめてから、職員管理を起動し直して下さい。"),
                           QStringLiteral("所属１を更新できませんでした！\n所属１のファイルを読み込めなかったため、"
                                          "保存していません。ファイルを確かめてから、職員管理を起動し直して下さい。")}));
    // The bytes are compared exactly, so any rewrite, even of the same content, would fail this
    // check.
    EXPECT_EQ(readBytes(kUserPath), users);
    EXPECT_EQ(readBytes(kSyozoku1Path), subjects);
}

TEST_F(UnreadableFileTest, RostermkSavesNoGradeWhoseFilesItCouldNotLookAt)
{
    // Only the ID file refuses its stat. The class file stays readable, but the checks below
    // expect it to be untouched too.
    if (!runsWithStatRefused("/SEITO/2019/SEITO_ID_1$"))
        return;
    plat::setArguments({"764"});
    makeDataTree();
    writeBytes(kSchoolPath, cp932Lines(schoolLines()));
    const QByteArray ids = cp932Lines({QStringLiteral("20190001,OLD,10101")});
    const QByteArray class1 = cp932Lines({QStringLiteral("1001,佐藤"), QStringLiteral("10101,OLD,20190001")});
    writeBytes(kIdPath, ids);
    writeBytes(kClassPath, class1);

    rostermk::TMainForm form;
    form.show();
    choose(form, "CBgrade", QStringLiteral("1学年"));
    // The message comes when the grade is chosen, not when the form is shown.
    EXPECT_EQ(takeMessages(), QStringList({notOpened(kIdPath)}));
    // Two saves are called directly through their click handlers and one through its button, and
    // each of the three is expected to give the same refusal.
    form.BsaveAllClick();
    click(form, "Bsave01");
    form.BsaveIdDataClick();
    const QString refused = QStringLiteral(
        "この学年のデータを読み込めなかったため、保存できません。ファイルを確かめてから、学年を選び直して下さい。");
    EXPECT_EQ(takeMessages(), QStringList({refused, refused, refused}));
    EXPECT_EQ(readBytes(kIdPath), ids);
    EXPECT_EQ(readBytes(kClassPath), class1);
}

TEST_F(UnreadableFileTest, TermsetSavesNoTerminalFileItCouldNotLookAt)
{
    // No data tree is made here, because the terminal file is the only file that termset is given.
    if (!runsWithStatRefused("/ENV/tvsys_tanmatu.txt$"))
        return;
    plat::setArguments({"714"});
    const QByteArray terminal = "1,D\r\n2,7\r\n";
    writeBytes(tavor::kTanmatuPath, terminal);

    termset::TMainForm form;
    form.show();
    EXPECT_EQ(takeMessages(), QStringList({notOpened(tavor::kTanmatuPath)}));
    // Both update buttons try to write the terminal file, and each gets the refusal.
    click(form, "BkousinDrive");
    click(form, "BkousinTanmatu");
    const QString refused =
        QStringLiteral("ファイル C:\\Tavor\\ENV\\tvsys_tanmatu.txt を読み込めなかったため、保存していません。");
    EXPECT_EQ(takeMessages(), QStringList({refused, refused}));
    EXPECT_EQ(readBytes(tavor::kTanmatuPath), terminal);
}

TEST_F(UnreadableFileTest, CampuscfgSavesNoSchoolFileItCouldNotLookAt)
{
    if (!runsWithStatRefused("/ENV/tvsys_school.txt$"))
        return;
    plat::setArguments({"592"});
    makeDataTree();
    writeBytes(tavor::kTanmatuPath, "1,0\r\n2,7\r\n");
    const QByteArray school = cp932Lines(schoolLines());
    writeBytes(kSchoolPath, school);

    campuscfg::TMainForm form;
    form.show();
    EXPECT_EQ(takeMessages(), QStringList({notOpened(kSchoolPath)}));
    // The new school name is typed only to give the save something to write; the file must keep
    // its old bytes.
    type(form, "Eschname", QStringLiteral("新しい学校"));
    click(form, "Bkousin");
    EXPECT_EQ(takeMessages(),
              QStringList({QStringLiteral("ファイル \\TavorData\\ENV\\tvsys_school.txt を読み込めなかったため、保存していません。")}));
    EXPECT_EQ(readBytes(kSchoolPath), school);
}
