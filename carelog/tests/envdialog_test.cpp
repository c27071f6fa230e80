#include "common/passscramble.h"
#include "carelog/envdialog.h"
#include "carelog/envparts.h"
#include "carelog/mainform.h"
#include "carelog/users.h"

#include "common/datatree.h"
#include "common/linklabel.h"
#include "formfixture.h"

#include "platform/files.h"

#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <functional>

using namespace carelog;

namespace {

const QString kSaved = QStringLiteral("更新しました。");
const QString kUnknownUser = QStringLiteral("ユーザー名が違います！");
const QString kDuplicateUser = QStringLiteral("既に同名のユーザーが登録されています！");
const QString kUsersChanged = QStringLiteral("他の端末でユーザーの一覧が変更されていたため、保存しませんでした。\n"
                                             "いまの一覧を表示しますので、もう一度変更して下さい。");
const QString kUnstorableUserName = QStringLiteral(
    "ユーザー名に保存できない文字が含まれています。\n"
    "半角のカンマ・スペース・制御文字、先頭の「\"」、Shift-JISにない文字は使用できません（全角スペースは使用できます）。");

class EnvDialogTest : public CarelogFormTest {
protected:
    void SetUp() override
    {
        CarelogFormTest::SetUp();
        writeMasterData();
        start();
    }
    // Starts carelog afresh (reading its files) and logs in.
    void start()
    {
        form = std::make_unique<TMainForm>();
        form->show();
        login(*form);
    }
    void TearDown() override
    {
        form.reset();
        CarelogFormTest::TearDown();
    }

    // Opens the settings dialog from its menu, runs `steps` in it, closes it.
    void inDialog(const std::function<void()>& steps)
    {
        TEnvDialog* d = form->envDialog();
        bool ran = false;
        QTimer::singleShot(0, d, [d, &steps, &ran] {
            ran = true;
            steps();
            d->accept();
        });
        action(*form, "N5")->trigger();
        EXPECT_TRUE(ran);
    }
    TEnvDialog& dialog() { return *form->envDialog(); }
    QPushButton* button(const char* name) { return child<QPushButton>(dialog(), name); }
    void click(const char* name) { button(name)->click(); }
    void clickLink(const char* name) { QTest::mouseClick(child<tavor::LinkLabel>(dialog(), name), Qt::LeftButton); }
    void type(const char* edit, const QString& text, bool enter = false) { typeInto(dialog(), edit, text, enter); }
    QString edit(const char* name) { return editText(dialog(), name); }
    QStringList userLines()
    {
        QStringList lines;
        auto* list = child<QListWidget>(dialog(), "LBhokenuser");
        for (int i = 0; i < list->count(); ++i)
            lines << list->item(i)->text();
        return lines;
    }
    void clickUser(int row)
    {
        auto* list = child<QListWidget>(dialog(), "LBhokenuser");
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    }
    // Enabled state of the panel and of "追加", "変更", "削除", "更新保存".
    QString states()
    {
        QString s;
        s += child<QWidget>(dialog(), "Puserinput")->isEnabled() ? 'P' : '-';
        for (const char* name : {"BaddU", "BeditU", "BdelU", "BsaveUser"})
            s += button(name)->isEnabled() ? name[1] : '-';
        return s;
    }
    int logIn(const QString& user, const QString& password)
    {
        child<QLineEdit>(*form, "Eusername")->setText(user);
        child<QLineEdit>(*form, "Epassword")->setText(password);
        return form->NinsyouCheck();
    }

