/*
 * Checks that a LinkLabel emits clicked on a left click, Return and Space while enabled and shows
 * its text as a link then, and that it ignores clicks while disabled.
 */
#include "common/linklabel.h"
#include "testsupport/tavortest.h"

#include <QTest>

class LinkLabelTest : public TavorTest {};

TEST_F(LinkLabelTest, ClickedByMouseAndKeysOnlyWhileEnabled)
{
    tavor::LinkLabel link(QStringLiteral("全てリセット"), nullptr);
    int clicks = 0;
    QObject::connect(&link, &tavor::LinkLabel::clicked, [&] { ++clicks; });
    link.show();
    QTest::mouseClick(&link, Qt::LeftButton);
    QTest::keyClick(&link, Qt::Key_Return);
    QTest::keyClick(&link, Qt::Key_Space);
    EXPECT_EQ(clicks, 3);
    EXPECT_TRUE(link.text().contains("<a "));

    // Disabling drops the link markup so the plain text shows, and enabling restores it.
    link.setEnabled(false);
    EXPECT_EQ(link.text(), QStringLiteral("全てリセット"));
    QTest::mouseClick(&link, Qt::LeftButton);
    EXPECT_EQ(clicks, 3);
    link.setEnabled(true);
    EXPECT_TRUE(link.text().contains("<a "));
}
