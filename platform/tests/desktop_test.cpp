/*
 * Tests the desktop layer on the test screen: the Japanese locale and Qt's own translations,
 * placeOnScreen centring windows and putting any that exceed the available area into a scroll
 * area, scrollOnly naming the part that scrolls, focus-driven scrolling that ignores mouse
 * presses, and DriveFileDialog listing drives, taking typed Windows paths and refusing folders
 * that are not there. Paths are written in Windows form and turned into host paths by host(), and
 * shown messages are collected with takeMessages.
 */
#include "platform/drivefiledialog.h"
#include "platform/paths.h"
#include "platform/windowplace.h"
#include "testsupport/childrun.h"
#include "testsupport/tavortest.h"

#include <QAbstractItemModel>
#include <QDialog>
#include <QDir>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QApplication>
#include <QTreeView>
#include <QVBoxLayout>
#include <langinfo.h>

class DesktopTest : public TavorTest {
protected:
    // The primary screen's area less what the desktop reserves; every fit and centring check
    // measures against it.
    static QRect available() { return QGuiApplication::primaryScreen()->availableGeometry(); }
    // A page whose content needs `size` at the least.
    static QWidget* page(QSize size, QWidget* parent = nullptr)
    {
        // The minimum size is what keeps the layout from shrinking the content below `size`, so a
        // page too large for the screen must scroll rather than squeeze.
        auto* content = new QLabel(QStringLiteral("内容"), parent);
        content->setObjectName(QStringLiteral("content"));
        content->setMinimumSize(size);
        return content;
    }
    // Shows `window` with a column of 40 fields, too tall for the screen,
    // placed and active; returns its scroll area.
    static QScrollArea* showTallWindow(QMainWindow& window, QList<QLineEdit*>& fields)
    {
        auto* central = new QWidget;
        auto* column = new QVBoxLayout(central);
        for (int i = 0; i < 40; ++i)
            column->addWidget(fields.emplace_back(new QLineEdit));
        window.setCentralWidget(central);
        // 400 pixels taller than the available area, so placeOnScreen has to wrap the central
        // widget in a scroll area; the cast below is null otherwise.
        window.resize(300, available().height() + 400);
        plat::placeOnScreen(&window);
        window.show();
        QApplication::setActiveWindow(&window);
        return qobject_cast<QScrollArea*>(window.centralWidget());
    }
    static bool inView(QScrollArea* scroll, QWidget* w)
    {
        // Pending events are processed first so a scroll started by a focus change has been
        // applied; the whole widget rectangle, not just part of it, must lie inside the viewport.
        QApplication::processEvents();
        return scroll->viewport()->rect().contains(QRect(w->mapTo(scroll->viewport(), QPoint(0, 0)), w->size()));
    }
    static void expectCentred(const QWidget& window)
    {
        // The frame centre may be up to 20 pixels off the centre of the available area on either
        // axis.
        const QPoint offset = window.frameGeometry().center() - available().center();
        EXPECT_LE(std::abs(offset.x()), 20) << offset.x();
        EXPECT_LE(std::abs(offset.y()), 20) << offset.y();
    }
};

TEST_F(DesktopTest, JapaneseLocaleAndQtsOwnTextsInJapanese)
{
    // Month 4 and Qt's own Cancel text check that both the locale and Qt's translations are
    // Japanese.
    EXPECT_EQ(QLocale().language(), QLocale::Japanese);
    EXPECT_EQ(QLocale().monthName(4), QStringLiteral("4月"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("キャンセル"));
}

TEST_F(DesktopTest, LargeMainWindowScrollsInsideTheScreenAndIsCentred)
{
    const QSize screen = available().size();
    QMainWindow window;
    // The page needs 300 pixels more than the screen each way and the window asks for 400 more;
    // the frame must end up inside the screen, with the original page, uncut, inside the scroll
    // area.
    QWidget* central = page(screen + QSize(300, 300));
    window.setCentralWidget(central);
    window.resize(screen + QSize(400, 400));
    plat::placeOnScreen(&window);
    window.show();
    EXPECT_LE(window.frameGeometry().width(), screen.width());
    EXPECT_LE(window.frameGeometry().height(), screen.height());
    auto* scroll = qobject_cast<QScrollArea*>(window.centralWidget());
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->widget(), central); // nothing cut: the whole page scrolls
    expectCentred(window);

    // A second call leaves the central widget alone; the scroll area is not wrapped again.
    plat::placeOnScreen(&window); // once per window
    EXPECT_EQ(window.centralWidget(), scroll);
}