    // The period grid.
    QTableWidget* grid() { return child<QTableWidget>(dialog(), "SGzigenName"); }
    QString cell(int row, int column) { return grid()->item(row, column)->text(); }
    void clickCell(int row, int column)
    {
        QTableWidget* g = grid();
        g->scrollToItem(g->item(row, column));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualItemRect(g->item(row, column)).center());
    }
    void pickName(const QString& name)
    {
        auto* list = child<QListWidget>(dialog(), "LBzigenmeiList");
        QListWidgetItem* item = list->findItems(name, Qt::MatchExactly).value(0);
        ASSERT_NE(item, nullptr);
        list->scrollToItem(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    }
    void setRow(int row, const QString& name, const QString& start, const QString& end)
    {
        pickName(name);
        clickCell(row, 1);
        type("Ezikoku", start);
        clickCell(row, 2);
        type("Ezikoku", end);
        clickCell(row, 3);
    }
    QStringList rowTexts(int row) { return {cell(row, 0), cell(row, 1), cell(row, 2), cell(row, 3)}; }

    std::unique_ptr<TMainForm> form;
};

} // namespace

TEST_F(EnvDialogTest, AddChangeDeleteAndSaveUsers)
{
    inDialog([&] {
        EXPECT_EQ(dialog().windowTitle(), QStringLiteral("Medora・設定"));
        EXPECT_EQ(userLines(), QStringList{"sickbaymgr,YRXEQQXPBK"});
        EXPECT_EQ(states(), "-----");
        clickLink("Ladduser");
        EXPECT_EQ(states(), "Pa---");
        type("Euser", "nurse1", true);
        EXPECT_TRUE(dialog().focusWidget() == child<QLineEdit>(dialog(), "Epass"));
        type("Epass", "kango1", true);
        EXPECT_EQ(edit("Epass2"), "JDTRY$");
        EXPECT_EQ(text(dialog(), "Lpass"), QStringLiteral("デコード"));
        clickLink("Lpass");
        EXPECT_EQ(edit("Epass2"), "kango1");
        EXPECT_EQ(text(dialog(), "Lpass"), QStringLiteral("エンコード"));
        click("BaddU");
        EXPECT_EQ(userLines(), QStringList({"sickbaymgr,YRXEQQXPBK", "nurse1,JDTRY$"}));
        EXPECT_EQ(states(), "----s");
        EXPECT_EQ(edit("Euser"), "");

        // A picked account shows its password decoded and its stored form.
        clickUser(1);
        EXPECT_EQ(states(), "P-eds");
        EXPECT_EQ(edit("Euser"), "nurse1");
        EXPECT_EQ(edit("Epass"), "kango1");
        EXPECT_EQ(edit("Epass2"), "JDTRY$");
        clickLink("Lpass");
        EXPECT_EQ(edit("Epass2"), "kango1");
        type("Epass", "kango2");
        click("BeditU");
        clickUser(0);
        click("BdelU");
        EXPECT_EQ(userLines(), QStringList{"nurse1,JDTRYe"});
        EXPECT_EQ(states(), "----s");
        click("BsaveUser");
        EXPECT_EQ(takeMessages(), QStringList{kSaved});
        EXPECT_EQ(states(), "-----");
    });
    EXPECT_EQ(readBytes(tavor::kHokenUserPath), "nurse1,JDTRYe\r\n");
    // The login follows the saved list at once: the new account opens,
    // the removed one no longer does.
    EXPECT_EQ(logIn("nurse1", "kango2"), 1);
    EXPECT_EQ(logIn("sickbaymgr", "sickbaymgr"), -1);
    EXPECT_EQ(takeMessages(), QStringList{kUnknownUser});
    // The next opening starts from the saved list.
    inDialog([&] { EXPECT_EQ(userLines(), QStringList{"nurse1,JDTRYe"}); });
}

