/*
 * Checks how CFileCSV loads and saves. Fields split at every delimiter with no quoting, and rows
 * pass through the virtual _Check hook. A UTF-8 mark makes the text decode into 1251, and saving
 * refuses fields that could not be read back. ThreeFields stands in for a derived file type: it
 * counts Clear calls and accepts only three-field rows.
 */
#include "CFileCSV.h"

#include <gtest/gtest.h>

#include "CodePage.h"
#include "FoldersTestSupport.h"

namespace {

using Rows = std::vector<std::vector<CString>>;

// A data file whose rows need three fields, the way the scheme library's files check theirs.
class ThreeFields : public CFileCSV {
public:
    int clears = 0;
    // Counting before delegating lets a test see how often Load resets the data.
    void Clear(char delimiter) override {
        ++clears;
        CFileCSV::Clear(delimiter);
    }

protected:
    // Returning 0 with a reason makes Load fail; Load puts the row number in front of the reason.
    int _Check(const std::vector<CString>& row, CString* error) override {
        if (row.size() == 3)
            return 1;
        if (error)
            *error = "нужно три поля";
        return 0;
    }
};

}  // namespace

TEST(CFileCSV, LoadSplitsAtEveryDelimiterWithoutQuoting) {
    FoldersTest::TempDir dir;
    dir.Write("data.csv", "a;b;;c\r\n\"x;y\";z\r\n\r\nПоследняя");
    CFileCSV csv;
    CString error;
    ASSERT_EQ(csv.Load(dir.Text("data.csv"), &error), 1) << error.GetString();
    // Quotes are ordinary characters, so "x;y" splits into two fields. An empty line gives one
    // empty field, and the last line needs no line ending.
    EXPECT_EQ(csv.GetData(), (Rows{{"a", "b", "", "c"}, {"\"x", "y\"", "z"}, {""}, {"Последняя"}}));
    EXPECT_EQ(csv.GetFileName(), dir.Text("data.csv"));
    EXPECT_EQ(csv.GetDelimeter(), ';');

    dir.Write("empty.csv", "");
    // Loading an empty file succeeds with no rows, and the new file name replaces the old one.
    ASSERT_EQ(csv.Load(dir.Text("empty.csv"), &error), 1);
    EXPECT_TRUE(csv.GetData().empty());
    EXPECT_EQ(csv.GetFileName(), dir.Text("empty.csv"));
}

TEST(CFileCSV, DerivedCheckRejectsARowByNumber) {
    FoldersTest::TempDir dir;
    dir.Write("data.csv", "1;2;3\n4;5;6\n7;8\n9;10;11\n");
    ThreeFields csv;
    CString error = "прежнее";
    // Row 3 has only two fields, so Load returns 0 after calling Clear once. It keeps all four
    // rows it read and leaves the file name empty.
    EXPECT_EQ(csv.Load(dir.Text("data.csv"), &error), 0);
    EXPECT_EQ(error, "Ошибка в строке 3.\nнужно три поля");
    EXPECT_EQ(csv.clears, 1);
    EXPECT_EQ(csv.GetData().size(), 4u);  // the rows read stay
    EXPECT_TRUE(csv.GetFileName().IsEmpty());
}

TEST(CFileCSV, FileWithAUtf8MarkIsReadAsUtf8In1251) {
    // A '$' data file re-saved as "UTF-8" in Notepad used to read "п»ї1" as its first field.
    FoldersTest::TempDir dir;
    dir.Write("data.txt", "\xEF\xBB\xBF" + CodePage::Cp1251ToUtf8("1$Ответ$да\r\n2$Ёлка №5$\r\n"));
    ThreeFields csv;
    // Clear with '$' sets the delimiter that the following Load uses.
    csv.Clear('$');
    CString error;
    ASSERT_EQ(csv.Load(dir.Text("data.txt"), &error), 1) << error.GetString();
    EXPECT_EQ(csv.GetData(), (Rows{{"1", "Ответ", "да"}, {"2", "Ёлка №5", ""}}));

    // Without the mark the bytes are 1251 as they always were, even when they start alike.
    dir.Write("plain.txt", "\xEF\xBB$b$c\n");
    ASSERT_EQ(csv.Load(dir.Text("plain.txt"), &error), 1) << error.GetString();
    // Without the full three-byte mark, the bytes pass through unchanged into the first field.
    EXPECT_EQ(csv.GetData(), (Rows{{"\xEF\xBB", "b", "c"}}));
}