TEST_F(DesktopTest, DesignedSizeLargerThanTheScreenScrollsThoughTheLayoutCouldShrink)
{
    const QSize screen = available().size();
    QMainWindow window;
    // The page could shrink to 10 by 10, yet the window was sized 200 pixels wider than the
    // screen; that designed width, not the minimum, decides that it scrolls and is the width the
    // page keeps.
    QWidget* central = page(QSize(10, 10));
    window.setCentralWidget(central);
    window.resize(screen.width() + 200, 300);
    plat::placeOnScreen(&window);
    window.show();
    ASSERT_NE(qobject_cast<QScrollArea*>(window.centralWidget()), nullptr);
    EXPECT_GE(central->width(), screen.width() + 200); // kept at its designed width, scrolled
    EXPECT_LE(window.frameGeometry().width(), screen.width());
}

TEST_F(DesktopTest, LargeDialogScrollsItsLayoutAndSmallOneIsOnlyCentred)
{
    const QSize screen = available().size();
    QDialog large;
    auto* layout = new QVBoxLayout(&large);
    QWidget* content = page(QSize(200, screen.height() + 200), &large);
    layout->addWidget(content);
    // Fixed at 250 pixels taller than the screen but only 400 wide: the dialog's layout goes into
    // a scroll area inside the dialog, and since the width fits, only a vertical bar may show.
    large.setFixedSize(400, screen.height() + 250);
    plat::placeOnScreen(&large);
    large.show();
    EXPECT_LE(large.frameGeometry().height(), screen.height());
    auto* scroll = large.findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_TRUE(scroll->widget()->isAncestorOf(content));
    QApplication::processEvents();
    EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible()); // only its height does not fit
    expectCentred(large);

    QDialog small;
    auto* smallLayout = new QVBoxLayout(&small);
    smallLayout->addWidget(page(QSize(200, 100), &small));
    plat::placeOnScreen(&small);
    small.show();
    // A dialog that fits gets no scroll area and is only centred.
    EXPECT_EQ(small.findChild<QScrollArea*>(), nullptr);
    expectCentred(small);
}

// A window only too tall for the screen scrolls downwards only, and whatever
// field gets the focus is scrolled into view; scrollToTop shows its top again.
TEST_F(DesktopTest, TallWindowScrollsOnlyDownAndShowsTheFocusedField)
{
    QMainWindow window;
    QList<QLineEdit*> fields;
    QScrollArea* scroll = showTallWindow(window, fields);
    ASSERT_NE(scroll, nullptr);
    EXPECT_TRUE(scroll->verticalScrollBar()->isVisible());
    EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
    // The last of the 40 fields starts below the view; giving it the focus must scroll it fully
    // into view.
    EXPECT_FALSE(inView(scroll, fields.last()));
    fields.last()->setFocus();
    EXPECT_TRUE(inView(scroll, fields.last()));
    plat::scrollToTop(&window);
    EXPECT_EQ(scroll->verticalScrollBar()->value(), 0);
    EXPECT_TRUE(inView(scroll, fields.first()));
}