TEST_F(EnvDialogTest, RefusalsKeepTheListAndTheFile)
{
    writeBytes(tavor::kHokenUserPath, "sickbaymgr,YRXEQQXPBK\r\nbad line,x\r\n");
    start(); // reads the file with the odd line
    inDialog([&] {
        // Empty fields only move the focus.
        clickLink("Ladduser");
        click("BaddU");
        EXPECT_TRUE(dialog().focusWidget() == child<QLineEdit>(dialog(), "Euser"));
        type("Euser", "sickbaymgr");
        click("BaddU");
        EXPECT_TRUE(dialog().focusWidget() == child<QLineEdit>(dialog(), "Epass"));
        const std::pair<QString, QString> refused[] = {
            {"sickbaymgr", kDuplicateUser}, {"a,b", kUnstorableUserName}};
        for (const auto& [user, message] : refused) {
            type("Euser", user);
            type("Epass", "x");
            click("BaddU");
            EXPECT_EQ(takeMessages(), QStringList{message});
            EXPECT_EQ(edit("Euser"), user); // the input stays as typed
        }
        type("Euser", "nurse");
        for (const auto& [password, message] :
             {std::pair<QString, QString>{"pass word", QStringLiteral("使用できない文字が含まれています！")},
              {"abcdefghij0123456789x", QStringLiteral("パスワードは半角２０文字以下です！")}}) {
            type("Epass", password);
            click("BaddU");
            EXPECT_EQ(takeMessages(), QStringList{message});
        }
        EXPECT_EQ(userLines().size(), 2);

        // A line that is no account cannot be picked.
        click("BcanU");
        clickUser(1);
        EXPECT_EQ(states(), "-----");
        // "変更" to a name another line has is refused.
        clickLink("Ladduser");
        type("Euser", "nurse");
        type("Epass", "x");
        click("BaddU");
        clickUser(2);
        type("Euser", "sickbaymgr");
        click("BeditU");
        EXPECT_EQ(takeMessages(), QStringList{kDuplicateUser});
        EXPECT_EQ(userLines().at(2), "nurse,O");
    });
    EXPECT_EQ(readBytes(tavor::kHokenUserPath), "sickbaymgr,YRXEQQXPBK\r\nbad line,x\r\n");
}

TEST_F(EnvDialogTest, NothingUnsavedOutlivesTheDialog)
{
    inDialog([&] {
        clickLink("Ladduser");
        type("Euser", "temp");
        type("Epass", "temp1");
        click("BaddU");
        EXPECT_EQ(userLines().size(), 2);
        // Only "更新保存" writes; a list without a usable account is not saved.
        clickUser(0);
        click("BdelU");
        clickUser(0);
        click("BdelU");
        EXPECT_TRUE(userLines().isEmpty());
        click("BsaveUser");
        EXPECT_EQ(takeMessages(), QStringList{QStringLiteral(
                                      "ユーザーが１件も登録されていません！\nこのままでは誰もログインできないため、保存しません。")});
        EXPECT_TRUE(button("BsaveUser")->isEnabled());
    });
    EXPECT_EQ(readBytes(tavor::kHokenUserPath), "sickbaymgr,YRXEQQXPBK\r\n");
    inDialog([&] {
        EXPECT_EQ(userLines(), QStringList{"sickbaymgr,YRXEQQXPBK"});
        EXPECT_EQ(states(), "-----");
    });
    EXPECT_EQ(logIn("temp", "temp1"), -1);
    EXPECT_EQ(takeMessages(), QStringList{kUnknownUser});
}