TEST(CFileCSV, MarkedFileThatIsNotUtf8In1251IsRefusedByLine) {
    // clang-format off
    const struct {
        std::string bytes;
        const char* expected;
    } cases[] = {
        {"\xEF\xBB\xBF" "a;b\n\xCE\xF2\xE2\xE5\xF2\n", "Ошибка в строке 2: текст не в кодировке UTF-8, объявленной в начале файла."},
        {"\xEF\xBB\xBF" "a;\xE4\xB8\xAD\n", "Ошибка в строке 1: символ, которого нет в кодовой странице 1251."},
    };
    // clang-format on
    for (const auto& c : cases) {
        FoldersTest::TempDir dir;
        dir.Write("data.csv", c.bytes);
        CFileCSV csv;
        CString error;
        EXPECT_EQ(csv.Load(dir.Text("data.csv"), &error), 0) << c.expected;
        // Each refusal names its line and ends with a newline, and the file name stays empty.
        EXPECT_EQ(error, CString(c.expected) + "\n") << c.expected;
        EXPECT_TRUE(csv.GetFileName().IsEmpty());
    }
}

TEST(CFileCSV, MissingFileGivesTheOpenMessage) {
    FoldersTest::TempDir dir;
    CFileCSV csv;
    CString error;
    EXPECT_EQ(csv.Load(dir.Text("none.csv"), &error), 0);
    EXPECT_NE(error.Find("none.csv"), -1) << error.GetString();
    EXPECT_TRUE(csv.GetFileName().IsEmpty());
}

TEST(CFileCSV, SaveJoinsFieldsAndEndsLinesExplicitly) {
    FoldersTest::TempDir dir;
    CFileCSV csv(',');
    csv.GetData() = Rows{{"a", "b"}, {}, {"Ж", "", "\"q\""}};
    CString error;
    ASSERT_EQ(csv.Save(dir.Text("out.csv"), &error), 1) << error.GetString();
    // Every row, the last and the empty one included, ends in CRLF.
    EXPECT_EQ(dir.Read("out.csv"), "a,b\r\n\r\n\xC6,,\"q\"\r\n");
    EXPECT_EQ(csv.GetFileName(), dir.Text("out.csv"));

    CFileCSV back(',');
    ASSERT_EQ(back.Load(dir.Text("out.csv"), &error), 1);
    // The empty row reads back as one empty field rather than none.
    EXPECT_EQ(back.GetData(), (Rows{{"a", "b"}, {""}, {"Ж", "", "\"q\""}}));
}

TEST(CFileCSV, FieldThatCannotBeWrittenFaithfullyIsRefused) {
    FoldersTest::TempDir dir;
    dir.Write("out.csv", "old\r\n");
    // Each field holds the delimiter, a line feed or a carriage return, and any of these would
    // split the row on reading. The save is refused with a message naming row 2, and the old file
    // content stays.
    for (const char* field : {"a;b", "line\nbreak", "cr\r"}) {
        CFileCSV csv;
        csv.GetData() = Rows{{"ok"}, {"x", field}};
        CString error;
        EXPECT_EQ(csv.Save(dir.Text("out.csv"), &error), 0) << field;
        EXPECT_EQ(error.Left(9), "Строка 2:") << error.GetString();
        EXPECT_EQ(dir.Read("out.csv"), "old\r\n");
        EXPECT_TRUE(csv.GetFileName().IsEmpty());
    }
}