// A main window that names the part of its central widget that scrolls
// keeps the rest of it (a row of buttons) in view, wherever the part is
// scrolled.
TEST_F(DesktopTest, ANamedPartScrollsAndTheRestOfTheWindowStaysInView)
{
    QMainWindow window;
    auto* central = new QWidget;
    auto* column = new QVBoxLayout(central);
    auto* part = new QWidget;
    auto* fields = new QVBoxLayout(part);
    for (int i = 0; i < 40; ++i)
        fields->addWidget(new QLineEdit);
    // The part takes the stretch; the button row below it is what must stay in view.
    column->addWidget(part, 1);
    auto* button = new QPushButton(QStringLiteral("登録"));
    column->addWidget(button);
    window.setCentralWidget(central);
    // scrollOnly is called before placeOnScreen; the central widget stays in place, and a scroll
    // area named ScreenFitScroll inside it takes only the part.
    plat::scrollOnly(part);
    window.resize(300, available().height() + 400);
    plat::placeOnScreen(&window);
    window.show();
    QApplication::processEvents();
    EXPECT_LE(window.frameGeometry().height(), available().height());
    EXPECT_EQ(window.centralWidget(), central);
    auto* scroll = central->findChild<QScrollArea*>(QStringLiteral("ScreenFitScroll"));
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->widget(), part);
    EXPECT_TRUE(scroll->verticalScrollBar()->isVisible());
    EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
    EXPECT_GT(part->height(), scroll->viewport()->height()); // kept at its size, scrolled
    // At the top and at the bottom of the scroll range the button's whole rectangle lies inside
    // the window.
    for (int value : {0, scroll->verticalScrollBar()->maximum()}) {
        scroll->verticalScrollBar()->setValue(value);
        EXPECT_TRUE(window.rect().contains(QRect(button->mapTo(&window, QPoint(0, 0)), button->size()))) << value;
    }
    plat::scrollToTop(&window);
    EXPECT_EQ(scroll->verticalScrollBar()->value(), 0);
}

// The window scrolls to a field that the keyboard or the program gives the
// focus, never to one the mouse presses: the release must land on what was
// pressed. A field that gets the focus back as its window is activated again
// is not scrolled to; one the program gave the focus meanwhile is.
TEST_F(DesktopTest, AMousePressNeverScrollsTheWindow)
{
    QMainWindow window;
    QList<QLineEdit*> fields;
    QScrollArea* scroll = showTallWindow(window, fields);
    ASSERT_NE(scroll, nullptr);
    QScrollBar* bar = scroll->verticalScrollBar();

    // A field that the view cuts in its middle, pressed in its upper half.
    const int cut = 32;
    QLineEdit* pressed = fields[cut];
    // The bar is set so the viewport's bottom edge falls at the field's vertical middle: the
    // field's middle y in the scrolled widget less the viewport height. The click at (8, 2) then
    // hits its visible upper half.
    bar->setValue(pressed->mapTo(scroll->widget(), QPoint(0, pressed->height() / 2)).y() - scroll->viewport()->height());
    const int shown = bar->value();
    ASSERT_FALSE(inView(scroll, pressed));
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, pressed->mapTo(&window, QPoint(8, 2)));
    EXPECT_TRUE(pressed->hasFocus());
    // The press gives the focus but the bar keeps its value, so the release lands on the same
    // field.
    EXPECT_EQ(bar->value(), shown);

    // Tab: the next field comes into view.
    QTest::keyClick(pressed, Qt::Key_Tab);
    ASSERT_TRUE(fields[cut + 1]->hasFocus());
    EXPECT_TRUE(inView(scroll, fields[cut + 1]));
    // Tab moves the focus by keyboard, so the next field is scrolled to and the bar moves down.
    EXPECT_GT(bar->value(), shown);

    // Away and back: the form stays where the nurse left it.
    bar->setValue(0);
    QApplication::setActiveWindow(nullptr);
    QApplication::setActiveWindow(&window);
    EXPECT_TRUE(fields[cut + 1]->hasFocus());
    EXPECT_EQ(bar->value(), 0);
    // The program moved the focus while the window was not active: shown.
    QApplication::setActiveWindow(nullptr);
    fields.last()->setFocus();
    QApplication::setActiveWindow(&window);
    EXPECT_TRUE(fields.last()->hasFocus());
    EXPECT_TRUE(inView(scroll, fields.last()));
}

