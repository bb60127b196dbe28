/*
 * Tests CFileCSV against files written into a temporary folder. Load splits every line at each
 * delimiter with no quoting. A derived class's _Check can reject a row, and the error then names
 * that row's number. A missing file gives an error that names it. Save joins the fields and ends
 * each row with CRLF, but refuses a field that holds the delimiter or a line break and leaves the
 * old file unchanged. The file name is kept only after a load or save that succeeds.
 */
#include "CFileCSV.h"

#include <gtest/gtest.h>

#include "FoldersTestSupport.h"

namespace {

using Rows = std::vector<std::vector<CString>>;

// A data file whose rows need three fields, the way the scheme library's files check theirs.
class ThreeFields : public CFileCSV {
public:
    // Counts the Clear calls, so a test can check that Load clears the data exactly once before it
    // reads.
    int clears = 0;
    void Clear(char delimiter) override {
        ++clears;
        CFileCSV::Clear(delimiter);
    }

protected:
    // Accepts only rows of exactly three fields; otherwise it puts its message into `error`, when
    // one is given, and Load puts the row number in front of it.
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
    // Quotes do not group: "x;y" becomes two fields that keep their quote marks. The blank line
    // gives one empty field, and the last line is read even without a line end.
    dir.Write("data.csv", "a;b;;c\r\n\"x;y\";z\r\n\r\nПоследняя");
    CFileCSV csv;
    CString error;
    ASSERT_EQ(csv.Load(dir.Text("data.csv"), &error), 1) << error.GetString();
    EXPECT_EQ(csv.GetData(), (Rows{{"a", "b", "", "c"}, {"\"x", "y\"", "z"}, {""}, {"Последняя"}}));
    EXPECT_EQ(csv.GetFileName(), dir.Text("data.csv"));
    EXPECT_EQ(csv.GetDelimeter(), ';');

    // Loading with the same object replaces both the rows and the file name.
    dir.Write("empty.csv", "");
    ASSERT_EQ(csv.Load(dir.Text("empty.csv"), &error), 1);
    EXPECT_TRUE(csv.GetData().empty());
    EXPECT_EQ(csv.GetFileName(), dir.Text("empty.csv"));
}

TEST(CFileCSV, DerivedCheckRejectsARowByNumber) {
    FoldersTest::TempDir dir;
    dir.Write("data.csv", "1;2;3\n4;5;6\n7;8\n9;10;11\n");
    ThreeFields csv;
    CString error = "прежнее";
    // The third row, "7;8", has two fields, so Load returns 0. It overwrites the earlier error
    // text but keeps all four rows it read.
    EXPECT_EQ(csv.Load(dir.Text("data.csv"), &error), 0);
    EXPECT_EQ(error, "Ошибка в строке 3.\nнужно три поля");
    EXPECT_EQ(csv.clears, 1);
    EXPECT_EQ(csv.GetData().size(), 4u);  // the rows read stay
    EXPECT_TRUE(csv.GetFileName().IsEmpty());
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
    // The empty row is written as an empty line and comes back as one empty field.
    csv.GetData() = Rows{{"a", "b"}, {}, {"Ж", "", "\"q\""}};
    CString error;
    ASSERT_EQ(csv.Save(dir.Text("out.csv"), &error), 1) << error.GetString();
    EXPECT_EQ(dir.Read("out.csv"), "a,b\r\n\r\n\xC6,,\"q\"\r\n");
    EXPECT_EQ(csv.GetFileName(), dir.Text("out.csv"));

    CFileCSV back(',');
    ASSERT_EQ(back.Load(dir.Text("out.csv"), &error), 1);
    EXPECT_EQ(back.GetData(), (Rows{{"a", "b"}, {""}, {"Ж", "", "\"q\""}}));
}

TEST(CFileCSV, FieldThatCannotBeWrittenFaithfullyIsRefused) {
    FoldersTest::TempDir dir;
    dir.Write("out.csv", "old\r\n");
    // Each of these fields would split a row, or break it across lines, when the file is read
    // back.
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
