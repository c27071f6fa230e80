#include "testsupport/tavortest.h"