TEST_F(DesktopTest, FileDialogShowsTheDrivesAndTakesATypedWindowsPath)
{
    QDir().mkpath(host("D:\\import"));
    writeBytes("D:\\import\\syokuin.csv", "1001\r\n");
    plat::DriveFileDialog dialog(nullptr, QStringLiteral("開く"), QString(), QString());
    dialog.setFileMode(QFileDialog::ExistingFile);
    // The dialog opens at the current drive's root, and the sidebar lists exactly the drives C:
    // and D:.
    EXPECT_EQ(QDir(dialog.directory()).absolutePath(), QDir(plat::currentDriveRoot()).absolutePath());
    auto* sidebar = dialog.findChild<QListView*>(QStringLiteral("sidebar"));
    ASSERT_NE(sidebar, nullptr);
    QStringList places;
    for (int row = 0; row < sidebar->model()->rowCount(); ++row)
        places << sidebar->model()->index(row, 0).data().toString();
    EXPECT_EQ(places, QStringList({"C:", "D:"}));

    dialog.show();
    auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(edit, nullptr);
    // Accepting a typed folder moves the dialog there and keeps it open; a typed file then accepts
    // with its host path.
    edit->setText(QStringLiteral("D:\\import"));
    dialog.accept(); // a folder: the dialog goes there
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(QDir(dialog.directory()).absolutePath(), QDir(host("D:\\import")).absolutePath());
    edit->setText(QStringLiteral("D:\\import\\syokuin.csv"));
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.selectedFiles(), QStringList({host("D:\\import\\syokuin.csv")}));

    // A Windows path rooted at a backslash maps to the host path host() gives; a bare file name
    // gives an empty result.
    EXPECT_EQ(plat::DriveFileDialog::typedWindowsPath(QStringLiteral("\\TavorData")), host("\\TavorData"));
    EXPECT_EQ(plat::DriveFileDialog::typedWindowsPath(QStringLiteral("syokuin.csv")), "");
}

