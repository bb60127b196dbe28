// Blockers and loggers in memory: their tables and the form of their time texts.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "CBlockPutter.h"
#include "CLogPutter.h"
#include "EnvGuard.h"

namespace {

// A blocker and a logger for the same kind of record name the same bracketed table.
TEST(Putters, EachNamesItsTable) {
    EXPECT_EQ(std::string(CAppealBlocker().GetTableID()), "[ac_Appeals]");
    EXPECT_EQ(std::string(CCorrectionBlocker().GetTableID()), "[ac_Corrections]");
    EXPECT_EQ(std::string(CCancellationBlocker().GetTableID()), "[ac_Cancellations]");
    EXPECT_EQ(std::string(CAppealLogger().GetTableID()), "[ac_Appeals]");
    EXPECT_EQ(std::string(CCorrectionLogger().GetTableID()), "[ac_Corrections]");
}

// Three two-digit date fields joined by dots, a space, then three two-digit time fields joined by
// colons: 17 characters in all.
const std::regex Stamp(R"(\d\d\.\d\d\.\d\d \d\d:\d\d:\d\d)");

TEST(Putters, TimeTextHasTwoDigitFields) {
    QorTest::TimeZoneGuard zone;
    const std::string now(CBlockPutter::CTimeGetter().Current());
    EXPECT_EQ(now.size(), 17u);
    EXPECT_TRUE(std::regex_match(now, Stamp)) << now;
}

// Format puts ": " after the stamp, so an empty message gives 17 + 2 = 19 characters, and "x"
// gives the stamp followed by ": x".
TEST(Putters, EmptyMessageGivesTheStampAlone) {
    QorTest::TimeZoneGuard zone;
    const std::string line(CLogPutter::CMessageGetter().Format(""));
    ASSERT_EQ(line.size(), 19u);
    EXPECT_TRUE(std::regex_match(line.substr(0, 17), Stamp)) << line;
    EXPECT_EQ(line.substr(17), ": ");
    const std::string text(CLogPutter::CMessageGetter().Format("x"));
    EXPECT_EQ(text.substr(17), ": x");
}

}  // namespace
