/*
 * Fixture for the staff register's window tests. SetUp sets the program arguments, builds a data
 * tree and writes the terminal file before any form exists. start() then creates and shows the
 * main form, and the static helpers find its child controls by object name to click them, type
 * into them and read them back. The grid helpers take 1-based row numbers, while the list helpers
 * take 0-based item indexes. The user-file helpers write and read the register's file as raw
 * bytes.
 */
#pragma once
// The staff register's window under test: started with its launch code on a
// data tree with a terminal file (terminal 7, data on the current drive).
#include "staffreg/mainform.h"
#include "staffreg/userfile.h"

#include "common/datatree.h"
#include "platform/cmdline.h"
#include "testsupport/tavortest.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

// The default items of the two affiliation lists, word for word: list 1,
// and list 2 before its empty last item.
inline const QStringList kDefaultSubjects = {
    QStringLiteral("0:無所属"), QStringLiteral("1:事務・管理"), QStringLiteral("2:国語"),   QStringLiteral("3:社会"),
    QStringLiteral("4:数学"),   QStringLiteral("5:理科"),       QStringLiteral("6:外国語"), QStringLiteral("7:芸術"),
    QStringLiteral("8:家庭"),   QStringLiteral("9:保健体育"),   QStringLiteral("10:講師"),  QStringLiteral("11:その他")};
inline const QStringList kDefaultDuties = {
    QStringLiteral("0:無所属"),   QStringLiteral("1:事務・管理"), QStringLiteral("2:総務"),    QStringLiteral("3:教務"),
    QStringLiteral("4:生徒指導"), QStringLiteral("5:進路指導"),   QStringLiteral("6:図書"),    QStringLiteral("7:１学年"),
    QStringLiteral("8:２学年"),   QStringLiteral("9:３学年"),     QStringLiteral("10:４学年"), QStringLiteral("11:５学年"),
    QStringLiteral("12:６学年")};

class StaffregTest : public TavorTest {
protected:
    void SetUp() override
    {
        TavorTest::SetUp();
        // Set before any test calls start(), so the form built there is constructed after the
        // arguments are in place.
        plat::setArguments({"836"});
        makeDataTree();
        // Raw bytes, so the two CRLF-terminated lines reach the file exactly as written.
        writeBytes(tavor::kTanmatuPath, "1,0\r\n2,7\r\n");
    }

    std::unique_ptr<staffreg::TMainForm> start()
    {
        auto form = std::make_unique<staffreg::TMainForm>();
        // Showing the form and making it the active window lets the mouse and key events sent by
        // QTest reach a visible, focused window.
        form->show();
        QApplication::setActiveWindow(form.get());
        return form;
    }

    template <typename W = QWidget>
    static W* get(QWidget& form, const char* name)
    {
        W* widget = form.findChild<W*>(QLatin1String(name));
        // ADD_FAILURE records the failure but lets the test go on, and the null pointer is still
        // returned to the caller.
        if (!widget)
            ADD_FAILURE() << "no control " << name;
        return widget;
    }
    static void click(QWidget& form, const char* name) { QTest::mouseClick(get(form, name), Qt::LeftButton); }
    static bool enabled(QWidget& form, const char* name) { return get(form, name)->isEnabled(); }
    // Looks for a line edit first, then a combo box (its current text, not its items), and falls
    // back to a label, which goes through get and so reports a missing control.
    static QString text(QWidget& form, const char* name)
    {
        if (auto* edit = form.findChild<QLineEdit*>(QLatin1String(name)))
            return edit->text();
        if (auto* box = form.findChild<QComboBox*>(QLatin1String(name)))
            return box->currentText();
        return get<QLabel>(form, name)->text();
    }
    // Types into an edit (or a combo's text) as a user does: ASCII key by
    // key, Japanese as the input method hands it over.
    static void type(QWidget& form, const char* name, const QString& value)
    {
        QLineEdit* edit = form.findChild<QLineEdit*>(QLatin1String(name));
        // A combo box has no line edit child of that name, so its own editor is used instead.
        if (!edit)
            edit = get<QComboBox>(form, name)->lineEdit();
        // Selecting everything and deleting it clears the old text, so the typed value replaces it
        // rather than being appended to it.
        edit->selectAll();
        edit->del();
        typeAsUser(edit, value);
    }
    static void enter(QWidget& form, const char* name) { QTest::keyClick(get(form, name), Qt::Key_Return); }
    // Clicks a cell of grid row `row` (1 to 999).
    static void clickRow(QWidget& form, int row, int column = 2)
    {
        auto* grid = get<QTableView>(form, "SGuser");
        // The model is 0-based, so row 1 is model row 0. scrollTo comes first so that visualRect
        // gives an on-screen rectangle for rows below the visible area.
        const QModelIndex index = grid->model()->index(row - 1, column);
        grid->scrollTo(index);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
    }
    static QString cell(QWidget& form, int row, int column)
    {
        auto* grid = get<QTableView>(form, "SGuser");
        // Reads the model directly without clicking. The row is 1-based and the column 0-based.
        return grid->model()->index(row - 1, column).data().toString();
    }
    static QStringList gridRow(QWidget& form, int row)
    {
        QStringList cells;
        // Twelve cells, columns 0 to 11.
        for (int column = 0; column <= 11; ++column)
            cells.append(cell(form, row, column));
        return cells;
    }
    // Clicks an item of a list box of the settings panel.
    static void clickItem(QWidget& form, const char* list, int row)
    {
        auto* box = get<QListWidget>(form, list);
        // Here the row is a 0-based item index, unlike the 1-based grid row of clickRow.
        const QRect rect = box->visualItemRect(box->item(row));
        QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, rect.center());
    }
    // Reads a list widget's items, else a combo's items. It returns an empty list without
    // recording a failure when the name matches neither.
    static QStringList items(QWidget& form, const char* name)
    {
        QStringList result;
        if (auto* box = form.findChild<QListWidget*>(QLatin1String(name))) {
            for (int i = 0; i < box->count(); ++i)
                result.append(box->item(i)->text());
        } else if (auto* combo = form.findChild<QComboBox*>(QLatin1String(name))) {
            for (int i = 0; i < combo->count(); ++i)
                result.append(combo->itemText(i));
        }
        return result;
    }

    // %1 is used twice, so the account is u followed by the number. For example, userLine("1001",
    // "佐藤") gives 1001,佐藤,ヨミ,2:国語,7:１学年,u1001,,0:一般,0:有効,, with an empty password field.
    static QString userLine(const QString& usernum, const QString& name, const QString& password = {})
    {
        return QStringLiteral("%1,%2,ヨミ,2:国語,7:１学年,u%1,%3,0:一般,0:有効,,").arg(usernum, name, password);
    }
    static void writeUsers(const QStringList& lines, const QString& dataRoot = {})
    {
        writeBytes(staffreg::UserFilePath(dataRoot), cp932Lines(lines));
    }
    static QByteArray userBytes(const QString& dataRoot = {}) { return readBytes(staffreg::UserFilePath(dataRoot)); }
};