TEST_F(DesktopTest, FileDialogRefusesATypedPathIntoAFolderThatIsNotThere)
{
    QDir().mkpath(host("D:\\import"));
    writeBytes("D:\\syokuin.csv", "1001\r\n"); // a file of the typed name in the dialog's folder
    const QString missing = QStringLiteral("フォルダ %1 がありません。\nフォルダ名を確かめて下さい。");
    struct Case {
        QFileDialog::AcceptMode mode;
        QString typed;
        QString refusal; // empty: taken
        QString file;
    };
    // Relative paths, with either slash, resolve against the dialog's folder D:\; a missing
    // folder, also one several levels deep, or a missing drive such as Q: is refused with the
    // message naming it in Windows form, in save and open modes alike.
    const Case cases[] = {
        {QFileDialog::AcceptSave, "D:\\nofolder\\x.pdf", missing.arg("D:\\nofolder"), {}},
        {QFileDialog::AcceptSave, "D:\\no\\folder\\x.pdf", missing.arg("D:\\no\\folder"), {}},
        {QFileDialog::AcceptSave, "Q:\\x.pdf", missing.arg("Q:\\"), {}},
        {QFileDialog::AcceptSave, "nofolder\\x.pdf", missing.arg("D:\\nofolder"), {}},
        {QFileDialog::AcceptSave, "nofolder/x.pdf", missing.arg("D:\\nofolder"), {}},
        {QFileDialog::AcceptOpen, "D:\\nofolder\\syokuin.csv", missing.arg("D:\\nofolder"), {}},
        {QFileDialog::AcceptSave, "D:\\import\\x.pdf", {}, host("D:\\import\\x.pdf")},
        {QFileDialog::AcceptSave, "import\\x.pdf", {}, host("D:\\import\\x.pdf")},
        {QFileDialog::AcceptSave, "x.pdf", {}, host("D:\\x.pdf")},
        {QFileDialog::AcceptOpen, "syokuin.csv", {}, host("D:\\syokuin.csv")},
    };
    for (const Case& c : cases) {
        plat::DriveFileDialog dialog(nullptr, QStringLiteral("出力"), QString(), QString());
        dialog.setAcceptMode(c.mode);
        if (c.mode == QFileDialog::AcceptOpen)
            dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.show();
        dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(c.typed);
        dialog.accept();
        const QStringList messages = takeMessages();
        if (c.refusal.isEmpty()) {
            EXPECT_EQ(dialog.result(), QDialog::Accepted) << c.typed.toStdString();
            EXPECT_EQ(dialog.selectedFiles(), QStringList{c.file}) << c.typed.toStdString();
            EXPECT_TRUE(messages.isEmpty()) << messages.join(u' ').toStdString();
        } else {
            EXPECT_TRUE(dialog.isVisible()) << c.typed.toStdString(); // refused: the dialog stays open
            EXPECT_EQ(messages, QStringList{c.refusal}) << c.typed.toStdString();
        }
    }
    // Nothing was made where the refused paths pointed.
    QStringList onD = QDir(host("D:\\")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    onD.sort();
    EXPECT_EQ(onD, QStringList({"Tavor", "import", "syokuin.csv"}));
    // The drives folder still holds only C and D: the refused Q: drive was not created.
    EXPECT_EQ(QDir(plat::drivesFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList({"C", "D"}));
}

TEST_F(DesktopTest, QtsFileDialogSpeaksJapaneseWhateverTheDesktopsLanguage)
{
    // Where RunsInChildren answers false the test stops here; the checks below expect
    // QLocale::system() to be Japanese whatever desktop language NonJapaneseDesktops gives.
    if (!RunsInChildren(NonJapaneseDesktops()))
        return;
    EXPECT_EQ(QLocale::system().language(), QLocale::Japanese);
    if (qgetenv("LC_CTYPE") == "C.UTF-8") { // the C library keeps the desktop's character set
        EXPECT_STREQ(nl_langinfo(CODESET), "UTF-8");
    }
    QDir().mkpath(host("D:\\import"));
    // 1000 bytes and a fixed modification time give known texts for the size column, with its
    // thousands separator, and for the date column.
    writeBytes("D:\\import\\syokuin.csv", QByteArray(1000, '1'));
    QFile file(host("D:\\import\\syokuin.csv"));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2019, 12, 13), QTime(10, 17)), QFileDevice::FileModificationTime));
    file.close();

    plat::DriveFileDialog dialog(nullptr, QStringLiteral("開く"), QString(), QStringLiteral("D:\\import"));
    dialog.setViewMode(QFileDialog::Detail);
    auto* model = qobject_cast<QFileSystemModel*>(dialog.findChild<QTreeView*>(QStringLiteral("treeView"))->model());
    ASSERT_NE(model, nullptr);
    const auto columns = [model](const QString& path) {
        // Columns 1 to 3 of the entry's row are size, type and date, read through indexes of the
        // same row under the same parent.
        const QModelIndex entry = model->index(host(path));
        QStringList texts;
        for (int column = 1; column <= 3; ++column)
            texts << model->index(entry.row(), column, entry.parent()).data().toString();
        return texts;
    };
    const QStringList csv = columns("D:\\import\\syokuin.csv");
    EXPECT_EQ(csv.at(0), QStringLiteral("1,000 バイト"));
    EXPECT_EQ(csv.at(2), QStringLiteral("2019/12/13 10:17"));
    EXPECT_EQ(columns("D:\\import").at(1), QStringLiteral("フォルダ"));
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("サイズ"));
}

TEST_F(DesktopTest, TestsRunOnTheScreenOfASchoolLaptop)
{
    // The fit and scroll checks above depend on this 1280 by 720 primary screen.
    EXPECT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1280, 720));
}
