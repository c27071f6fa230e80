#pragma once
// The fixture of the main form's tests: master data of a small school and
// helpers that find controls by name and drive them as the nurse does.
#include "common/datatree.h"
#include "carelog/mainform.h"

#include "common/schoolsettings.h"
#include "testsupport/printers.h"
#include "testsupport/tavortest.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

class CarelogFormTest : public TavorTest {
protected:
    void SetUp() override
    {
        TavorTest::SetUp();
        makeDataTree();
    }

    void writeSchool()
    {
        writeBytes(tavor::kSchoolSettingsPath,
                   cp932Lines({QStringLiteral("1,青葉台中学校"), "2,0,3", "3,-1,3",
                               QStringLiteral("5,0,６時限（4+2)")}));
    }
    void writeHomeroom(const QString& line = QStringLiteral("1,1001,佐藤　一郎"))
    {
        writeBytes(tavor::TanninListPath("2019", 1), cp932Lines({line, "2,"}));
    }
    // Periods 1時間目 8:50-9:40 and 2時間目 9:50-10:40: bounds 530, 590, 640.
    void writeZigen()
    {
        writeBytes(tavor::kZigenPath,
                   cp932Lines({QStringLiteral("1時間目,530,580"), QStringLiteral("2時間目,590,640")}));
    }
    void writeMasterData()
    {
        writeSchool();
        writeHomeroom();
        writeZigen();
    }
    // Pupil 10105 山田　太郎 (20190005) of class 1-1, taught by 1001 佐藤　一郎.
    void writeRoster()
    {
        writeBytes(tavor::ClassRosterPath("2019", 1, 1),
                   cp932Lines({QStringLiteral("1001,佐藤　一郎"), QStringLiteral("10105,山田　太郎,20190005"),
                               QStringLiteral("10106,石井　結衣,20190006")}));
        writeBytes(tavor::PupilIdListPath("2019", 1),
                   cp932Lines({QStringLiteral("20190005,山田　太郎,10105"),
                               QStringLiteral("20190006,石井　結衣,10106")}));
    }

    template <typename T>
    static T* child(QWidget& form, const char* name)
    {
        T* found = form.findChild<T*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Shows the main form and lets it paint and finish the start-up work
    // that follows its first paint.
    static void showStarted(carelog::TMainForm& form)
    {
        form.show();
        while (!form.startedUp())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    static QAction* action(QWidget& form, const char* name) { return child<QAction>(form, name); }
    static QString text(QWidget& form, const char* label) { return child<QLabel>(form, label)->text(); }
    static QString editText(QWidget& form, const char* edit) { return child<QLineEdit>(form, edit)->text(); }
    static int tagOf(QWidget& form, const char* name) { return child<QWidget>(form, name)->property("Tag").toInt(); }

    static void typeInto(QWidget& form, const char* edit, const QString& typed, bool enter = true)
    {
        auto* e = child<QLineEdit>(form, edit);
        e->clear();
        QTest::keyClicks(e, typed);
        if (enter)
            QTest::keyClick(e, Qt::Key_Return);
    }
    static void login(QWidget& form, const QString& user = "sickbaymgr", const QString& password = "sickbaymgr")
    {
        typeInto(form, "Eusername", user, false);
        typeInto(form, "Epassword", password);
    }
};
