#include "common/startup.h"
#include "platform/mounts.h"
#include "testsupport/tavortest.h"

class DataDriveTest : public TavorTest {};

// A data drive on a local disk is safe for several terminals: no notice. (The
// FUSE case is run on a real mount by the shared-folder script.)
TEST_F(DataDriveTest, LocalDriveGivesNoNotice)
{
    makeDataTree();
    const QString data = host("\\TavorData");
    EXPECT_EQ(plat::mountKindOf(data), plat::MountKind::Local);
    EXPECT_FALSE(tavor::FuseDataDriveNotice(data));
    EXPECT_FALSE(tavor::FuseDataDriveNotice(data + "/not/yet/made"));
    EXPECT_TRUE(data.startsWith(plat::mountPointOf(data)));
    tavor::NoticeFuseDataDriveOnce();
    EXPECT_TRUE(takeMessages().isEmpty());
}