TEST_F(EnvDialogTest, PeriodGridClicks)
{
    inDialog([&] {
        EXPECT_EQ(text(dialog(), "Lzigeninfo"), QStringLiteral("６時限（4+2)"));
        EXPECT_EQ(rowTexts(0), QStringList({QStringLiteral(" 時限"), QStringLiteral("時限名"),
                                            QStringLiteral("開始時間"), QStringLiteral("終了時間")}));
        EXPECT_EQ(rowTexts(1), QStringList({QStringLiteral("1 コマ目"), QStringLiteral("1時間目"), "08:50", "09:40"}));
        EXPECT_EQ(cell(24, 0), QStringLiteral("24 コマ目"));
        EXPECT_EQ(edit("Ezikoku"), "hh:mm");

        // A picked name is set once; a time cell takes the edit's text as typed.
        pickName(QStringLiteral("昼休み"));
        clickCell(3, 1);
        EXPECT_EQ(cell(3, 1), QStringLiteral("昼休み"));
        clickCell(4, 1);
        EXPECT_EQ(cell(4, 1), "");
        type("Ezikoku", "12:30");
        clickCell(3, 2);
        type("Ezikoku", "13;10");
        clickCell(3, 3);
        EXPECT_EQ(rowTexts(3).mid(1), QStringList({QStringLiteral("昼休み"), "12:30", "13;10"}));
        // A name set in the grid is the period's name at once, saved or not.
        EXPECT_EQ(PeriodName(form->state().zigen, 3), QStringLiteral("昼休み"));
        // "クリックしたセルをリセット" empties the next clicked cell only.
        click("BselCls");
        clickCell(1, 2);
        EXPECT_EQ(cell(1, 2), "");
        clickCell(1, 2);
        EXPECT_EQ(cell(1, 2), "13;10");
        click("BresetZikoku");
        EXPECT_EQ(edit("Ezikoku"), "");
        // Typing into a cell changes it as well.
        grid()->item(1, 2)->setText("08:50");
        EXPECT_EQ(form->state().zigen.starts.at(0), "08:50");

        // Marking rows: one at a time.
        EXPECT_FALSE(button("Binsert")->isEnabled());
        clickCell(3, 0);
        EXPECT_EQ(cell(3, 0), QStringLiteral("*3 コマ目"));
        EXPECT_TRUE(button("Binsert")->isEnabled());
        clickCell(5, 0);
        EXPECT_EQ(cell(3, 0), QStringLiteral("3 コマ目"));
        EXPECT_EQ(cell(5, 0), QStringLiteral("*5 コマ目"));
        clickCell(5, 0);
        EXPECT_EQ(cell(5, 0), QStringLiteral("5 コマ目"));
        EXPECT_FALSE(button("Bdelete")->isEnabled());
        clickCell(0, 0); // the title cell does nothing
        EXPECT_FALSE(button("Bdelete")->isEnabled());

        // Insert at row 2 moves rows 2 to 20 down; delete at row 2 moves them back.
        for (int r = 4; r <= 24; ++r) {
            grid()->item(r, 1)->setText(QStringLiteral("r%1").arg(r));
        }
        clickCell(2, 0);
        click("Binsert");
        EXPECT_EQ(cell(2, 0), QStringLiteral("2 コマ目"));
        EXPECT_FALSE(button("Binsert")->isEnabled());
        EXPECT_EQ(rowTexts(2).mid(1), QStringList({"", "", ""}));
        EXPECT_EQ(rowTexts(3).mid(1), QStringList({QStringLiteral("2時間目"), "09:50", "10:40"}));
        EXPECT_EQ(cell(21, 1), "r20");
        EXPECT_EQ(cell(22, 1), "r22"); // rows 22 to 24 do not move; row 21's old name is gone
        clickCell(2, 0);
        click("Bdelete");
        EXPECT_EQ(rowTexts(2).mid(1), QStringList({QStringLiteral("2時間目"), "09:50", "10:40"}));
        EXPECT_EQ(cell(19, 1), "r19");
        EXPECT_EQ(cell(20, 1), ""); // row 20 ends empty
        EXPECT_EQ(cell(21, 1), "r20");

        // "リセット" empties rows 1 to 15 only.
        click("BzigenCls");
        EXPECT_EQ(rowTexts(1).mid(1), QStringList({"", "", ""}));
        EXPECT_EQ(cell(15, 1), "");
        EXPECT_EQ(cell(16, 1), "r16");
    });
}

