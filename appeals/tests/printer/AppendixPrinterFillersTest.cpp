// The three sheet fillers on recording worksheets (each write as sheet, first and last cell,
// text) and on the spreadsheet engine with their template. The appeal, with its complect,
// answers and marks, comes from the fixture region on the test server.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AppendixPrinter.h"
#include "CSubject.h"
#include "CTaskArray.h"
#include "CTime.h"
#include "CVariant.h"
#include "CVariantArray.h"
#include "DbTestServer.h"
#include "DemoScheme.h"
#include "DispatchDouble.h"
#include "LoadedAppeal.h"
#include "ObjectFactory.h"
#include "QorSheet.h"
#include "RbdRegion.h"
#include "SheetWorkbook.h"
#include "TempDir.h"

namespace AppendixPrinterFillersTest {
namespace {

using Lines = std::vector<std::string>;

/// Three recording worksheets: "N first:last=text" a write, N the sheet's number.
struct RecordingSheets {
    // One log shared by the three sheets and the three ranges records every dispatch call in the
    // order it was made. That ordering is what lets Writes pair each value with the range chosen
    // just before it.
    std::shared_ptr<DispatchCallLog> log = std::make_shared<DispatchCallLog>();
    // sheets owns the worksheet wrappers, and ranges holds a driver for each range double.
    std::vector<std::unique_ptr<ExcelWrapper::CWorksheet>> sheets;
    std::vector<COleDispatchDriver> ranges;

    // Each sheet is labelled "sheet" plus its digit. Its Range property always returns that
    // sheet's own range, which accepts Value2 puts, so one range object serves every cell of the
    // sheet.
    RecordingSheets() {
        for (int n = 1; n <= 3; ++n) {
            const CString label = CString("sheet") + char('0' + n);
            auto* range = new DispatchDouble(CString("range") + char('0' + n), log);
            range->Returns("Value2", DISPATCH_PROPERTYPUT, Variant());
            ranges.emplace_back(range);
            auto* sheet = new DispatchDouble(label, log);
            sheet->Returns("Range", DISPATCH_PROPERTYGET, Variant(static_cast<IDispatch*>(range)));
            sheets.push_back(std::make_unique<ExcelWrapper::CWorksheet>(sheet));
        }
    }
    // Sheets are numbered from 1: Sheet(1) is the first element.
    ExcelWrapper::CWorksheet* Sheet(int n) { return sheets[n - 1].get(); }
    // A Range call sets the pending prefix: the last character of the object's name (the sheet
    // digit), then the first and last cell. Each Value2 put then appends "=" and the text. For
    // example, Range("H2", "H2") on sheet 1 followed by Value2 "x" gives "1 H2:H2=x". Other calls
    // are ignored.
    Lines Writes() const {
        Lines lines;
        std::string cells;
        for (const DispatchCall& call : *log) {
            if (call.name == "Range")
                cells = std::string(call.object.Right(1).GetString()) + " " +
                        call.args.at(0).GetText().GetString() + ":" +
                        call.args.at(1).GetText().GetString();
            else if (call.name == "Value2")
                lines.push_back(cells + "=" + call.args.at(0).GetText().GetString());
        }
        return lines;
    }
};

bool Has(const Lines& lines, const std::string& line) {
    // True only for an exact match of a whole line.
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

/// Writes into `sheet` that start with `prefix`, in order.
Lines Starting(const Lines& lines, const std::string& prefix) {
    Lines found;
    // rfind at position 0 is a starts-with test. Prefixes end in ':' where the first cell must be
    // exact, so "2 A1:" does not also match "2 A13:".
    for (const std::string& line : lines)
        if (line.rfind(prefix, 0) == 0)
            found.push_back(line);
    return found;
}

// Formats one long: "%02ld" of 7 gives "07", and "%06ld" of 123 gives "000123".
std::string Formatted(const char* format, long value) {
    CString text;
    text.Format(format, value);
    return text.GetString();
}

// Returns the i-th character as a string of its own, for splitting two-digit date parts: "09"
// gives "0" and "9".
std::string Two(const CString& text, int i) {
    return std::string(1, text[i]);
}

class AppealPrinterFillers : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        // Stops once the base fixture has skipped or failed, so no appeal is loaded without the
        // test server.
        if (IsSkipped() || HasFatalFailure())
            return;
        loaded = std::make_unique<AppealTest::LoadedAppeal>(db);
        // The appeal must load with its complect and its participant must have a region, since
        // every filler splits the region code into digits. Variant 7 is set on the test, and the
        // third sheet writes it as 007.
        ASSERT_TRUE(loaded->Build(true));
        ASSERT_TRUE(loaded->Test().GetComplect()) << "the complect loads with the appeal";
        loaded->Relink(4, 2, "Математика");
        loaded->Test().SetVariantCode(7);
        ASSERT_TRUE(loaded->Appeal().GetParticipant()->GetRegion());
    }
    void TearDown() override { loaded.reset(); }

