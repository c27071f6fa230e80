/*
 * Drives the terminal settings window through its named controls, using simulated mouse and
 * keyboard input, and checks what it shows and the bytes it leaves in the terminal file and in the
 * registry file under the data folder. The fixture sets the launch argument before each test
 * because the form reads it while it is being constructed. start() builds and shows a form, and
 * the static helpers reach its controls by object name. Each test seeds files with writeBytes,
 * builds the form, acts on it, then compares takeMessages() and readBytes() with the expected
 * text. The terminal file holds two CRLF-ended lines, key 1 for the drive field and key 2 for the
 * terminal number.
 */
#include "termset/mainform.h"

#include "common/launch.h"
#include "common/tanmatu.h"
#include "common/textrules.h"
#include "platform/host.h"
#include "platform/cmdline.h"
#include "platform/app.h"
#include "testsupport/tavortest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace termset;
using tavor::kTanmatuPath;

class TermsetFormTest : public TavorTest {
protected:
    void SetUp() override
    {
        TavorTest::SetUp();
        // Every test starts from the accepted argument "714". The refusal test replaces it and
        // resets the end request itself before each form it builds.
        plat::setArguments({"714"});
    }

    // The form is shown so that clicks reach its controls and isVisible() checks mean something.
    // The unique_ptr destroys it when the test ends.
    std::unique_ptr<TMainForm> start()
    {
        auto form = std::make_unique<TMainForm>();
        form->show();
        return form;
    }
    template <typename W>
    static W* get(TMainForm& form, const char* name)
    {
        // A missing control is recorded as a non-fatal failure, and the null pointer is still
        // returned.
        W* widget = form.findChild<W*>(QLatin1String(name));
        if (!widget)
            ADD_FAILURE() << "no control " << name;
        return widget;
    }
    static void click(TMainForm& form, const char* name)
    {
        // QTest clicks at the button's centre, which fires clicked() as a user's press would.
        QTest::mouseClick(get<QPushButton>(form, name), Qt::LeftButton);
    }
    static QString number(TMainForm& form) { return get<QLineEdit>(form, "EtanmatuNUM")->text(); }
    static QString label(TMainForm& form) { return get<QLabel>(form, "Ldatadrive")->text(); }
    static QComboBox* drives(TMainForm& form) { return get<QComboBox>(form, "DCBdatadrive"); }
    static QCheckBox* box(TMainForm& form) { return get<QCheckBox>(form, "CBdatadrive"); }
    // Picks drive `letter` in the drive list as a user does, with the keyboard.
    static void pickDrive(TMainForm& form, const QString& letter)
    {
        QComboBox* list = drives(form);
        // The search is by item data, the bare drive letter such as "F", not by the shown text
        // such as "D: [...]". A failed ASSERT only returns from this helper.
        const int target = list->findData(letter);
        ASSERT_GE(target, 0) << letter.toStdString();
        list->setFocus();
        // Each arrow key moves one item toward the target, so the form reacts to every step as it
        // would to a user's choice. The loop ends because findData returned an index inside the
        // list.
        while (list->currentIndex() != target)
            QTest::keyClick(list, list->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
    }

    // The path has no drive, so it names the registry under the default data root. Prefixing "E:"
    // points it at drive E instead.
    const QString registry = QStringLiteral("\\TavorData\\ENV\\tanmatuList.txt");
};

TEST_F(TermsetFormTest, WindowControlsAndHints)
{
    // A drive field of 0 means no drive name is used, and 3 is the stored terminal number.
    writeBytes(kTanmatuPath, "1,0\r\n2,3\r\n");
    auto form = start();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Tavor　端末設定"));
    EXPECT_EQ(box(*form)->text(), QStringLiteral("ドライブ名を使用しない"));
    EXPECT_EQ(get<QPushButton>(*form, "BkousinDrive")->text(), QStringLiteral("データドライブ更新・登録"));
    EXPECT_EQ(get<QPushButton>(*form, "BgetTanmatuNum")->text(), QStringLiteral("端末番号取得"));
    EXPECT_EQ(get<QPushButton>(*form, "BkousinTanmatu")->text(), QStringLiteral("端末番号更新・登録"));
    EXPECT_EQ(get<QPushButton>(*form, "BBclose")->text(), QStringLiteral("閉じる"));
    EXPECT_EQ(get<QPushButton>(*form, "BgetTanmatuNum")->statusTip(),
              QStringLiteral("端末番号を設定する場合は、このボタンをクリックして、登録する番号を取得して下さい。"));
    EXPECT_EQ(get<QLineEdit>(*form, "EtanmatuNUM")->statusTip(),
              get<QPushButton>(*form, "BgetTanmatuNum")->statusTip());
    // The number edit must not open an input method, so digits are typed directly.
    EXPECT_FALSE(takesInputMethod(get<QLineEdit>(*form, "EtanmatuNUM")));
    // The drive list shows the drive folders, the current drive first chosen.
    EXPECT_EQ(drives(*form)->count(), 2);
    EXPECT_EQ(drives(*form)->currentData().toString(), "D");
    EXPECT_TRUE(drives(*form)->currentText().startsWith("D: ["));
}

TEST_F(TermsetFormTest, FirstStartCreatesDefaultsAndProposesTerminalZero)
{
    auto form = start();
    // With no terminal file and no registry, two messages come in this order: the defaults were
    // created, then terminal 0 is proposed.
    EXPECT_EQ(takeMessages(), QStringList({kDefaultsCreatedMessage, kTerminalZeroMessage}));
    // The defaults are drive field 0 and number 0.
    EXPECT_EQ(readBytes(kTanmatuPath), "1,0\r\n2,0\r\n");
    EXPECT_TRUE(QDir(host("C:\\Tavor\\ENV")).exists());
    EXPECT_TRUE(box(*form)->isChecked());
    EXPECT_EQ(label(*form), QStringLiteral("ドライブ名を使用しない"));
    EXPECT_TRUE(drives(*form)->isHidden());
    EXPECT_EQ(number(*form), "0");
    EXPECT_FALSE(plat::endRequested());
}

TEST_F(TermsetFormTest, FirstStartProposesAFreeNumberWithoutSavingIt)
{
    makeDataTree();
    // Numbers 0, 1 and 3 are taken, so 2 is the smallest free one.
    writeBytes(registry, "0,PC00\r\n1,PC01\r\n3,PC03\r\n");
    auto form = start();
    EXPECT_EQ(takeMessages(), QStringList({kDefaultsCreatedMessage}));
    EXPECT_EQ(number(*form), "2");
    // The proposal only fills the edit; neither file changes until a save button is pressed.
    EXPECT_EQ(readBytes(kTanmatuPath), "1,0\r\n2,0\r\n");
    EXPECT_EQ(readBytes(registry), "0,PC00\r\n1,PC01\r\n3,PC03\r\n");
}

TEST_F(TermsetFormTest, ExistingFileIsShownAsIs)
{
    QDir().mkpath(host("E:\\"));
    writeBytes(kTanmatuPath, "2,15\r\n1,E\r\n");
    auto form = start();
    EXPECT_FALSE(box(*form)->isChecked());
    EXPECT_FALSE(drives(*form)->isHidden());
    EXPECT_EQ(label(*form), QStringLiteral("E: ドライブに配置"));
    EXPECT_EQ(number(*form), "15");
    EXPECT_EQ(form->state().dataRoot, "E:");
    EXPECT_EQ(drives(*form)->currentData().toString(), "E"); // the list shows the drive read
}

TEST_F(TermsetFormTest, RefusedWithoutLaunchCodeButStillCreatesTheFile)
{
    // Three refused cases: no argument, a non-number and a different number.
    for (const QStringList& args : {QStringList(), QStringList({"abc"}), QStringList({"715"})}) {
        plat::setArguments(args);
        plat::resetEndRequest();
        // The terminal folder is removed so that each round creates the defaults again and gives
        // the same three messages.
        QDir(host("C:\\Tavor")).removeRecursively();
        TMainForm form;
        EXPECT_EQ(takeMessages(), QStringList({tavor::StandaloneRefusedMessage(), kDefaultsCreatedMessage,
                                               kTerminalZeroMessage}));
        EXPECT_TRUE(plat::endRequested());
        EXPECT_EQ(readBytes(kTanmatuPath), "1,0\r\n2,0\r\n");
        // A refused form ends at once: the run returns 0 and the window never appears.
        EXPECT_EQ(plat::runMainWindow(&form), 0);
        EXPECT_FALSE(form.isVisible());
    }
    // The argument "0714" is accepted as well as "714".
    plat::setArguments({"0714"});
    plat::resetEndRequest();
    TMainForm form;
    EXPECT_FALSE(plat::endRequested());
}

TEST_F(TermsetFormTest, PickedDriveIsWrittenAndTickingWritesNoDrive)
{
    QDir().mkpath(host("F:\\"));
    writeBytes(kTanmatuPath, "1,0\r\n2,5\r\n");
    auto form = start();
    // Filling the drive list at start does not set a data root while the box is ticked.
    EXPECT_EQ(form->state().dataRoot, ""); // filling the list changed nothing

    // The click is placed near the left edge, on the indicator, as a user would click it.
    QTest::mouseClick(box(*form), Qt::LeftButton, {}, QPoint(5, box(*form)->height() / 2));
    EXPECT_FALSE(box(*form)->isChecked());
    EXPECT_EQ(label(*form), QStringLiteral("ドライブ名を指定して下さい。"));
    EXPECT_FALSE(drives(*form)->isHidden());
    EXPECT_EQ(form->state().dataRoot, ""); // the box alone changes no drive

    pickDrive(*form, "F");
    EXPECT_EQ(label(*form), QStringLiteral("F: ドライブに配置"));
    EXPECT_EQ(form->state().dataRoot, "F:");
    // Picking a drive only changes the state; the file is written by the save button.
    EXPECT_EQ(readBytes(kTanmatuPath), "1,0\r\n2,5\r\n"); // nothing saved yet

    click(*form, "BkousinDrive");
    EXPECT_EQ(takeMessages(), QStringList({kUpdatedMessage}));
    EXPECT_EQ(readBytes(kTanmatuPath), "1,F\r\n2,5\r\n");

    box(*form)->click();
    // This label differs by one character from the one shown at start when the defaults were
    // created.
    EXPECT_EQ(label(*form), QStringLiteral("ドライブ名は使用しない"));
    EXPECT_TRUE(drives(*form)->isHidden());
    click(*form, "BkousinDrive");
    EXPECT_EQ(takeMessages(), QStringList({kUpdatedMessage}));
    EXPECT_EQ(readBytes(kTanmatuPath), "1,0\r\n2,5\r\n");
    EXPECT_EQ(form->state().dataRoot, ""); // the registry follows the box
    // Clearing the box again restores the drive picked earlier, because the pick is kept while the
    // box is ticked.
    box(*form)->click();
    EXPECT_EQ(form->state().dataRoot, "F:");
}

TEST_F(TermsetFormTest, RegistryLiesWhereTheTerminalFileSaysTheDataLies)
{
    // Registry entries carry this machine's name in code page 932 bytes.
    const QByteArray name = cp932(plat::computerName());
    makeDataTree();
    QDir().mkpath(host("E:\\TavorData\\ENV"));
    writeBytes(registry, "1,PC01\r\n");
    writeBytes(kTanmatuPath, "1,E\r\n2,4\r\n");
    auto form = start();
    // The file said drive E, so the box starts cleared and this click ticks it.
    box(*form)->click(); // ticked: the data on the current drive
    click(*form, "BgetTanmatuNum");
    // The number is searched in the default root's registry, where only 1 is taken, so 0 is free.
    EXPECT_EQ(number(*form), "0");
    click(*form, "BkousinTanmatu");
    EXPECT_EQ(takeMessages(), QStringList({kUpdatedMessage}));
    EXPECT_EQ(readBytes(kTanmatuPath), "1,0\r\n2,0\r\n");
    // Ticked, the file gets drive field 0 and the entry is appended on the default root, leaving
    // E: untouched.
    EXPECT_EQ(readBytes(registry), "1,PC01\r\n0," + name + "\r\n");
    EXPECT_EQ(readBytes("E:" + registry), "<missing>");

    // Clearing the box returns to drive E, so the next registration writes "1,E" and creates the
    // registry on E:.
    box(*form)->click(); // cleared again: the drive read at start
    click(*form, "BkousinTanmatu");
    EXPECT_EQ(takeMessages(), QStringList({kUpdatedMessage}));
    EXPECT_EQ(readBytes(kTanmatuPath), "1,E\r\n2,0\r\n");
    EXPECT_EQ(readBytes("E:" + registry), "0," + name + "\r\n");
}

TEST_F(TermsetFormTest, ClearedBoxWithoutPickedDriveWritesTheDriveShown)
{
    writeBytes(kTanmatuPath, "1,0\r\n2,5\r\n");
    auto form = start();
    // The file starts with field 0, so the box starts ticked and this click clears it. No drive is
    // picked, so the list's current drive D is used.
    box(*form)->click();
    click(*form, "BkousinDrive");
    EXPECT_EQ(takeMessages(), QStringList({kUpdatedMessage}));
    EXPECT_EQ(readBytes(kTanmatuPath), "1,D\r\n2,5\r\n");
    EXPECT_EQ(form->state().dataRoot, "D:");
    EXPECT_EQ(label(*form), QStringLiteral("D: ドライブに配置"));
}

TEST_F(TermsetFormTest, NumberSearchChangesOnlyTheEdit)
{
    makeDataTree();
    writeBytes(kTanmatuPath, "1,0\r\n2,5\r\n");
    writeBytes(registry, "0,PC00\r\n5,PC05\r\n");
    auto form = start();
    // 0 and 5 are taken, so the search proposes 1. Neither file is written.
    click(*form, "BgetTanmatuNum");
    EXPECT_EQ(number(*form), "1");
    EXPECT_EQ(readBytes(kTanmatuPath), "1,0\r\n2,5\r\n");
    EXPECT_EQ(readBytes(registry), "0,PC00\r\n5,PC05\r\n");

    // An empty registry gives terminal 0 together with the same message as at first start.
    writeBytes(registry, "");
    click(*form, "BgetTanmatuNum");
    EXPECT_EQ(takeMessages(), QStringList({kTerminalZeroMessage}));
    EXPECT_EQ(number(*form), "0");
}

TEST_F(TermsetFormTest, TerminalButtonWritesTheFileAndRegisters)
{
    const QByteArray name = cp932(plat::computerName());
    makeDataTree();
    writeBytes(kTanmatuPath, "1,0\r\n2,5\r\n");
    writeBytes(registry, "1,PC01\r\n7,OLDPC\r\n");
    auto form = start();
    QLineEdit* edit = get<QLineEdit>(*form, "EtanmatuNUM");
    edit->selectAll();
    // Typing replaces the selected text, so the edit holds "7" alone.
    QTest::keyClicks(edit, "7");
    click(*form, "BkousinTanmatu");
    EXPECT_EQ(takeMessages(), QStringList({kUpdatedMessage}));
    EXPECT_EQ(readBytes(kTanmatuPath), "1,0\r\n2,7\r\n");
    // The existing entry with key 7 is replaced in place, keeping its position after 1.
    EXPECT_EQ(readBytes(registry), "1,PC01\r\n7," + name + "\r\n");

    edit->selectAll();
    // Keys are compared as text, so "07" does not match "7" and is appended as a new line.
    QTest::keyClicks(edit, "07");
    click(*form, "BkousinTanmatu");
    EXPECT_EQ(takeMessages(), QStringList({kUpdatedMessage}));
    EXPECT_EQ(readBytes(kTanmatuPath), "1,0\r\n2,07\r\n");
    EXPECT_EQ(readBytes(registry), "1,PC01\r\n7," + name + "\r\n07," + name + "\r\n");
}

TEST_F(TermsetFormTest, RegistryFollowsTheDataDrive)
{
    QDir().mkpath(host("E:\\"));
    // Registering without a search uses the number read from the file, 3, and the drive E from the
    // file.
    writeBytes(kTanmatuPath, "1,E\r\n2,3\r\n");
    auto form = start();
    click(*form, "BkousinTanmatu");
    EXPECT_EQ(takeMessages(), QStringList({kUpdatedMessage}));
    // The registry is created on E: only; the default root stays without one.
    EXPECT_EQ(readBytes("E:" + registry), "3," + cp932(plat::computerName()) + "\r\n");
    EXPECT_EQ(readBytes(registry), "<missing>");
}

TEST_F(TermsetFormTest, NumberThatWouldNotReadBackIsRefused)
{
    writeBytes(kTanmatuPath, "1,0\r\n2,5\r\n");
    auto form = start();
    // A space, a comma and a double quote are each refused with the same message prefix, before
    // either file is written.
    for (const char* typed : {"1 2", "1,2", "\"3"}) {
        get<QLineEdit>(*form, "EtanmatuNUM")->setText(QString::fromLatin1(typed));
        click(*form, "BkousinTanmatu");
        const QStringList messages = takeMessages();
        ASSERT_EQ(messages.size(), 1) << typed;
        EXPECT_TRUE(messages.at(0).startsWith(QStringLiteral("端末番号に保存できない文字"))) << typed;
        EXPECT_EQ(readBytes(kTanmatuPath), "1,0\r\n2,5\r\n");
        EXPECT_EQ(readBytes(registry), "<missing>");
    }
    // Anything else is written as typed, number or not.
    get<QLineEdit>(*form, "EtanmatuNUM")->setText("A-1");
    // The drive save button also writes the number line, taking the edit text as typed.
    click(*form, "BkousinDrive");
    EXPECT_EQ(takeMessages(), QStringList({kUpdatedMessage}));
    EXPECT_EQ(readBytes(kTanmatuPath), "1,0\r\n2,A-1\r\n");
}

TEST_F(TermsetFormTest, UnreachableDataDriveEndsTheActionWithTheErrorMessage)
{
    // With no folder for drive Q, creating the data folder fails during registration.
    writeBytes(kTanmatuPath, "1,Q\r\n2,5\r\n"); // no drive Q on this computer
    auto form = start();
    click(*form, "BkousinTanmatu");
    // The failure becomes the single message naming the folder, and the action stops there.
    EXPECT_EQ(takeMessages(), QStringList({QStringLiteral("フォルダ Q:\\TavorData を作成できません。")}));
    EXPECT_TRUE(form->isVisible()); // the program goes on
}

TEST_F(TermsetFormTest, CloseAsksAndSavesNothing)
{
    writeBytes(kTanmatuPath, "1,0\r\n2,5\r\n");
    auto form = start();
    // The edit and the box are changed first to show that closing discards changes not yet saved.
    get<QLineEdit>(*form, "EtanmatuNUM")->setText("9");
    box(*form)->click();
    click(*form, "BBclose");
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(readBytes(kTanmatuPath), "1,0\r\n2,5\r\n");
}

TEST_F(TermsetFormTest, DriveFieldThatIsNoLetterIsReadAsNoneAndSaid)
{
    QTemporaryDir outside;
    const QByteArray path = QFile::encodeName(outside.path());
    // The drive field holds a full path instead of a letter.
    writeBytes(kTanmatuPath, "1," + path + "\r\n2,5\r\n");
    auto form = start();
    // The message joins the bad-drive text and the request to pick a drive, separated by a
    // newline.
    EXPECT_EQ(takeMessages(), QStringList({tavor::BadDriveMessage(outside.path()) + QStringLiteral("\nドライブ名を指定して下さい。")}));
    EXPECT_FALSE(box(*form)->isChecked());
    EXPECT_EQ(label(*form), QStringLiteral("ドライブ名を指定して下さい。"));
    EXPECT_EQ(form->state().dataRoot, "");

    // Registering writes on the drive the list shows, never into the folder named.
    click(*form, "BkousinTanmatu");
    EXPECT_EQ(takeMessages(), QStringList({kUpdatedMessage}));
    // The drive shown in the list, D, is written, and the named folder stays empty.
    EXPECT_EQ(readBytes(kTanmatuPath), "1,D\r\n2,5\r\n");
    EXPECT_TRUE(QDir(outside.path()).isEmpty());
}

TEST_F(TermsetFormTest, InputMethodCharactersAreSavedAsCodePage932HoldsThem)
{
    writeBytes(kTanmatuPath, "1,0\r\n2,5\r\n");
    auto form = start();
    // U+2212 is the minus sign.
    get<QLineEdit>(*form, "EtanmatuNUM")->setText(QStringLiteral("7\u22121"));
    click(*form, "BkousinDrive");
    EXPECT_EQ(takeMessages(), QStringList({kUpdatedMessage}));
    // The minus sign is stored as the code page 932 bytes of U+FF0D, the fullwidth hyphen-minus,
    // because the file is written in that code page.
    EXPECT_EQ(readBytes(kTanmatuPath), "1,0\r\n2,7" + cp932(QStringLiteral("\uFF0D")) + "1\r\n");
}
