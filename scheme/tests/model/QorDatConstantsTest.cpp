#include <gtest/gtest.h>

#include <cstring>

#include "CVersion.h"
#include "QorDatConstants.h"

TEST(QorDatConstants, ModelTexts) {
    EXPECT_STREQ(QorDat::ModuleName, "QorDat");
    EXPECT_STREQ(QorDat::Edition, "network");
    EXPECT_STREQ(QorDat::HeadingMarker, "HEAD");
    EXPECT_STREQ(QorDat::ErrorSeparator, "\n\n\n");
    EXPECT_STREQ(QorDat::ValueMarker, "VAL");
    EXPECT_EQ(QorDat::SchemeLibraryVersion, 202601);
}

TEST(QorDatConstants, LibraryVersionIsTheEditionsAndNewerThanTheCompatibleOne) {
    const CVersion library(QorDat::LibraryVersion, 0);
    EXPECT_EQ(library.ToShortString(), "14.2.140.1");
    EXPECT_STREQ(QorDat::LibraryVersion, QorEdition::LibraryVersion);
    EXPECT_TRUE(CVersion(QorDat::CompatibleVersion, 0) < library);
}
