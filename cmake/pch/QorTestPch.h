// What the test programs parse besides the headers every target shares.
#include "QorPch.h"

#include <gtest/gtest.h>

#ifdef QT_TESTLIB_LIB
#include <QtTest/QTest>
#endif
