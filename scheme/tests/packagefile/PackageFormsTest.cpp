// Forms and packages through the B2P and CSV readers and writers: records of bound forms, a
// package written byte for byte as the golden file, CSV lines of a sheet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AttachmentFolder.h"
#include "B2PFile.h"
#include "CArchive.h"
#include "CMemFile.h"
#include "CSheetValue.h"
#include "CSheetValueArray.h"
#include "FormLayout.h"
#include "PackageFileName.h"
#include "SheetValueRecords.h"
#include "TempDir.h"

namespace PackageFormsTest {
namespace {

using FormLayout::Form;
using FormLayout::Layout;

const std::string kGolden = std::string(QOR_TEST_DATA_DIR) + "/b2p/package";

// Фамилия (text), Ответ01 and Ответ02 (2 x 2 boxes), Пол (a single mark).
Layout& PackageLayout() {
    // A function-local static, so every call returns the same layout and every form made by
    // MakeForm is bound to one shared sheet. The tests read that sheet's four values by index: 0
    // is Фамилия, 1 and 2 are the two Ответ occurrences, and 3 is Пол.
    static Layout layout({{1, "Фамилия"}, {2, "Ответ", 1, 0, 2, 2, 15}, {3, "Пол", 1, 1}},
                         {{1, 1}, {2, 2}, {2, 3}, {3, 4}});
    return layout;
}

// Binds a new Form to the shared sheet and sets the given values from index 0 in order. Fields
// past the end of `values` are left as the form made them, so MakeForm({"Пусто"}) sets only the
// surname.
_smart_ptr_t<CSheetValue> MakeForm(const std::vector<const char*>& values) {
    _smart_ptr_t<CSheetValue> form(new Form(PackageLayout().Sheet()));
    for (size_t i = 0; i < values.size(); ++i)
        form->SetValueAt(values[i], long(i));
    return form;
}

// The package's protected readers and writers, for the tests.
class TestPackage : public CSheetValueArray {
public:
    using CSheetValueArray::_IsDelimeter;
    using CSheetValueArray::_IsHeader;
    using CSheetValueArray::_MakeHeader;
    using CSheetValueArray::_SaveB2P;
    using CSheetValueArray::_SaveCSV;
};

// Every header field and both forms here are pinned by the golden file, so changing any value
// changes the written bytes and fails PackageIsWrittenByteForByte. FailedSaveKeepsTheOldFile
// starts from the same package.
void FillGoldenPackage(TestPackage& package) {
    // A reference, so the assignments below land in the package's own header.
    package_header_t& header = package.GetHeader();
    header.PackageKind = 3;
    header.PackageSubKind = 1;
    header.RegionCode = 77;
    header.PackageName = "77_01_01";
    header.DepartmentCode = "7701";
    header.TestTypeCode = 1;
    header.SubjectCode = 2;
    header.StationCode = 3;
    header.AuditoriumCode = "0101";
    header.ExamDate = "2025.06.05";
    package.SetCondition(19);
    // The attachment points into the golden folder, so the scan's bytes are part of what the
    // golden package must hold.
    auto first = MakeForm({"Иванов", "1010", "0001", "1"});
    first->SetTemplateBlockName("Бланк ответов");
    // GetPageNumber returns a reference, which is assigned directly.
    first->GetPageNumber() = 1;
    // The key is the field kind name with a two-digit occurrence, the same naming the record
    // readers fall back on.
    first->AddAttachment("Фамилия01", (kGolden + "/scan.jpg").c_str());
    package.Add(first);
    // The delimiter and the quotes in this surname pin the writer's escaping in the golden bytes.
    // This form has neither an attachment nor a template block name.
    auto second = MakeForm({"Петров;\"П\"", "0000", "1111", "0"});
    second->GetPageNumber() = 2;
    package.Add(second);
}

TEST(PackageB2P, PackageIsWrittenByteForByte) {
    QorTest::TempDir temp("qor-package");
    TestPackage package;
    FillGoldenPackage(package);
    CString error;
    // _SaveB2P returns 1 on success; otherwise the error text is streamed into the failure
    // message.
    ASSERT_EQ(package._SaveB2P(temp.Text("77_01_01.b2p"), &error), 1) << error.GetString();
    // The whole file is compared, not only its header or its forms.
    EXPECT_EQ(temp.Read("77_01_01.b2p"), QorTest::ReadBytes(kGolden + "/77_01_01.b2p"));
    // The stored control sum is the computed one.
    EXPECT_EQ(package.CRC(), package.RealCRC());
    EXPECT_EQ(package.CRCIsOk(), 1);
}

TEST(PackageB2P, EmptySupportedListIsSavedWithTheCompatibleVersion) {
    QorTest::TempDir temp("qor-package");
    TestPackage package;
    package.GetHeader().SupportedVersions.clear();
    CString error;
    // An empty supported-versions list must not stop the save.
    ASSERT_EQ(package._SaveB2P(temp.Text("p.b2p"), &error), 1) << error.GetString();
    // Saving fills the emptied list, so afterwards the package reports this version string.
    EXPECT_EQ(package.GetSupportedVersionsString(), "14.0.0.000");
    EXPECT_NE(temp.Read("p.b2p").find(std::string("\x08") + "14.0.0.0"), std::string::npos);
}

TEST(PackageB2P, FailedSaveKeepsTheOldFile) {
    QorTest::TempDir temp("qor-package");
    // An existing file with known content, to see whether a failed save touches it.
    temp.Write("77_01_01.b2p", "old");
    TestPackage package;
    FillGoldenPackage(package);
    package.Get(0)->AddAttachment("Фамилия01", temp.Text("missing.jpg"));
    CString error;
    // The attachment replaced just above points at a file that does not exist, so the save must
    // return 0.
    EXPECT_EQ(package._SaveB2P(temp.Text("77_01_01.b2p"), &error), 0);
    // The message names the file that could not be read.
    EXPECT_NE(error.Find("missing.jpg"), -1) << error.GetString();
    // The failed save leaves the earlier file's bytes as they were.
    EXPECT_EQ(temp.Read("77_01_01.b2p"), "old");
}

// The size recorded when a file was attached is not trusted: the file goes into the package at
// the size it has when the package is written, so the forms after it still read.
TEST(PackageB2P, AttachmentChangedSinceAttachingIsWrittenAtItsPresentSize) {
    QorTest::TempDir temp("qor-package");
    // The attachment is 3 bytes long when it is attached.
    temp.Write("scan.jpg", "abc");
    TestPackage package;
    auto first = MakeForm({"Иванов", "1010", "0001", "1"});
    first->AddAttachment("Фамилия01", temp.Text("scan.jpg"));
    package.Add(first);
    package.Add(MakeForm({"Петров", "0000", "1111", "0"}));
    // The file grows to 10 bytes after attaching. Writing it at the recorded 3 bytes would leave 7
    // bytes that the reader would take as the start of the second form.
    temp.Write("scan.jpg", "abcdefghij");
    CString error;
    ASSERT_EQ(package._SaveB2P(temp.Text("p.b2p"), &error), 1) << error.GetString();

    // The reader's side: the folder receives the files unpacked from the package.
    QorDat::Internal::AttachmentFolder folder;
    QorDat::Internal::B2PReader reader;
    package_header_t header;
    ASSERT_TRUE(reader.Open(temp.Text("p.b2p"), folder, header, {}, &error)) << error.GetString();
    ASSERT_EQ(reader.FormCount(), 2);
    // One record is reused for both forms; each ReadForm fills it again.
    QorDat::Internal::B2PForm record;
    ASSERT_TRUE(reader.ReadForm(record, &error)) << error.GetString();
    // The attachment comes back with all 10 bytes it has now.
    EXPECT_EQ(QorTest::ReadBytes(record.blocks.at(0).files.at(0).path.str()), "abcdefghij");
    ASSERT_TRUE(reader.ReadForm(record, &error)) << error.GetString();
    // The second form's surname reads correctly only if the reader's offset after the grown
    // attachment is right.
    EXPECT_EQ(record.values.at(0).second, "Петров");
}

// A record read into a bound form puts each value by the field's name on the sheet first, and
// by kind name and two-digit occurrence only for a name the sheet does not have.
TEST(FormB2P, RecordReadsBackIntoABoundForm) {
    QorTest::TempDir temp("qor-form");
    // The source sits in its own subfolder, so its path can be told apart from the copy the loader
    // makes.
    temp.Write("in/scan.jpg", "abc");
    auto written = MakeForm({"Иванов", "1010", "0001", "1"});
    written->SetControlSum("SUM");
    written->SetTemplateBlockName("Бланк");
    written->GetPageNumber() = 4;
    written->AddAttachment("Фамилия01", temp.Text("in/scan.jpg"));
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        CString error;
        ASSERT_EQ(written->SaveB2P(ar, &error), 1) << error.GetString();
        // Closed before the file is rewound, so that what the archive stored is in the file when
        // the loading archive reads it.
        ar.Close();
    }
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    // Bound to the same sheet as the written form, which is what lets values go back to their
    // positions by name.
    Form read(PackageLayout().Sheet());
    CString error;
    ASSERT_EQ(read.LoadB2P(ar, &error), 1) << error.GetString();
    EXPECT_EQ(read.GetFieldValues().GetSize(), 4);
    for (long i = 0; i < 4; ++i)
        EXPECT_EQ(read.GetValueAt(i), written->GetValueAt(i)) << i;
    EXPECT_EQ(read.GetControlSum(), "SUM");
    EXPECT_EQ(read.GetTemplateBlockName(), "Бланк");
    EXPECT_EQ(read.GetPageNumber(), 4);
    // The values are joined without separators: "Иванов" + "1010" + "0001" + "1" gives
    // "Иванов101000011".
    EXPECT_EQ(read.GetValuesString(), "Иванов101000011");
    ASSERT_EQ(read.GetAttachments().count("Фамилия01"), 1u);
    const CString copy = read.GetAttachments().at("Фамилия01")->FilePaths.at(0);
    // The loader copies the attachment into a folder of its own instead of keeping the original
    // path.
    EXPECT_NE(copy, temp.Text("in/scan.jpg"));
    // The copy keeps the original base name and bytes.
    EXPECT_EQ(QorDat::Internal::PathBaseName(copy), "scan.jpg");
    EXPECT_EQ(QorTest::ReadBytes(copy.str()), "abc");
}

TEST(FormB2P, ValuePlacedBySheetNameThenByKindAndOccurrence) {
    using B2PBytesText = std::string;
    // A text is one length byte followed by its bytes, which is enough for the short strings used
    // here.
    auto text = [](const std::string& t) { return B2PBytesText(1, char(t.size())) + t; };
    // Four bytes, low byte first, so number(1) is 01 00 00 00.
    auto number = [](int v) {
        std::string bytes;
        for (int i = 0; i < 4; ++i)
            bytes += char(uint32_t(v) >> (8 * i) & 0xFF);
        return bytes;
    };
    CString name1 = "Ответ02", name2 = "Фамилия01", name3 = "Нет такого";
    // Three name and value pairs follow the two empty texts and the numbers 1 and 3. The third
    // name is on no sheet.
    const std::string record = text("") + text("") + number(1) + number(3) + text(name1.str()) +
                               text("0110") + text(name2.str()) + text("Сидоров") +
                               text(name3.str()) + text("x") + number(0);
    CMemFile file;
    file.Write(record.data(), UINT(record.size()));
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    Form read(PackageLayout().Sheet());
    CString error;
    // A name the sheet does not have does not make the load fail; its value is dropped.
    ASSERT_EQ(read.LoadB2P(ar, &error), 1) << error.GetString();
    // "Фамилия01" is placed at index 0, even though it comes second in the record.
    EXPECT_EQ(read.GetValueAt(0), "Сидоров");
    // No pair names Ответ01, so it keeps the unmarked value of its four boxes.
    EXPECT_EQ(read.GetValueAt(1), "0000");
    // "Ответ02" puts "0110" at index 2.
    EXPECT_EQ(read.GetValueAt(2), "0110");
}

// A package load places values through the sheet's name table, worked out once; each form must
// get what the per-value search of the sheet gives it.
TEST(FormB2P, NameTableOfTheSheetPlacesValuesAsTheSearchDoes) {
    using Values = std::vector<std::pair<CString, CString>>;
    // clang-format off
    const Values records[] = {
        {{"Фамилия01", "Иванов"}, {"Ответ01", "1010"}, {"Ответ02", "0001"}, {"Пол01", "1"}},
        {{"Ответ02", "0110"}, {"Фамилия01", "Сидоров"}, {"Нет такого", "x"}},
        {{"Ответ", "1111"}, {"Ответ2", "0011"}, {"Фамилия01", "Первый"}, {"Фамилия01", "Второй"}},
        {},
    };
    // clang-format on
    const QorDat::Internal::FieldPositions positions =
        QorDat::Internal::FieldPositionsOf(PackageLayout().Sheet());
    // The records include exact sheet names, an unknown name, names without or with a short
    // occurrence, a repeated name and an empty record. Each path has to agree with the other on
    // all of them.
    for (const Values& values : records) {
        QorDat::Internal::B2PForm record;
        record.values = values;
        // Two fresh forms per record, so neither one sees the values left by an earlier record.
        Form searched(PackageLayout().Sheet());
        Form tabled(PackageLayout().Sheet());
        // With no table given, each value is placed by searching the sheet.
        QorDat::Internal::ApplyB2PForm(searched, record);
        // With the table built once from the sheet before the loop.
        QorDat::Internal::ApplyB2PForm(tabled, record, &positions);
        EXPECT_EQ(tabled.GetValuesString(), searched.GetValuesString())
            << (values.empty() ? "" : values[0].first.GetString());
        // The number of value pieces must match as well, so neither path adds or drops a piece.
        EXPECT_EQ(tabled.GetValuePieces().GetSize(), searched.GetValuePieces().GetSize());
    }
}

TEST(FormCSV, LineOfABoundFormReadsBack) {
    // The surname holds the delimiter and quotes, "10" is shorter than its four boxes, and Пол is
    // empty.
    auto form = MakeForm({"Иванов; \"И\"", "10", "0111", ""});
    CString line;
    ASSERT_EQ(form->SaveCSV(&line, ';', nullptr), 1);
    // The surname is quoted, with its quotes doubled. Each box has its own column, and "10" is
    // padded with zeros to 1;0;0;0. The empty Пол leaves an empty tenth column, so the line ends
    // with the delimiter.
    EXPECT_EQ(line, "\"Иванов; \"\"И\"\"\";1;0;0;0;0;1;1;1;");
    Form read(PackageLayout().Sheet());
    CString error;
    ASSERT_EQ(read.LoadCSV(&line, ';', &error), 1) << error.GetString();
    // LoadCSV takes what it reads off the line it is given, leaving it empty here.
    EXPECT_TRUE(line.IsEmpty());
    EXPECT_EQ(read.GetValueAt(0), "Иванов; \"И\"");
    // The box columns join back into one value: "10" returns as "1000".
    EXPECT_EQ(read.GetValueAt(1), "1000");
    EXPECT_EQ(read.GetValueAt(2), "0111");
    // The empty mark column reads back as "0".
    EXPECT_EQ(read.GetValueAt(3), "0");

    // Three columns, where the sheet needs ten.
    CString bad = "a;1;0";
    EXPECT_EQ(read.LoadCSV(&bad, ';', &error), 0);
    EXPECT_EQ(error, "Неверное число разделителей в строке.");
}

TEST(PackageCSV, BlankFormsAreLeftOutAndTheHeaderLeadsWhenAsked) {
    QorTest::TempDir temp("qor-package");
    TestPackage package;
    package.Add(MakeForm({"Иванов", "1010", "0001", "1"}));
    // Only the surname is set on this form.
    auto blank = MakeForm({"Пусто"});
    // A form marked blank is left out of the CSV.
    blank->SetIsBlank(1);
    package.Add(blank);
    package.Add(MakeForm({"a#b", "", "1", "0"}));
    CString error;
    // Before InitFormatCSV the package writes with '#' and no header line.
    ASSERT_EQ(package._SaveCSV(temp.Text("p.csv"), &error), 1) << error.GetString();
    // "a#b" is quoted because it holds the delimiter. The empty Ответ01 is written as four zeros,
    // "1" as 1;0;0;0, and each line ends with CRLF.
    EXPECT_EQ(temp.Read("p.csv"), "Иванов#1#0#1#0#0#0#0#1#1\r\n\"a#b\"#0#0#0#0#1#0#0#0#0\r\n");

    const char semicolon = ';';
    const int withHeader = 1;
    package.InitFormatCSV(semicolon, withHeader);
    ASSERT_EQ(package._SaveCSV(temp.Text("p.csv"), &error), 1) << error.GetString();
    // Each box gets its own header column: the kind name, its two-digit occurrence and the box
    // number, from Ответ011 to Ответ024. "a#b" is no longer quoted, since '#' is not the delimiter
    // now.
    EXPECT_EQ(temp.Read("p.csv"),
              "Фамилия;Ответ011;Ответ012;Ответ013;Ответ014;Ответ021;Ответ022;Ответ023;Ответ024;"
              "Пол\r\nИванов;1;0;1;0;0;0;0;1;1\r\na#b;0;0;0;0;1;0;0;0;0\r\n");

    const auto* fields = PackageLayout().Sheet()->GetFields().get();
    EXPECT_EQ(package._MakeHeader(fields, ';'),
              "Фамилия;Ответ011;Ответ012;Ответ013;Ответ014;Ответ021;Ответ022;Ответ023;Ответ024;"
              "Пол");
    // The lowercase "фамилия" and a second column "x" still count as a header.
    EXPECT_EQ(package._IsHeader(fields, "фамилия;x", ';'), 1);
    // Nine ';' for the ten columns make ';' the delimiter. The same line has no '#', so '#' is
    // refused.
    EXPECT_EQ(package._IsDelimeter(fields, "a;1;0;1;0;0;0;0;1;1", ';'), 1);
    EXPECT_EQ(package._IsDelimeter(fields, "a;1;0;1;0;0;0;0;1;1", '#'), 0);
}

TEST(PackageCSV, PackageOfBlankFormsSavesAtMostTheHeader) {
    QorTest::TempDir temp("qor-package");
    TestPackage package;
    auto blank = MakeForm({"x"});
    blank->SetIsBlank(1);
    package.Add(blank);
    CString error;
    ASSERT_EQ(package._SaveCSV(temp.Text("p.csv"), &error), 1);
    // With only blank forms and no header asked for, the file is empty.
    EXPECT_EQ(temp.Read("p.csv"), "");
    package.InitFormatCSV('#', 1);
    ASSERT_EQ(package._SaveCSV(temp.Text("p.csv"), &error), 1);
    // The header line is written even though no form line follows. Only the start of the file is
    // checked.
    EXPECT_EQ(temp.Read("p.csv").substr(0, 8), "Фамилия#" + std::string());
}

}  // namespace
}  // namespace PackageFormsTest