    // Binds the loaded appeal to the three recording sheets. It also sets the exam kind text and
    // subject word that the expected lines are built on, such as the title at H2 ending in
    // "ОЛК-9".
    CAppealPrinter::Print2AP Run(RecordingSheets& sheets) {
        CAppealPrinter::Print2AP data(&loaded->Appeal(), sheets.Sheet(1), sheets.Sheet(2),
                                      sheets.Sheet(3));
        data.ExamKindText = "ОЛК-9";
        data.SubjectWord = "апелляции";
        return data;
    }
    using Filler = void (CAppealPrinter::*)(const CAppealPrinter::Print2AP&);
    // Each call uses fresh recording sheets, so the result holds only this filler's writes. adjust
    // changes the data's flags before a fresh printer runs the filler through the member pointer.
    Lines Fill(Filler filler, const std::function<void(CAppealPrinter::Print2AP&)>& adjust = {}) {
        RecordingSheets sheets;
        CAppealPrinter::Print2AP data = Run(sheets);
        if (adjust)
            adjust(data);
        CAppealPrinter printer;
        (printer.*filler)(data);
        return sheets.Writes();
    }
    // Returns the participant's region code as two digits: 7 gives "07", which the sheets split
    // one digit per cell.
    std::string RegionCode() {
        return Formatted("%02ld", loaded->Appeal().GetParticipant()->GetRegion()->GetRegionCode());
    }

