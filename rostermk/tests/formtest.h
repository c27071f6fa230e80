/*
 * Provides a gtest fixture that, before each test, writes a school settings file of three grades
 * and five classes in code page 932 and passes "764" as the first argument, plus helpers that find
 * the form's controls by object name and drive them as a user would. Every lookup goes through
 * get, which records a non-fatal failure and returns null when no child has the name. The import
 * helpers chain a menu action, a queued answer for the open-file dialog and the preview's confirm
 * button, so they need a form built by start() or by hand.
 */
#pragma once
// The window of rostermk on the offscreen platform: a school of three grades
// and five classes, started with the program's own code.
#include "rostermk/mainform.h"

#include "common/textrules.h"
#include "platform/cmdline.h"
#include "platform/app.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "testsupport/tavortest.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

using namespace rostermk;

namespace {
const QString kSchoolPath = QStringLiteral("\\TavorData\\ENV\\tvsys_school.txt");
const QString kSenseiPath = QStringLiteral("\\TavorData\\SENSEI\\sensei.txt");
const QString kNoSettings = QStringLiteral("学校設定ファイルが見つかりません！\nTavorの管理者に連絡をお願いします");
const QString kNoSettingsStart = QStringLiteral("学校設定ファイルが見つかりません。学校設定メニューを起動します。");
const QString kChooseGrade = QStringLiteral("最初に処理する学年を指定して下さい。");
const QString kRostersSaved = QStringLiteral("クラス名簿を作成しました。");
const QString kTanListSaved = QStringLiteral("年度担任一覧データを更新しました。");
const QString kSenseiSaved = QStringLiteral("先生一覧データを更新しました。");
const QString kSeito = QStringLiteral("\\TavorData\\SEITO\\2019\\SEITO_");

// Builds the settings lines as key, middle field, value: key 1 gives the school name, key 2 the
// grade count, key 3 the class count, and keys 4 to 6 the texts the start-up labels show.
QStringList schoolLines(int grades, int classes)
{
    return {QStringLiteral("1,青葉台中学校"), QStringLiteral("2,0,%1").arg(grades), QStringLiteral("3,-1,%1").arg(classes),
            QStringLiteral("4,0,３学期制"), QStringLiteral("5,0,６時限（4+2)"), QStringLiteral("6,サンプル")};
}
} // namespace

class RostermkFormTest : public TavorTest {
protected:
    // Runs the base setup first, then sets the program's code as the first argument so start-up
    // does not take the standalone path. A test that needs other settings overwrites kSchoolPath
    // before it builds the form.
    void SetUp() override
    {
        TavorTest::SetUp();
        plat::setArguments({"764"});
        makeDataTree();
        writeBytes(kSchoolPath, cp932Lines(schoolLines(3, 5)));
    }

    template <typename W = QWidget>
    static W* get(QWidget& form, const char* name)
    {
        // The lookup searches all descendants by object name, so a control nested in any panel is
        // found.
        W* widget = form.findChild<W*>(QLatin1String(name));
        if (!widget)
            ADD_FAILURE() << "no control " << name;
        // Returns null after the failure is recorded; the test keeps running, and the helpers
        // below dereference the result directly.
        return widget;
    }
    static QComboBox* combo(QWidget& form, const char* name) { return get<QComboBox>(form, name); }
    static QPushButton* button(QWidget& form, const char* name) { return get<QPushButton>(form, name); }
    // Casts to QLabel, so this suits label controls only.
    static QString text(QWidget& form, const char* name) { return get<QLabel>(form, name)->text(); }
    static void click(QWidget& form, const char* name)
    {
        QTest::mouseClick(get<QWidget>(form, name), Qt::LeftButton);
    }
    static void trigger(QWidget& form, const char* name) { get<QAction>(form, name)->trigger(); }
    // Picks an item from a combo's list, as a user does with the mouse.
    static void choose(QWidget& form, const char* name, const QString& item)
    {
        QComboBox* box = combo(form, name);
        // ASSERT_GE inside a void helper returns from the helper only, so the calling test
        // continues after a missing item.
        const int target = box->findText(item);
        ASSERT_GE(target, 0) << item.toStdString();
        box->setCurrentIndex(target);
        // setCurrentIndex alone does not emit activated, which Qt sends only for user interaction,
        // so the signal is emitted by hand for the form's handler to run.
        emit box->activated(target);
    }
    // Collects the item texts in row order so a whole list can be compared in one check.
    static QStringList items(QComboBox* box)
    {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    }
    static QStringList items(QListWidget* list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }
    static QString tannin(QWidget& form, int k)
    {
        // Box names carry a two-digit class number: class 1 reads Etan01 and class 12 reads
        // Etan12.
        return get<QLineEdit>(form, QStringLiteral("Etan%1").arg(k, 2, 10, QLatin1Char('0')).toLatin1().constData())->text();
    }
    static void clickTannin(QWidget& form, int k)
    {
        click(form, QStringLiteral("Etan%1").arg(k, 2, 10, QLatin1Char('0')).toLatin1().constData());
    }
    std::unique_ptr<TMainForm> start()
    {
        auto form = std::make_unique<TMainForm>();
        // The form is shown so that mouse clicks and isVisible checks behave as on screen;
        // start-up reading already happens in the constructor, which the tests that build a bare
        // TMainForm rely on.
        form->show();
        return form;
    }
    // Opens `path` through the open-file dialog of `run` ("BinportSensei" or
    // "BinportSeito") into the preview.
    static void openIntoPreview(TMainForm& form, const char* run, const QString& path)
    {
        // The answer is queued before the click so it is there when the button opens its dialog.
        plat::DialogSeam::queueOpenFile(path);
        click(form, run);
    }
    static void importPupils(TMainForm& form, const QString& path, bool withIds = true)
    {
        trigger(form, "N5");
        // A radio button takes clicks on its circle and caption only.
        auto* radio = get<QRadioButton>(form, withIds ? "RBidari" : "RBidnasi");
        // x = 8 at half height lands on the circle at the left edge of the button.
        QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(8, radio->height() / 2));
        EXPECT_TRUE(radio->isChecked());
        openIntoPreview(form, "BinportSeito", path);
        // Confirms the preview; without this click the file stays in the preview list only.
        click(form, "LkariOK");
    }
    static void importStaff(TMainForm& form, const QString& path)
    {
        // Unlike pupils, staff import has no radio choice before the file is opened.
        trigger(form, "N6");
        openIntoPreview(form, "BinportSensei", path);
        click(form, "LkariOK");
    }
};

