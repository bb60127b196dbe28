/*
 * Tests Selector, which opens an XML file of selections and answers questions about the entries
 * picked by an XPath expression. The order the tests rely on is Open, then ResetSelection to pick
 * the entries, then the getters, which read a picked entry by its index: name, SQL text,
 * add-function name and set of required names. GetComboName takes its own expression and does not
 * depend on the current selection. The cases cover document order for reverse axes and unions, bad
 * indexes and expressions, reopening without a name, and a missing file.
 */
#include "Selector.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Selector reads beside the program, so the fixture is named relative to the test program.
std::string FixtureName() {
    // QOR_TEST_DATA_DIR comes from the build. canonical resolves /proc/self/exe to the real test
    // binary, so the relative path starts from that binary's folder.
    const fs::path fixture = fs::path(QOR_TEST_DATA_DIR) / "selector/basic/selections.xml";
    return fs::relative(fixture, fs::canonical("/proc/self/exe").parent_path()).string();
}

TEST(Selector, ReadsEntriesOfSelection) {
    // The name is only stored here. Open("") below falls back to it.
    Selector selector(FixtureName().c_str());
    EXPECT_FALSE(selector.IsOpen());
    ASSERT_TRUE(selector.Open("")) << selector.GetError();
    EXPECT_TRUE(selector.IsOpen());
    // Both sides are made canonical because GetFileName may give the path in another spelling. The
    // check is that the same file was opened.
    EXPECT_EQ(fs::canonical(selector.GetFileName()),
              fs::canonical(fs::path(QOR_TEST_DATA_DIR) / "selector/basic/selections.xml"));

    ASSERT_TRUE(selector.ResetSelection("/selections/lists/list"));
    EXPECT_EQ(selector.GetNames(), (std::vector<std::string>{"Все участники", "Аудитории", ""}));
    EXPECT_EQ(selector.GetSql(0),
              "SELECT p.ID, p.Surname FROM dbo.Participants AS p WHERE p.Code < 10");
    EXPECT_EQ(selector.GetSql(1), "SELECT a.ID FROM dbo.Auditoriums AS a");
    EXPECT_EQ(selector.GetAddFunc(0), "FillParticipants");
    EXPECT_EQ(selector.GetAddFunc(1), "");
    // Required names come back as a set, and an entry with none gives an empty set.
    EXPECT_EQ(selector.GetRequired(0), (std::set<std::string>{"a", "b"}));
    EXPECT_TRUE(selector.GetRequired(2).empty());
    EXPECT_EQ(selector.GetComboName("/selections/lists"), "Выберите список");
    // "*[2]" is the second child element of the root, whatever its tag.
    EXPECT_EQ(selector.GetComboName("/selections/*[2]"), "Отчёты");

    // A new selection replaces the old one, so index 0 now means the first report.
    ASSERT_TRUE(selector.ResetSelection("//report"));
    EXPECT_EQ(selector.GetRequired(0), (std::set<std::string>{"Регион"}));
}

// preceding-sibling walks backwards and the union is written out of order. The names still come in
// document order, so index 0 is always the first list, which has FillParticipants.
TEST(Selector, SelectionOfAReverseAxisOrUnionIsInDocumentOrder) {
    Selector selector(FixtureName().c_str());
    ASSERT_TRUE(selector.Open(""));
    const struct {
        const char* xpath;
        std::vector<std::string> names;
    } cases[] = {
        {"/selections/lists/list[3]/preceding-sibling::list", {"Все участники", "Аудитории"}},
        {"//report | //list[2] | //list[1]", {"Все участники", "Аудитории", "Итоги"}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(selector.ResetSelection(c.xpath)) << c.xpath;
        EXPECT_EQ(selector.GetNames(), c.names) << c.xpath;
        EXPECT_EQ(selector.GetAddFunc(0), "FillParticipants") << c.xpath;
    }
}

TEST(Selector, OutOfRangeAndEmptySelectionsGiveEmptyResults) {
    Selector selector;
    ASSERT_TRUE(selector.Open(FixtureName()));
    ASSERT_TRUE(selector.ResetSelection("/selections/lists/list"));
    // The values are -1, 3 (one past the last of three entries) and 1000. All of them give empty
    // results rather than an error.
    for (int index : {-1, 3, 1000}) {
        EXPECT_EQ(selector.GetSql(index), "");
        EXPECT_EQ(selector.GetAddFunc(index), "");
        EXPECT_TRUE(selector.GetRequired(index).empty());
    }
    // A selection that matches nothing returns false and drops the earlier entries, as the empty
    // names on the next line show.
    EXPECT_FALSE(selector.ResetSelection("/selections/nothing"));
    EXPECT_TRUE(selector.GetNames().empty());
    // A malformed expression is refused, not thrown.
    EXPECT_FALSE(selector.ResetSelection("/selections/[["));
    EXPECT_TRUE(selector.GetNames().empty());
    EXPECT_EQ(selector.GetComboName("/nothing"), "");
    EXPECT_EQ(selector.GetComboName("(("), "");
}

// Open("") after an opening by name reads the file it opened before.
TEST(Selector, SecondOpenWithoutNameReadsTheSameFile) {
    Selector selector;
    ASSERT_TRUE(selector.Open(FixtureName()));
    const std::string first = selector.GetFileName();
    ASSERT_TRUE(selector.Open("")) << selector.GetError();
    EXPECT_EQ(selector.GetFileName(), first);
    EXPECT_TRUE(selector.ResetSelection("//list"));
}

// The file is missing, so the error text is set and ResetSelection refuses to work on a selector
// that is not open.
TEST(Selector, MissingFileIsNotOpen) {
    Selector selector("no-such-selections.xml");
    EXPECT_FALSE(selector.Open(""));
    EXPECT_FALSE(selector.IsOpen());
    EXPECT_STREQ(selector.GetError(), "File was not found");
    EXPECT_FALSE(selector.ResetSelection("//list"));
}

}  // namespace