    std::unique_ptr<AppealTest::LoadedAppeal> loaded;
    // The time is taken once when the fixture is built. The fillers' date cells are compared with
    // these two-digit parts.
    const CTime now = CTime::GetCurrentTime();
    const CString day = now.Format("%d"), month = now.Format("%m"), year = now.Format("%y");
};

TEST_F(AppealPrinterFillers, FirstSheetOfAnAppeal) {
    // The whole write sequence is compared with its order included, so reordering any two writes
    // changes the result.
    const Lines w = Fill(&CAppealPrinter::FillFirstSheet);
    CAppeal& appeal = loaded->Appeal();
    const CParticipant& p = *appeal.GetParticipant();
    const std::string region = RegionCode();
    const std::string title = "Протокол рассмотрения апелляции по результатам ОЛК-9";
    // Without a school, the expected code is 999999 and the name is SchoolDebug. Otherwise it is
    // the school code padded to six digits, so 123 becomes "000123".
    const std::string school =
        p.GetSchool() ? Formatted("%06ld", p.GetSchool()->GetSchoolCode()) : "999999";
    const Lines expected = {
        "1 H2:H2=" + title,
        "1 D57:D57=Признать наличие необходимости перерасчета результатов ОЛК-9 в соответствии с "
        "Приложением ",
        std::string("1 A1:A1=") + appeal.GetAppealID().AsText().GetString(),
        std::string("1 A2:A2=") + appeal.GetIdentity().AsText().GetString(),
        "1 AA7:AA7=2",
        "1 AA9:AA9=2",
        "1 AB7:AB7=6",
        "1 AB9:AB9=6",
        "1 K4:K4=" + region.substr(0, 1),
        "1 B7:B7=" + region.substr(0, 1),
        "1 L4:L4=" + region.substr(1, 1),
        "1 C7:C7=" + region.substr(1, 1),
        std::string("1 D7:D7=") + p.GetRegion()->GetRegionName().GetString(),
        "1 N4:N4=0",
        "1 L7:L7=0",
        "1 O4:O4=2",
        "1 M7:M7=2",
        "1 N7:N7=Предмет",
        "1 B9:B9=0",
        "1 C9:C9=0",
        "1 D9:D9=1",
        "1 E9:E9=2",
        "1 L9:L9=0",
        "1 M9:M9=1",
        "1 N9:N9=0",
        "1 O9:O9=1",
        "1 B11:B11=" + school.substr(0, 1),
        "1 C11:C11=" + school.substr(1, 1),
        "1 D11:D11=" + school.substr(2, 1),
        "1 E11:E11=" + school.substr(3, 1),
        "1 F11:F11=" + school.substr(4, 1),
        "1 G11:G11=" + school.substr(5, 1),
        std::string("1 I11:I11=") +
            (p.GetSchool() ? p.GetSchool()->GetSchoolName().GetString() : "SchoolDebug"),
        "1 F13:F13=Иванов",
        "1 F15:F15=Имя",
        "1 F17:F17=",
        "1 M19:M19=4500     123456",
        "1 W43:AC43= ",
        "1 W44:AC44= ",
        "1 B27:B27=" + Two(day, 0),
        "1 C27:C27=" + Two(day, 1),
        "1 E27:E27=" + Two(month, 0),
        "1 F27:F27=" + Two(month, 1),
        "1 H27:H27=" + Two(year, 0),
        "1 I27:I27=" + Two(year, 1),
        "1 E33:E33=S-7",
    };
    EXPECT_EQ(w, expected);
}

TEST_F(AppealPrinterFillers, FirstSheetByKindExamAndComplect) {
    // clang-format off
    const struct { const char* name; long type; short kind; BOOL jav, oral, exchanged; const char* examKind; Lines has; Lines lacks; } cases[] = {
        {"recheck",   4, 2, FALSE, FALSE, FALSE, "ОЛК-9", {"1 E26:E26=", "1 H26:H26="}, {"1 E27:E27=", "1 E33:E33=S-7", "1 E32:E32=S-7"}},
        {"ЖАВ 5",     5, 1, TRUE,  FALSE, FALSE, "ОЛК-9", {"1 D51:D51=Признать наличие необходимости перерасчета результатов ЖАВ"}, {"1 D57:D57="}},
        {"ЖАВ 7",     7, 1, TRUE,  FALSE, FALSE, "ОЛК-9", {"1 D51:D51=Признать наличие необходимости перерасчета результатов ЖАВ"}, {"1 D57:D57="}},
        {"ЖАВ 8",     8, 1, TRUE,  FALSE, FALSE, "ОЛК-9", {"1 D51:D51=Признать наличие необходимости перерасчета результатов Национального экзамена"}, {}},
        {"ЖАВ other", 4, 1, TRUE,  FALSE, FALSE, "ОЛК-9", {"1 D51:D51=Протокол рассмотрения апелляции по результатам ОЛК-9"}, {}},
        {"oral",      4, 1, FALSE, TRUE,  FALSE, "ОЛК-9", {"1 E35:E35=5000000000011"}, {}},
        {"exchanged", 4, 1, FALSE, FALSE, TRUE,  "ОЛК-9", {"1 K35:P35= ", "1 V35:AA35= ", "1 W41:AA41= ", "1 W42:AA42= "}, {"1 W43:AC43= "}},
        {"ОЛК",       4, 1, FALSE, FALSE, FALSE, "ОЛК",   {"1 L25:L25= ", "1 W25:W25= ", "1 C41:C41= ", "1 F41:F41= ", "1 B42:B42= ", "1 P93:P93= "}, {}},
        {"ОЛК type 7",7, 1, FALSE, FALSE, FALSE, "ОЛК",   {}, {"1 L25:L25= "}},
        {"ОЛК type 8",8, 1, FALSE, FALSE, FALSE, "ОЛК",   {}, {"1 L25:L25= "}},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case relinks the appeal with its own type before filling, so no case depends on the
        // one before it.
        loaded->Relink(c.type, 2, "Математика");
        const Lines w = Fill(&CAppealPrinter::FillFirstSheet, [&](CAppealPrinter::Print2AP& d) {
            d.Kind = c.kind;
            d.IsJavExam = c.jav;
            d.IsOral = c.oral;
            d.IsExchanged = c.exchanged;
            d.ExamKindText = c.examKind;
        });
        for (const std::string& line : c.has) {
            // A line ending in '=' fixes only the cell and accepts any text there, so "1 E26:E26="
            // is met by a write of any value. Other has-lines must match exactly. All lacks-lines
            // are taken as prefixes.
            const bool prefix = line.back() == '=';
            EXPECT_TRUE(prefix ? !Starting(w, line).empty() : Has(w, line)) << line;
        }
        for (const std::string& line : c.lacks)
            EXPECT_TRUE(Starting(w, line).empty()) << line;
    }
}

TEST_F(AppealPrinterFillers, FirstSheetCodesAndFallbacks) {
    const _smart_ptr_t<CSheet_R> registration = loaded->Test().GetComplect()->GetSheet_R();
    // clang-format off
    const struct { const char* auditorium; const char* cells; } auditoriums[] = {
        {"0123", "0123"}, {"123", "0123"}, {" -12x", "-012"}, {"ab", "0000"},
    };
    // clang-format on
    for (const auto& c : auditoriums) {
        SCOPED_TRACE(c.auditorium);
        // registration is the complect's own sheet object, so setting its auditorium code changes
        // what the filler reads.
        registration->SetAuditoriumCode(c.auditorium);
        const Lines w = Fill(&CAppealPrinter::FillFirstSheet);
        // Each code must land as exactly one write per cell across L9 to O9: "123" becomes 0, 1,
        // 2, 3 and "ab" becomes four zeros.
        const std::string cells = c.cells;
        EXPECT_EQ(Starting(w, "1 L9"), Lines{"1 L9:L9=" + cells.substr(0, 1)});
        EXPECT_EQ(Starting(w, "1 M9"), Lines{"1 M9:M9=" + cells.substr(1, 1)});
        EXPECT_EQ(Starting(w, "1 N9"), Lines{"1 N9:N9=" + cells.substr(2, 1)});
        EXPECT_EQ(Starting(w, "1 O9"), Lines{"1 O9:O9=" + cells.substr(3, 1)});
    }
    // No subject and no school: the debug names and codes.
    loaded->Relink(4, 2);
    loaded->Appeal().GetParticipant()->SetSchoolFK(CGuid::GuidEmpty());
    CString error;
    ASSERT_EQ(loaded->Appeal().InitAppeal(SCHEME::CScheme(), loaded->Regions(), &error, false), 1);
    const Lines w = Fill(&CAppealPrinter::FillFirstSheet);
    for (const char* line : {"1 N4:N4=9", "1 O4:O4=0", "1 N7:N7=SubjectDebug", "1 B11:B11=9",
                             "1 G11:G11=9", "1 I11:I11=SchoolDebug"})
        EXPECT_TRUE(Has(w, line)) << line;
}

TEST_F(AppealPrinterFillers, RegionSevenSpreadsAsZeroSeven) {
    // The region object belongs to the loaded appeal, so its code is changed in place and put back
    // after the three fills.
    auto* region = const_cast<RBD::CRegion*>(loaded->Appeal().GetParticipant()->GetRegion());
    const long code = region->GetRegionCode();
    region->SetRegionCode(7);
    const Lines first = Fill(&CAppealPrinter::FillFirstSheet);
    const Lines second = Fill(&CAppealPrinter::FillSecondSheet);
    const Lines third = Fill(&CAppealPrinter::FillThirdSheet);
    region->SetRegionCode(code);
    // Region 7 reaches every sheet as "0" then "7", in that sheet's two region cells.
    for (const char* line : {"1 K4:K4=0", "1 B7:B7=0", "1 L4:L4=7", "1 C7:C7=7"})
        EXPECT_TRUE(Has(first, line)) << line;
    for (const char* line : {"2 U3:U3=0", "2 V3:V3=7", "2 U109:U109=0", "2 V109:V109=7"})
        EXPECT_TRUE(Has(second, line)) << line;
    for (const char* line : {"3 T3:T3=0", "3 U3:U3=7"})
        EXPECT_TRUE(Has(third, line)) << line;
}

TEST_F(AppealPrinterFillers, SecondSheetOfAWrittenAppeal) {
    const Lines w = Fill(&CAppealPrinter::FillSecondSheet);
    // The demo subject: three type B tasks, two type C; one type B answer stored, "3".
    const std::string id = loaded->Appeal().GetAppealID().AsText().GetString();
    // The appeal ID is written at A1 and again at A107, and nowhere else in those cells.
    EXPECT_EQ(Starting(w, "2 A1:"), Lines{"2 A1:A1=" + id});
    EXPECT_EQ(Starting(w, "2 A107:"), Lines{"2 A107:A107=" + id});
    EXPECT_EQ(Starting(w, "2 A4:"),
              Lines{"2 A4:A4=Содержание изменений для пересчета результатов ОЛК-9\n при "
                    "рассмотрения апелляции (по бланку ответов №1)"});
    // Type B labels go on every second row from 13: task n sits at row 11 + 2n with its letter
    // code, so task 3 lands at A17.
    EXPECT_EQ(Starting(w, "2 A13:"), (Lines{"2 A13:A13=1(B01)"}));
    EXPECT_EQ(Starting(w, "2 A15:"), (Lines{"2 A15:A15=2(B02)"}));
    EXPECT_EQ(Starting(w, "2 A17:"), (Lines{"2 A17:A17=3(B03)"}));
    // Answer rows run from 13 in steps of 2. Task 1's stored answer goes at D13 and nothing at D15
    // for task 2. Rows past the three tasks get X down to D91, and nothing is written at D93.
    EXPECT_EQ(Starting(w, "2 D13:"), (Lines{"2 D13:Q13=3"}));
    EXPECT_EQ(Starting(w, "2 D15:"), (Lines{"2 D15:Q15="}));
    EXPECT_EQ(Starting(w, "2 D19:"), (Lines{"2 D19:Q19=X"}));
    EXPECT_EQ(Starting(w, "2 D91:"), (Lines{"2 D91:Q91=X"}));
    EXPECT_TRUE(Starting(w, "2 D93:").empty());
    // The block from H121 follows the same rule: rows past the two type C tasks get X, here H125
    // through H177.
    EXPECT_EQ(Starting(w, "2 H121:"), (Lines{"2 H121:J121="}));
    EXPECT_EQ(Starting(w, "2 H125:"), (Lines{"2 H125:J125=X"}));
    EXPECT_EQ(Starting(w, "2 H177:"), (Lines{"2 H177:J177=X"}));
    EXPECT_EQ(Starting(w, "2 D143:"), (Lines{"2 D143:D143=12"}));
    EXPECT_TRUE(Has(w, "2 X84:X84=0") && Has(w, "2 Y84:Y84=2"));
    EXPECT_TRUE(Starting(w, "2 A214").empty() && Starting(w, "2 F216").empty());
    EXPECT_TRUE(Starting(w, "2 U213").empty());
    // Each of these cells is written exactly once.
    for (const char* cell : {"2 B3:", "2 C3:", "2 B109:", "2 B213:", "2 H213:", "2 I213:"})
        EXPECT_EQ(Starting(w, cell).size(), 1u) << cell;
}

TEST_F(AppealPrinterFillers, SecondSheetOralPartsAndWithoutSheet2) {
    // Three type D tasks give the oral parts rows to fill.
    loaded->Subject()->SetTaskAmountD(3);
    // clang-format off
    const struct { const char* name; BOOL oral, full, without; Lines has; Lines lacks; } cases[] = {
        {"oral only", TRUE, FALSE, FALSE,
            {"2 A4:A4=Содержание изменений для пересчета результатов ОЛК-9 при\n рассмотрении апелляции (по устной части)",
             "2 H15:J15=X", "2 D15:E15=01", "2 H41:J41=X", "2 D55:E55=08", "2 H47:J47=X", "2 U213:U213=", "2 F216:F216="},
            {"2 A13:", "2 D13:", "2 H121:", "2 A110:", "2 A107:", "2 A211:", "2 A212:", "2 X84:", "2 H225:", "2 J225:"}},
        {"oral and written", TRUE, TRUE, FALSE,
            {"2 A214:A214=", "2 A211:A211=", "2 A212:A212=", "2 H225:J225=X", "2 D225:E225=01", "2 H265:J265=X",
             "2 J231:J231=X", "2 D13:Q13=3", "2 H121:J121=", "2 A110:A110="},
            {"2 J229:", "2 H15:J15=X"}},
        {"without sheet 2", FALSE, FALSE, TRUE,
            {"2 D13:Q13=3", "2 B109:B109=", "2 E109:E109=", "2 H109:H109="},
            {"2 A110:", "2 A107:", "2 A108:", "2 U109:", "2 X109:", "2 X84:", "2 F112:", "2 H121:", "2 D121:"}},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case sets the three flags on the data. has and lacks are checked as in the
        // first-sheet cases.
        const Lines w = Fill(&CAppealPrinter::FillSecondSheet, [&](CAppealPrinter::Print2AP& d) {
            d.IsOral = c.oral;
            d.IsOralFull = c.full;
            d.WithoutSheet2 = c.without;
        });
        for (const std::string& line : c.has) {
            const bool prefix = line.back() == '=';
            EXPECT_TRUE(prefix ? !Starting(w, line).empty() : Has(w, line)) << line;
        }
        for (const std::string& line : c.lacks)
            EXPECT_TRUE(Starting(w, line).empty()) << line;
    }
}

TEST_F(AppealPrinterFillers, SecondSheetLabelsStopWithTheAnswersAndNeedASubject) {
    // Thirty type B tasks: answers to row 71, "X" from 73. Forty-five: labels stop at row 91.
    SCHEME::CSubject& subject = *loaded->Subject();
    // Tasks 4 to 45 are added to the first variant, giving 45 type B tasks against a set amount of
    // 30.
    const _smart_ptr_t<SCHEME::CTaskArray> tasks = subject.GetVariants()->Get(0UL)->GetTasks();
    for (long number = 4; number <= 45; ++number)
        tasks->Add(QorTest::Demo::Detail::Task(90000 + number, 0, number, 1, number, 1, "1"));
    // With 30 tasks, the last answer row is 13 + 2 × 29 = 71 and X starts at 73. Label 40 lands at
    // 13 + 2 × 39 = 91, and label 41 would be at 93, which is not written.
    subject.SetTaskAmountB(30);
    Lines w = Fill(&CAppealPrinter::FillSecondSheet);
    EXPECT_EQ(Starting(w, "2 D71:"), (Lines{"2 D71:Q71="}));
    EXPECT_EQ(Starting(w, "2 D73:"), (Lines{"2 D73:Q73=X"}));
    EXPECT_EQ(Starting(w, "2 A91:"), (Lines{"2 A91:A91=40(B40)"}));
    EXPECT_TRUE(Starting(w, "2 A93:").empty()) << "labels would run into A107";

    // Without a subject: codes 90, forty answers, no labels.
    loaded->Relink(4, 2);
    w = Fill(&CAppealPrinter::FillSecondSheet);
    EXPECT_TRUE(Starting(w, "2 A13:").empty());
    EXPECT_TRUE(Has(w, "2 X3:X3=9") && Has(w, "2 Y3:Y3=0"));
    EXPECT_EQ(Starting(w, "2 D91:"), (Lines{"2 D91:Q91="}));
}

TEST_F(AppealPrinterFillers, ThirdSheetScoresAndMarks) {
    // Five answers with category values 1, 2, 0, 4, 5: only the third has 0.
    const _smart_ptr_t<CAnswerArray> b(new CAnswerArray);
    for (long n = 1; n <= 5; ++n) {
        _smart_ptr_t<CAnswer> answer(new CAnswer);
        answer->SetCategoryValue(n == 3 ? 0 : n);
        b->Add(answer);
    }
    loaded->Test().GetAnswers()->SetAnswers(1, b);
    Lines w = Fill(&CAppealPrinter::FillThirdSheet);
    // Variant 7 is padded to three digits.
    EXPECT_EQ(Starting(w, "3 D8:"), Lines{"3 D8:D8=007"});
    for (const char* line :
         {"3 B15:B15=1", "3 D15:D15=0", "3 F15:F15=5", "3 G15:G15=X", "3 U15:U15=X", "3 B18:B18=X",
          "3 U18:U18=X", "3 B25:B25=01", "3 M25:M25=12", "3 B26:B26=X", "3 W3:W3=0", "3 X3:X3=2",
          "2 X84:X84=0", "2 Y84:Y84=2"})
        EXPECT_TRUE(Has(w, line)) << line;
    // K20 and K28 are each written once. K39, B35 and the first sheet's E32 are left alone in this
    // run.
    EXPECT_EQ(Starting(w, "3 K20:").size(), 1u);
    EXPECT_EQ(Starting(w, "3 K28:").size(), 1u);
    EXPECT_TRUE(Starting(w, "3 K39:").empty() && Starting(w, "3 B35:").empty());
    EXPECT_TRUE(Starting(w, "1 E32:").empty());

    // A recheck also writes the complect code into the first sheet; only the oral part.
    w = Fill(&CAppealPrinter::FillThirdSheet, [](CAppealPrinter::Print2AP& d) {
        d.Kind = 2;
        d.IsOral = TRUE;
    });
    EXPECT_TRUE(Has(w, "1 E32:E32=S-7"));
    EXPECT_TRUE(Starting(w, "3 K20:").empty() && Starting(w, "3 B15:").empty() &&
                Starting(w, "2 X84:").empty());
    EXPECT_EQ(Starting(w, "3 K39:").size(), 1u);
    EXPECT_EQ(Starting(w, "3 I35:"), Lines{"3 I35:I35=X"});
}

TEST_F(AppealPrinterFillers, JavExamsLeaveTheSecondAndThirdSheetsAlone) {
    for (auto filler : {&CAppealPrinter::FillSecondSheet, &CAppealPrinter::FillThirdSheet})
        EXPECT_TRUE(Fill(filler, [](CAppealPrinter::Print2AP& d) { d.IsJavExam = TRUE; }).empty());
}

TEST_F(AppealPrinterFillers, AMissingSourceIsNamedBeforeAnyWrite) {
    using Filler = void (CAppealPrinter::*)(const CAppealPrinter::Print2AP&);
    // Runs a filler and returns the description of the _com_error it raises, which must carry
    // DISP_E_EXCEPTION. When nothing is raised, the returned text makes the mismatch plain.
    auto failure = [&](Filler filler, const CAppealPrinter::Print2AP& data) {
        CAppealPrinter printer;
        try {
            (printer.*filler)(data);
        } catch (const _com_error& e) {
            EXPECT_EQ(e.Error(), DISP_E_EXCEPTION);
            return e.Description();
        }
        return CString("(nothing raised)");
    };
    RecordingSheets sheets;
    // A bare appeal has no participant, and all three fillers report that first.
    CAppeal bare;
    CAppealPrinter::Print2AP none(&bare, sheets.Sheet(1), sheets.Sheet(2), sheets.Sheet(3));
    for (Filler filler : {&CAppealPrinter::FillFirstSheet, &CAppealPrinter::FillSecondSheet,
                          &CAppealPrinter::FillThirdSheet})
        EXPECT_EQ(failure(filler, none), "Нет данных для листа: участник.");

    // Oral with written needs the oral sheet's subject: relinking without one reports it, and a
    // subject without variants reports the variants.
    CAppealPrinter::Print2AP data = Run(sheets);
    data.IsOral = TRUE;
    data.IsOralFull = TRUE;
    loaded->Relink(4, 2);
    EXPECT_EQ(failure(&CAppealPrinter::FillSecondSheet, data),
              "Нет данных для листа: предмет устного бланка.");
    loaded->Relink(4, 2, "Математика");
    loaded->Subject()->GetVariants()->Clear();
    EXPECT_EQ(failure(&CAppealPrinter::FillSecondSheet, data),
              "Нет данных для листа: варианты предмета.");
    // InitAppeal against an empty region list leaves the participant without a region.
    CString error;
    ASSERT_EQ(loaded->Appeal().InitAppeal(SCHEME::CScheme(), RBD::CRegionArray(), &error, false),
              1);
    EXPECT_EQ(failure(&CAppealPrinter::FillFirstSheet, data),
              "Нет данных для листа: регион участника.");
    // A null first sheet is reported as well.
    data.Sheet1 = nullptr;
    EXPECT_EQ(failure(&CAppealPrinter::FillFirstSheet, data), "Нет данных для листа: первый лист.");
    // All these calls share one set of recording sheets, so an empty log shows that each failure
    // came before any write.
    EXPECT_TRUE(sheets.Writes().empty());
}

TEST_F(AppealPrinterFillers, TheThreeFillTheirTemplateAndEveryCellReadsBack) {
    namespace fs = std::filesystem;
    // The built template must sit beside the binaries.
    const fs::path built = fs::path(QOR_BIN_DIR) / "protocol-sheets.xltx";
    ASSERT_TRUE(fs::exists(built)) << built;
    loaded->Subject()->SetTaskAmountD(3);
    // clang-format off
    const struct { short kind; BOOL oral, full; } runs[] = {
        {1, FALSE, FALSE},
        {2, TRUE,  TRUE},
        {1, TRUE,  FALSE},
    };
    // clang-format on
    for (const auto& run : runs) {
        // The trace tag is kind × 100 + oral × 10 + full, so the run {2, TRUE, TRUE} shows 211.
        SCOPED_TRACE(run.kind * 100 + run.oral * 10 + run.full);
        auto adjust = [&](CAppealPrinter::Print2AP& d) {
            d.Kind = run.kind;
            d.IsOral = run.oral;
            d.IsOralFull = run.full;
        };
        // The expected lines come from the three fillers on recording sheets with the same flags.
        // The real fill below is checked against what was recorded.
        Lines expected;
        for (auto filler : {&CAppealPrinter::FillFirstSheet, &CAppealPrinter::FillSecondSheet,
                            &CAppealPrinter::FillThirdSheet})
            for (const std::string& line : Fill(filler, adjust))
                expected.push_back(line);

        QorTest::TempDir dir("qor-protocol-sheets");
        const CString copy = dir.Text("filled.xlsx");
        {
            QorSheet::Register();
            COleDispatchDriver excel;
            ASSERT_TRUE(excel.CreateDispatch("Excel.Application"));
            ExcelWrapper::CApplication app(excel.DetachDispatch());
            ExcelWrapper::CWorkbooks books(app.get_Workbooks());
            ExcelWrapper::CWorkbook book(
                books.Open(built.string().c_str(), std::vector<Variant>(12, Variant::Missing())));
            ExcelWrapper::CWorksheets sheets(book.get_Worksheets());
            ExcelWrapper::CWorksheet one(sheets.get_Item(Variant(1L)));
            ExcelWrapper::CWorksheet two(sheets.get_Item(Variant(2L)));
            ExcelWrapper::CWorksheet three(sheets.get_Item(Variant(3L)));
            CAppealPrinter::Print2AP data(&loaded->Appeal(), &one, &two, &three);
            data.ExamKindText = "ОЛК-9";
            data.SubjectWord = "апелляции";
            adjust(data);
            CAppealPrinter printer;
            printer.FillFirstSheet(data);
            printer.FillSecondSheet(data);
            printer.FillThirdSheet(data);
            const Variant missing = Variant::Missing();
            // The filled workbook is saved as the copy and closed with false so it is not saved
            // again. Then the application is quit.
            book.SaveAs(Variant(copy), missing, missing, missing, missing, missing, 1L, missing,
                        missing, missing, missing);
            book.Close(Variant(false), missing, missing);
            books.Close();
            app.Quit();
        }
        const std::unique_ptr<QorSheet::Workbook> filled = QorSheet::Workbook::LoadFile(copy);
        ASSERT_TRUE(filled);
        // The last write into a cell is what it holds.
        std::map<std::pair<int, std::string>, std::string> cells;
        // Each line is split into the sheet digit, the first cell up to the colon, and the text
        // after '='. For a range only its first cell is read back, so "2 D13:Q13=3" checks D13 of
        // sheet 2.
        for (const std::string& line : expected) {
            const size_t colon = line.find(':'), equals = line.find('=');
            cells[{line[0] - '0', line.substr(2, colon - 2)}] = line.substr(equals + 1);
        }
        for (const auto& [where, text] : cells) {
            int row = 0, column = 0;
            // Letters build the column in base 26 and digits build the row: "AB7" gives column 1 ×
            // 26 + 2 = 28 and row 7.
            for (char ch : where.second)
                if (ch >= 'A' && ch <= 'Z')
                    column = column * 26 + (ch - 'A' + 1);
                else
                    row = row * 10 + (ch - '0');
            EXPECT_EQ(std::string(filled->GetText(where.first, row, column).GetString()), text)
                << where.first << " " << where.second;
        }
    }
}

}  // namespace
}  // namespace AppendixPrinterFillersTest