TEST_F(EnvDialogTest, SavedTimetableTakesEffectAtOnce)
{
    auto& tab = form->tab();
    // Before: 9:55 lies in the second period.
    EXPECT_EQ(form->ZikokuInput(VisitTime::In, "9:55"), 0);
    EXPECT_EQ(tagOf(*form, "Lingen"), 2);
    inDialog([&] {
        click("BzigenCls");
        setRow(1, QStringLiteral("朝"), "8:30", "8:45");
        setRow(2, QStringLiteral("1時間目"), "8:50", "9:40");
        setRow(3, QStringLiteral("休み時間"), "9:40", "9:50");
        setRow(4, QStringLiteral("2時間目"), "9:50", "10:40");
        // A refused table writes nothing.
        setRow(5, QStringLiteral("3時間目"), "10:50", "10:45");
        click("BzigenName");
        EXPECT_EQ(takeMessages(),
                  QStringList{QStringLiteral("5 コマ目の終了時間が開始時間より前です！")});
        // So is a row that starts before the row above it ends.
        setRow(5, QStringLiteral("3時間目"), "9:00", "9:30");
        click("BzigenName");
        EXPECT_EQ(takeMessages(),
                  QStringList{QStringLiteral("5 コマ目の開始時間が4 コマ目の終了時間より前です！\n"
                                             "時限は時刻の順に、重ならないように設定して下さい。")});
        EXPECT_EQ(readBytes(tavor::kZigenPath),
                  cp932Lines({QStringLiteral("1時間目,530,580"), QStringLiteral("2時間目,590,640")}));
        click("BselCls");
        clickCell(5, 1);
        click("BzigenName");
        EXPECT_EQ(takeMessages(), QStringList{kSaved});
        // The reload shows the times as HH:MM.
        EXPECT_EQ(rowTexts(1).mid(1), QStringList({QStringLiteral("朝"), "08:30", "08:45"}));
    });
    EXPECT_EQ(readBytes(tavor::kZigenPath),
              cp932Lines({QStringLiteral("朝,510,525"), QStringLiteral("1時間目,530,580"),
                          QStringLiteral("休み時間,580,590"), QStringLiteral("2時間目,590,640")}));
    // The same typed time now falls into the fourth row's period.
    tab.Einroom->setText("9:55");
    QTest::keyClick(tab.Einroom, Qt::Key_Return);
    EXPECT_EQ(tagOf(*form, "Lingen"), 4);
    EXPECT_EQ(text(*form, "Lingen"), QStringLiteral("2時間目"));
    form->ZikokuInput(VisitTime::In, "9:45");
    EXPECT_EQ(text(*form, "Lingen"), QStringLiteral("休み時間"));
}

TEST_F(EnvDialogTest, AFailedSaveChangesNothing)
{
    QDir(host("\\TavorData\\HOKENSITU\\env")).removeRecursively();
    inDialog([&] {
        clickLink("Ladduser");
        type("Euser", "nurse1");
        type("Epass", "kango1");
        click("BaddU");
        click("BsaveUser");
        // The lock beside the file is the first thing the save cannot make.
        EXPECT_EQ(takeMessages(),
                  QStringList{QStringLiteral("ファイル \\TavorData\\HOKENSITU\\env\\tvhoken_user.lock を作成できません。")});
        EXPECT_TRUE(button("BsaveUser")->isEnabled());
    });
    EXPECT_EQ(logIn("nurse1", "kango1"), -1);
    EXPECT_EQ(takeMessages(), QStringList{kUnknownUser});
    EXPECT_EQ(logIn("sickbaymgr", "sickbaymgr"), 1);
}

TEST_F(EnvDialogTest, TimetableKeepsTheEncodingItWasReadIn)
{
    writeBytes(tavor::kZigenPath, "\xEF\xBB\xBF" + QStringLiteral("朝,480,520\r\n").toUtf8());
    start();
    inDialog([&] {
        pickName(QStringLiteral("昼休み"));
        clickCell(2, 1);
        type("Ezikoku", "12:30");
        clickCell(2, 2);
        type("Ezikoku", "13:10");
        clickCell(2, 3);
        click("BzigenName");
        EXPECT_EQ(takeMessages(), QStringList{kSaved});
    });
    EXPECT_EQ(readBytes(tavor::kZigenPath),
              "\xEF\xBB\xBF" + QStringLiteral("朝,480,520\r\n昼休み,750,790\r\n").toUtf8());
}

