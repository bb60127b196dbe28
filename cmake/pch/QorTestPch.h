// What the test programs parse besides.
#pragma once

#include "QorQtPch.h"

#include <gtest/gtest.h>

#ifdef QT_TESTLIB_LIB
#include <QtTest/QTest>
#endif
