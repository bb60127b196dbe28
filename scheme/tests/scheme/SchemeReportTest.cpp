// The consistency report of the scheme tree (".fsi") and its summary, against the demo scheme
// and copies of it broken one way each.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "CCategory.h"
#include "CScheme.h"
#include "CSheet.h"
#include "CSheetField.h"
#include "CSheetFieldArray.h"
#include "CSubject.h"
#include "CSubjectSheet.h"
#include "CTask.h"
#include "CTestType.h"
#include "CVariant.h"
#include "CodePage.h"
#include "DemoScheme.h"
#include "LineEnds.h"
#include "TempDir.h"

namespace SchemeReportTest {
namespace {

using namespace SCHEME;

// Summaries come back as CString in code page 1251. Converting them to UTF-8 lets them be compared
// with the golden files byte for byte.
std::string Utf8(const CString& text) {
    return CodePage::Cp1251ToUtf8(std::string_view(text.GetString(), size_t(text.GetLength())));
}

// Reads in binary, so no line ends are translated. A missing file gives an empty string, which
// then fails the comparison.
std::string ReadGolden(const char* name) {
    std::ifstream in(std::string(QOR_TEST_DATA_DIR) + "/fsi/demo/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// The report on disk as UTF-8 with LF line ends; fails the test unless every line ends in CR-LF.
std::string ReportText(const QorTest::TempDir& dir, const char* name) {
    const std::string bytes = dir.Read(name);
    // The i > 0 test keeps a line feed at the first byte from reading before the buffer. Each bare
    // LF is reported with its byte offset.
    for (size_t i = bytes.find('\n'); i != std::string::npos; i = bytes.find('\n', i + 1))
        EXPECT_TRUE(i > 0 && bytes[i - 1] == '\r') << "line end without CR at byte " << i;
    // Line ends are changed before the code page, so the result compares directly with golden
    // files written with LF.
    return CodePage::Cp1251ToUtf8(Platform::WithLfLineEnds(bytes));
}

// Uses EXPECT because an ASSERT cannot sit in a function returning a value. A failed build yields
// a null pointer, which each caller asserts on.
_smart_ptr_t<CScheme> Demo() {
    CString error;
    _smart_ptr_t<CScheme> scheme = QorTest::Demo::MakeScheme(&error);
    EXPECT_TRUE(scheme) << error.GetString();
    return scheme;
}

TEST(SchemeReportTest, DemoSchemeReportMatchesGolden) {
    QorTest::TempDir dir;
    auto scheme = Demo();
    ASSERT_TRUE(scheme);
    CString summary;
    // Given the scheme path demo.fst, the report is written next to it as demo.fsi. Flags 0 ask
    // for the whole summary, which is compared with summary.txt.
    EXPECT_EQ(scheme->TestScheme(dir.Text("demo.fst"), 0, &summary), 1);
    EXPECT_EQ(ReportText(dir, "demo.fsi"), ReadGolden("demo.fsi"));
    EXPECT_EQ(Utf8(summary), ReadGolden("summary.txt"));
}

// The demo scheme's elements the faults are put into (positions after linking).
CTestType& Unified(CScheme& scheme) {
    // Get(2) is the third test type. Each helper below walks down from the one before, so a change
    // in the demo's layout moves every fault.
    return *scheme.GetTestTypes()->Get(2);
}
CSubject& Mathematics(CScheme& scheme) {
    return *Unified(scheme).GetSubjects()->Get(1);
}
CVariant& MathematicsVariant(CScheme& scheme) {
    return *Mathematics(scheme).GetVariants()->Get(0);
}
CTask& LastTask(CScheme& scheme) {
    return *MathematicsVariant(scheme).GetTasks()->Get(4);
}

// These are lines as the summary prints them, joined to build the context a fault is reported
// under.
const char* const UnifiedLine = "Вид тестирования #2 [1] 'ЕГЭ'\n";
const char* const MathematicsLine = "    Предмет #1 [12] 'Математика' тестирование {1} \n";
const char* const VariantLine =
    "        Вариант #0 [120] код 201 заданий A: 0 B: 3 C: 2 D: 0 всего: 5 предмет {12}\n";
const char* const LastTaskLine =
    "            Задание #4 [1205] тип 2 номер 2 число: 0 строка: '' "
    "якорь: 0 вариант {120}\n";

// flags goes to TestScheme unchanged. With bit 1 set, summary must equal the whole returned text;
// without it, summary need only appear in it, so an empty string accepts any summary.
struct FaultCase {
    const char* name;
    std::function<void(CScheme&)> fault;
    unsigned long flags;
    int result;
    std::string summary;     // the whole summary
    const char* reportLine;  // a line the report file holds, or null
};

// The fault kinds the report marks, and how the faults-only summary (flag 1) and the result count
// them: only missing test types, missing subject lists and subjects met after a fault of their
// test type make the result 0.
// clang-format off
const FaultCase kFaults[] = {
    {"clean scheme", [](CScheme&) {}, 1, 1, "", nullptr},
    {"missing test type", [](CScheme& s) { s.GetTestTypes()->Add(_smart_ptr_t<CTestType>()); }, 1, 0,
     "Вид тестирования #3 не задан!\n", nullptr},
    {"missing test type, whole summary", [](CScheme& s) { s.GetTestTypes()->Add(_smart_ptr_t<CTestType>()); }, 0, 0,
     "                Категория #1 [12051] значение '3' исключение '' задание: {1205}\nВид тестирования #3 не задан!\n", nullptr},
    {"subject of another test type, whole summary", [](CScheme& s) { Mathematics(s).SetTestTypeFK(2); }, 0, 1,
     "    Предмет #1 [12] 'Математика' тестирование {2} [x]\n", nullptr},
    {"missing subject", [](CScheme& s) { Unified(s).GetSubjects()->Add(_smart_ptr_t<CSubject>()); }, 1, 0,
     std::string(UnifiedLine) + "    Предмет #2 не задан!\n", nullptr},
    {"subject of another test type", [](CScheme& s) { Mathematics(s).SetTestTypeFK(2); }, 1, 0,
     std::string(UnifiedLine) + "    Предмет #1 [12] 'Математика' тестирование {2} [x]\n", nullptr},
    {"subject sheet of another subject, context is the next subject",
     [](CScheme& s) { Unified(s).GetSubjects()->Get(0)->GetSheets()->Get(0)->SetSubjectFK(12); }, 1, 0,
     std::string(UnifiedLine) + MathematicsLine,
     "        Бланк #0 [111] код 1 тест: {1} предмет: {12} [x] бланк {1}\n"},
    {"missing subject sheet",
     [](CScheme& s) { Mathematics(s).GetSheets()->Add(_smart_ptr_t<CSubjectSheet>()); }, 1, 1,
     "        Бланк #6 не задан!\n", nullptr},
    {"subject sheet of an unknown sheet counts nowhere",
     [](CScheme& s) { Mathematics(s).GetSheets()->Get(1)->SetSheetFK(99); }, 1, 1, "",
     "        Бланк #1 [122] код 2 тест: {1} предмет: {12} бланк {99} [x]\n"},
    {"subject sheet of another test type corrected",
     [](CScheme& s) { Mathematics(s).GetSheets()->Get(1)->SetTestTypeFK(2); }, 2, 1, "",
     "        Бланк #1 [122] код 2 тест: {1} [c] предмет: {12} бланк {2}\n"},
    {"missing variant", [](CScheme& s) { Mathematics(s).GetVariants()->Add(_smart_ptr_t<CVariant>()); }, 1, 1,
     "        Вариант #1 не задан!\n", nullptr},
    {"task of another variant, its variant line again before each later task",
     [](CScheme& s) { MathematicsVariant(s).GetTasks()->Get(3)->SetVariantFK(110); }, 1, 1,
     std::string(UnifiedLine) + MathematicsLine + VariantLine +
         "            Задание #3 [1204] тип 2 номер 1 число: 0 строка: '' якорь: 0 вариант {110} [x]\n" +
         VariantLine + LastTaskLine,
     nullptr},
    {"missing task", [](CScheme& s) { MathematicsVariant(s).GetTasks()->Add(_smart_ptr_t<CTask>()); }, 1, 1,
     "            Задание #5 не задано!\n", nullptr},
    {"category of another task", [](CScheme& s) { LastTask(s).GetCategories()->Get(1)->SetTaskFK(1204); }, 1, 1,
     std::string(UnifiedLine) + MathematicsLine + VariantLine + LastTaskLine +
         "                Категория #1 [12051] значение '3' исключение '' задание: {1204} [x]\n",
     nullptr},
    {"category of another task corrected",
     [](CScheme& s) { LastTask(s).GetCategories()->Get(1)->SetTaskFK(1204); }, 3, 1,
     std::string(UnifiedLine) + MathematicsLine + VariantLine + LastTaskLine +
         "                Категория #1 [12051] значение '3' исключение '' задание: {1205} [c]\n",
     nullptr},
    {"missing category", [](CScheme& s) { LastTask(s).GetCategories()->Add(_smart_ptr_t<CCategory>()); }, 1, 1,
     "                Категория #2 не задана!\n", nullptr},
    {"sheet field of an unknown field, file only",
     [](CScheme& s) {
         // The field is changed through a SHEETFIELD record: it is copied out of the placed field,
         // FieldFK is set to 99, which names no field, and it is assigned back.
         CSheetField& placed = *s.GetSheets()->Get(0)->GetFields()->Get(0);
         SHEETFIELD record = placed;
         record.FieldFK = 99;
         placed = record;
     }, 0, 1, "",
     "    Поле бланка #0 [1001] №1 '' Бланк {1} поле: 99 '' [x]\n"},
};
// clang-format on

TEST(SchemeReportTest, FaultKindsAreMarkedAndCounted) {
    // Each row gets its own folder and a freshly built demo scheme, so one row's fault never
    // carries into the next.
    for (const FaultCase& row : kFaults) {
        SCOPED_TRACE(row.name);
        QorTest::TempDir dir;
        auto scheme = Demo();
        ASSERT_TRUE(scheme);
        row.fault(*scheme);
        CString summary;
        // In the expected lines, [x] marks a reference that does not match its parent. Rows with
        // flag bit 2 expect the reference put back to the parent's id and marked [c]; for example,
        // flags 3 turns TaskFK 1204 back to 1205 and the result stays 1.
        EXPECT_EQ(scheme->TestScheme(dir.Text("demo.fst"), row.flags, &summary), row.result);
        if (row.flags & 1)
            EXPECT_EQ(summary.GetString(), row.summary);
        else
            EXPECT_NE(std::string(summary.GetString()).find(row.summary), std::string::npos);
        if (row.reportLine) {
            // The table holds each line with its LF. The last character is dropped and CR-LF is
            // appended, because the file is read raw.
            const std::string line(row.reportLine, std::strlen(row.reportLine) - 1);
            EXPECT_NE(dir.Read("demo.fsi").find(line + "\r\n"), std::string::npos);
        }
    }
}

TEST(SchemeReportTest, EmptyPathWritesShemeFsiInCurrentFolder) {
    QorTest::TempDir dir;
    // The current folder is restored before any check, and no ASSERT sits between the change and
    // the restore. A failed demo build therefore cannot leave the process in the temporary folder;
    // -1 marks that case.
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    auto scheme = Demo();
    // An empty path and a null summary pointer are both accepted. The report then goes to
    // sheme.fsi in the current folder, with the same content as the golden demo.fsi.
    const int result = scheme ? scheme->TestScheme("", 0, nullptr) : -1;
    std::filesystem::current_path(before);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(ReportText(dir, "sheme.fsi"), ReadGolden("demo.fsi"));
}

TEST(SchemeReportTest, ReportNeverOverwritesTheSchemeFile) {
    QorTest::TempDir dir;
    CString error;
    // The scheme itself is saved under demo.fsi, the name the report would take.
    ASSERT_EQ(QorTest::Demo::SaveScheme(dir.Text("demo.fsi"), &error), 1) << error.GetString();
    const std::string schemeBytes = dir.Read("demo.fsi");
    auto scheme = Demo();
    ASSERT_TRUE(scheme);
    error = "earlier";
    // error starts as "earlier" and must end as the refusal text alone, so the message replaces
    // what was there.
    EXPECT_EQ(scheme->TestScheme(dir.Text("demo.fsi"), 0, &error), 0);
    EXPECT_EQ(error, "Отчёт о проверке схемы не может быть записан поверх файла схемы '" +
                         dir.Text("demo.fsi") + "'.");
    EXPECT_EQ(dir.Read("demo.fsi"), schemeBytes);
    // The same file under another spelling.
    EXPECT_EQ(scheme->TestScheme(dir.Text("sub/../demo.fsi"), 0, &error), 0);
    EXPECT_EQ(dir.Read("demo.fsi"), schemeBytes);
}

TEST(SchemeReportTest, ReportThatCannotBeWrittenFailsWithTextNotException) {
    QorTest::TempDir dir;
    auto scheme = Demo();
    ASSERT_TRUE(scheme);
    CString error;
    // The folder missing is not there, so the report cannot be written. The failure comes back as
    // result 0 with a text naming demo.fsi, and the folder is not created.
    EXPECT_EQ(scheme->TestScheme(dir.Text("missing/demo.fst"), 0, &error), 0);
    EXPECT_FALSE(error.IsEmpty());
    EXPECT_NE(error.Find("demo.fsi"), -1) << error.GetString();
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "missing"));
}

}  // namespace
}  // namespace SchemeReportTest