namespace {

// One terminal's settings dialog on the shared data drive: its own login
// list and period table, as its carelog read them at start.
struct Terminal {
    explicit Terminal(const QStringList& startUsers) : users{startUsers, tavor::Encoding::Ansi}
    {
        dialog = std::make_unique<TEnvDialog>(users, zigen, QString(), nullptr);
    }
    // Opens the dialog (which reads the users file) and leaves it open.
    void open() { dialog->show(); }
    QStringList shown() const
    {
        auto* list = dialog->findChild<QListWidget*>("LBhokenuser");
        QStringList lines;
        for (int i = 0; i < list->count(); ++i)
            lines << list->item(i)->text();
        return lines;
    }
    void click(const char* button) { dialog->findChild<QPushButton*>(button)->click(); }
    void add(const QString& user, const QString& password)
    {
        QTest::mouseClick(dialog->findChild<tavor::LinkLabel*>("Ladduser"), Qt::LeftButton);
        dialog->findChild<QLineEdit*>("Euser")->setText(user);
        dialog->findChild<QLineEdit*>("Epass")->setText(password);
        click("BaddU");
    }
    void remove(int row)
    {
        auto* list = dialog->findChild<QListWidget*>("LBhokenuser");
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
        click("BdelU");
    }

    tavor::LineList users;
    ZigenTable zigen;
    std::unique_ptr<TEnvDialog> dialog;
};

} // namespace

TEST_F(CarelogFormTest, TwoTerminalsEditingUsersLoseNeitherChange)
{
    const QStringList start{"sickbaymgr,YRXEQQXPBK", "leaver,JDTRY$"};
    writeBytes(tavor::kHokenUserPath, cp932Lines(start));
    Terminal a(start), b(start);
    b.open(); // B opens first and stays open
    a.open();
    a.remove(1);
    a.click("BsaveUser");
    EXPECT_EQ(takeMessages(), QStringList{kSaved});
    EXPECT_EQ(readBytes(tavor::kHokenUserPath), "sickbaymgr,YRXEQQXPBK\r\n");

    // B's save would bring "leaver" back: it saves nothing and shows the file
    // as it now stands.
    b.add("nurse2", "kango2");
    EXPECT_EQ(b.shown(), QStringList({"sickbaymgr,YRXEQQXPBK", "leaver,JDTRY$", "nurse2,JDTRYe"}));
    b.click("BsaveUser");
    EXPECT_EQ(takeMessages(), QStringList{kUsersChanged});
    EXPECT_EQ(readBytes(tavor::kHokenUserPath), "sickbaymgr,YRXEQQXPBK\r\n");
    EXPECT_EQ(b.shown(), QStringList{"sickbaymgr,YRXEQQXPBK"});
    EXPECT_FALSE(b.dialog->findChild<QPushButton*>("BsaveUser")->isEnabled());
    EXPECT_EQ(b.users.lines, start); // B's login keeps what it had

    // Made again on the file as it stands, B's change is saved beside A's.
    b.add("nurse2", "kango2");
    b.click("BsaveUser");
    EXPECT_EQ(takeMessages(), QStringList{kSaved});
    EXPECT_EQ(readBytes(tavor::kHokenUserPath), "sickbaymgr,YRXEQQXPBK\r\nnurse2,JDTRYe\r\n");
    EXPECT_EQ(b.users.lines, QStringList({"sickbaymgr,YRXEQQXPBK", "nurse2,JDTRYe"}));
    // A, still open, has saved once already: its next save is refused too,
    // since B's save came after the list it shows.
    a.add("nurse3", "kango3");
    a.click("BsaveUser");
    EXPECT_EQ(takeMessages(), QStringList{kUsersChanged});
    EXPECT_EQ(a.shown(), QStringList({"sickbaymgr,YRXEQQXPBK", "nurse2,JDTRYe"}));
}
