#pragma once
// Reaching a window's controls by their names, as the tests of the programs
// together do.
#include <QComboBox>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

template <typename W = QWidget>
W* control(QWidget& form, const char* name)
{
    W* widget = form.findChild<W*>(QLatin1String(name));
    if (!widget)
        ADD_FAILURE() << "no control " << name;
    return widget;
}

inline void click(QWidget& form, const char* name)
{
    QTest::mouseClick(control(form, name), Qt::LeftButton);
}

// Picks an item of a combo as a user does with the mouse.
inline void choose(QWidget& form, const char* name, const QString& item)
{
    auto* box = control<QComboBox>(form, name);
    const int index = box->findText(item);
    ASSERT_GE(index, 0) << item.toStdString();
    box->setCurrentIndex(index);
    emit box->activated(index);
}
