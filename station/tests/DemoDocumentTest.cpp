/*
 * Tests the station document against the demo scheme. The checks cover the demo tool's labelled
 * blank pages, the values prefilled into new forms, form numbering and protocol rows. They also
 * cover the check run with its docked viewer, the codes a saved header keeps, and loading an essay
 * archive. Each fixture test opens its document through NewDocument, which fills the create dialog
 * for one sheet and date. It must close every document it opens with OnCloseDocument, because
 * TearDown fails while any document is still current.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QMainWindow>
#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "CImageData.h"
#include "LabelledBlanks.h"
#include "RecordingNotifier.h"
#include "StationFixture.h"
#include "StationText.h"
#include "StoredZip.h"

namespace DemoDocumentTest {
namespace {

using StationTest::Mathematics;
using StationTest::TestDoc;

class DemoDocumentTest : public StationTest::StationTest {
protected:
    void TearDown() override { EXPECT_EQ(CQuilletDoc::GetCurrent(), nullptr); }
    // An empty date leaves the exam date out of the dialog, which changes the prefilled values.
    // EXPECT is used rather than ASSERT because gtest's ASSERT macros only compile in functions
    // returning void.
    std::unique_ptr<TestDoc> NewDocument(const char* sheet, const char* date = "2026.05.27") {
        auto doc = std::make_unique<TestDoc>(context);
        doc->fillDialog = Mathematics(sheet, date);
        EXPECT_TRUE(doc->OnNewDocument());
        return doc;
    }
};

// Reads the value stored under a database field code. The number picks the occurrence, counted
// from 1, for fields that repeat on a form, such as the protocol rows.
CString Value(const CSheetValue* form, long code, long number = 1) {
    return form->GetValueByDatabaseFieldCode(code, number);
}

// QRect's right() and bottom() are the last pixel inside the rectangle, so the loops visit every
// pixel in it. A pixel whose gray level is below 128 counts as ink.
bool HasInk(const QImage& page, const QRect& rect) {
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (qGray(page.pixel(x, y)) < 128)
                return true;
    return false;
}

// The demo tool's blanks name the sheet and every kind of field of the station's forms, each name
// where it covers no field; inside the fields the page stays blank.
TEST(DemoBlanks, NameTheSheetAndEveryKindOfTheStationFormsOutsideTheFields) {
    QorTest::App();
    namespace Demo = QorTest::Demo;
    SCHEME::CScheme scheme;
    Demo::BuildScheme(scheme);
    const std::vector<Demo::BlankLabel> labels = Demo::LabelBlanks(scheme);
    CString error;
    ASSERT_TRUE(scheme.InitPointers(&error)) << error.GetString();
    // Only these sheets must name every kind of field they hold; any other sheet need only carry
    // its own name.
    const std::set<long> stationForms = {Demo::PointSheetID, Demo::ProtocolSheetID,
                                         Demo::KeyingSheetID, Demo::EssaySheetID};
    for (const auto& sheet : *scheme.GetSheets()) {
        SCOPED_TRACE(sheet->GetSheetID());
        const QImage* page = sheet->GetImage()->GetBitmap();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->size(), QSize(BlankPicture::PageWidth, BlankPicture::PageHeight));
        std::vector<QRect> fields;
        // The sheet's own name is a label with an empty kind, so the set starts with "". A
        // complete set of names then equals the field kinds plus that one entry.
        std::set<std::string> kinds = {""};
        for (const auto& field : *sheet->GetFields()) {
            fields.push_back(QRect(int(field->GetLeftTopX()), int(field->GetLeftTopY()),
                                   int(field->GetFieldWidth()), int(field->GetFieldHeight())));
            kinds.insert(field->GetField()->GetFieldName().str());
            // Shrinking by one pixel on each side leaves the field's outline out, so only the
            // inside of the field must be free of ink.
            EXPECT_FALSE(HasInk(*page, fields.back().adjusted(1, 1, -1, -1)));
        }
        std::set<std::string> named;
        for (const Demo::BlankLabel& label : labels) {
            if (label.sheetID != sheet->GetSheetID())
                continue;
            named.insert(label.kind.str());
            EXPECT_TRUE(HasInk(*page, label.rect)) << label.kind.GetString();
            // A label must not overlap any field of its sheet, not just the field of its own kind.
            for (const QRect& field : fields)
                EXPECT_FALSE(label.rect.intersects(field)) << label.kind.GetString();
        }
        EXPECT_TRUE(named.count("")) << "the sheet's name";
        if (stationForms.count(sheet->GetSheetID())) {
            // Equality rather than inclusion makes a name for a kind the sheet lacks fail as well
            // as a missing name.
            EXPECT_EQ(named, kinds);
        }
    }
}

// On the essay blank the widest column name found no room starting over its own column, the last,
// and was right-aligned to it, so it began over the column before; no name began over the last
// column. Each column's name starts over its own column, above the first row.
TEST(DemoBlanks, EssayColumnNameStartedOverTheColumnBeforeIt) {
    QorTest::App();
    namespace Demo = QorTest::Demo;
    SCHEME::CScheme scheme;
    Demo::BuildScheme(scheme);
    const std::vector<Demo::BlankLabel> labels = Demo::LabelBlanks(scheme);
    const auto sheet = scheme.GetSheets()->GetByID(Demo::EssaySheetID);
    ASSERT_TRUE(sheet);
    std::map<CString, QRect> columns;  // each row field's first place, the first row's
    // The sheet's fields carry only a foreign key to their kind, so this maps each field ID to its
    // name.
    std::map<long, CString> kinds;
    for (const auto& kind : *scheme.GetFields())
        kinds[kind->GetFieldID()] = kind->GetFieldName();
    // emplace leaves an existing key untouched, so for a repeated row field only the first place
    // met is kept.
    for (const auto& field : *sheet->GetFields())
        columns.emplace(kinds[field->GetFieldFK()],
                        QRect(int(field->GetLeftTopX()), int(field->GetLeftTopY()),
                              int(field->GetFieldWidth()), int(field->GetFieldHeight())));
    for (const char* name : Demo::EssayRowFields) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(columns.count(name));
        const QRect column = columns[name];
        const auto label =
            std::find_if(labels.begin(), labels.end(), [&](const Demo::BlankLabel& label) {
                return label.sheetID == Demo::EssaySheetID && label.kind == name;
            });
        ASSERT_NE(label, labels.end());
        // The label must start within the column's horizontal span, from its left edge up to its
        // right edge inclusive.
        EXPECT_GE(label->rect.left(), column.left());
        EXPECT_LE(label->rect.left(), column.right());
        // Strictly less than: the label's last pixel row must lie above the column's first row,
        // with no row shared.
        EXPECT_LT(label->rect.bottom(), column.top());
    }
}

TEST_F(DemoDocumentTest, NewFormsArePrefilledByDatabaseField) {
    if (!Start())
        return;
    struct Case {
        const char* date;
        const char* examDate;
    };
    // The dotted date appears under code 206 as day-month-two-digit-year. Without a date that
    // value is empty, and code 7 holds the exam point unpadded ("56" rather than "0056").
    for (const Case& c : {Case{"2026.05.27", "27-05-26"}, Case{"", ""}}) {
        std::unique_ptr<TestDoc> doc = NewDocument("03", c.date);
        // The new document's one form is current, and its number under code 1 is "1".
        const CSheetValue* form = doc->GetCurrentSheet();
        ASSERT_NE(form, nullptr);
        // clang-format off
        const std::pair<long, CString> expected[] = {
            {13, "02"}, {14, "Математика"}, {2, "77"}, {4, "01"},
            {7, *c.date ? "0056" : "56"}, {8, "7"}, {206, c.examDate}, {1, "1"},
        };
        // clang-format on
        for (const auto& [code, value] : expected)
            EXPECT_EQ(Value(form, code), value) << code << " " << c.date;
        doc->OnCloseDocument();
    }
}

TEST_F(DemoDocumentTest, NextImageNumberFollowsTheLargest) {
    if (!Start())
        return;
    std::unique_ptr<TestDoc> doc = NewDocument("03");
    // clang-format off
    const std::pair<std::vector<const char*>, const char*> cases[] = {
        {{"3", "7"}, "8"},
        {{"7", "3"}, "8"},
        {{"abc", ""}, "1"},
        {{"abc", "2"}, "3"},
    };
    // clang-format on
    for (const auto& [numbers, next] : cases) {
        // Clearing the package lets each case start with no forms at all.
        doc->GetPackage().Clear();
        for (const char* number : numbers)
            doc->AddSheet()->SetValueByDatabaseFieldCode(number, 1, 1);
        EXPECT_EQ(Value(doc->AddSheet(), 1), next) << numbers[0] << "," << numbers[1];
    }
    doc->OnCloseDocument();
}

TEST_F(DemoDocumentTest, ProtocolsListExercisesWithTheirCriteria) {
    if (!Start())
        return;
    for (const char* sheet : {"04", "05"}) {
        std::unique_ptr<TestDoc> doc = NewDocument(sheet);
        const CSheetValue* form = doc->GetCurrentSheet();
        // Odd n reads code 420 and even n reads code 421, each at occurrence n. So n=1 expects
        // "13" from 420 #1, n=2 expects "К1" from 421 #2, and n=6 expects "К1" from 421 #6.
        const char* expected[] = {"13", "К1", "13", "К2", "14", "К1"};
        for (long n = 1; n <= 6; ++n)
            EXPECT_EQ(Value(form, n % 2 ? 420 : 421, n), expected[n - 1]) << sheet << " " << n;
        doc->OnCloseDocument();
    }
    // The exam point form has no such rows.
    std::unique_ptr<TestDoc> doc = NewDocument("03");
    // A field with no occurrence on the form reads as an empty string.
    EXPECT_EQ(Value(doc->GetCurrentSheet(), 420), "");
    doc->OnCloseDocument();
}

TEST_F(DemoDocumentTest, CheckDocksTheViewerOnErrorsAndHidesItWithout) {
    if (!Start())
        return;
    QMainWindow host;
    // QWidget::isVisible is true only while every ancestor is shown, so the host must be visible
    // before the viewer's visibility can be tested.
    host.show();
    // Set before the document is made so that its viewer docks into this window.
    context.host = &host;
    std::unique_ptr<TestDoc> doc = NewDocument("03");
    doc->AddSheet();
    doc->AddSheet();
    // The package is saved first because a check refuses a package without a file.
    const CString path = dir.Text(doc->GetTitle() + ".b2p");
    CString error;
    ASSERT_TRUE(doc->SaveToFile(path, &error)) << error.GetString();

    // "99" under code 13 on the second form yields exactly one check error; "02" below makes the
    // same form pass.
    doc->GetPackage().Get(1)->SetValueByDatabaseFieldCode("99", 13, 1);
    {
        Platform::RecordingNotifier boxes;
        doc->OnCheck();
        EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Boxes()[0].text.GetString();
    }
    // The package condition is 13 after a check with errors and 19 after a clean one, as the
    // second check shows.
    EXPECT_EQ(doc->GetPackage().GetCondition(), 13);
    EXPECT_EQ(doc->GetErrors().GetSize(), 1);
    EXPECT_TRUE(doc->GetViewer()->isVisible());
    EXPECT_EQ(host.dockWidgetArea(doc->GetViewer()), Qt::RightDockWidgetArea);
    // The progress log starts with a "title " line and must also hold at least one "range " line
    // and one "text " line.
    EXPECT_EQ(doc->progress.lines.front().Left(6), "title ");
    for (const char* kind : {"range ", "text "}) {
        EXPECT_NE(std::find_if(doc->progress.lines.begin(), doc->progress.lines.end(),
                               [kind](const CString& line) {
                                   // Each line is compared on its first characters only, as many
                                   // as the prefix has.
                                   return line.Left(CString(kind).GetLength()) == kind;
                               }),
                  doc->progress.lines.end())
            << kind;
    }
    {
        // A package with check errors says so when saved.
        Platform::RecordingNotifier boxes;
        ASSERT_TRUE(doc->SaveToFile(path, &error));
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, "Файл сохранён, есть ошибки проверки!");
    }

    doc->GetPackage().Get(1)->SetValueByDatabaseFieldCode("02", 13, 1);
    {
        Platform::RecordingNotifier boxes;
        doc->OnCheck();
        // No numbering warning: the forms are numbered 1, 2, 3.
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, "Ошибок не обнаружено.");
    }
    EXPECT_EQ(doc->GetPackage().GetCondition(), 19);
    // A clean check hides the viewer that the failed check docked.
    EXPECT_FALSE(doc->GetViewer()->isVisible());
    doc->OnCloseDocument();
}

TEST_F(DemoDocumentTest, RenumberingNumbersFormsInPackageOrder) {
    if (!Start())
        return;
    std::unique_ptr<TestDoc> doc = NewDocument("03");
    doc->AddSheet();
    doc->AddSheet();
    // The old numbers "9", "x" and "4" are replaced by 1, 2, 3 in package order, with no regard to
    // their values or whether they are numeric.
    for (const auto& [form, number] : {std::pair{0, "9"}, std::pair{1, "x"}, std::pair{2, "4"}})
        doc->GetPackage().Get(form)->SetValueByDatabaseFieldCode(number, 1, 1);
    // Clearing the flag first shows that renumbering does not mark the document modified.
    doc->SetModifiedFlag(FALSE);
    doc->OnRenumber();
    for (long form = 0; form < 3; ++form)
        EXPECT_EQ(Value(doc->GetPackage().Get(form).get(), 1), CString(char('1' + form)));
    EXPECT_FALSE(doc->IsModified());
    doc->OnCloseDocument();
}

TEST_F(DemoDocumentTest, SavedNewPackageNamesItsDepartment) {
    if (!Start())
        return;
    // Kept outside the block so that the path outlives the first document and the reload can use
    // it.
    CString path, error;
    {
        std::unique_ptr<TestDoc> doc = NewDocument("03");
        path = dir.Text(doc->GetTitle() + ".b2p");
        ASSERT_TRUE(doc->SaveToFile(path, &error)) << error.GetString();
        doc->OnCloseDocument();
    }
    TestDoc doc(context);
    ASSERT_TRUE(doc.LoadFromFile(path, &error)) << error.GetString();
    const package_header_t& header = doc.GetPackage().GetHeader();
    EXPECT_EQ(header.DepartmentCode, QorTest::Demo::DepartmentCode);
    EXPECT_EQ(header.RegionCode, QorTest::Demo::RegionCode);
    EXPECT_EQ(header.TestTypeCode, QorTest::Demo::UnifiedTestTypeCode);
    EXPECT_EQ(header.SubjectCode, QorTest::Demo::MathematicsSubjectCode);
    // Sheet "03" gives package kind 3, just as the Russian sheet 1 gives kind 1 in the document
    // tests.
    EXPECT_EQ(header.PackageKind, 3);
    EXPECT_EQ(header.StationCode, 56);
    doc.OnCloseDocument();
}

constexpr char EssayName[] = "ESSAY_17_ab_05062026_x.zip";

// A stored archive with one image and a metadata.json list holding one record that refers to that
// image by file name.
std::string EssayArchive() {
    return QorTest::StoredZip(
        {{"a.jpg", "img"},
         {"metadata.json",
          "[{\"Id\":\"id1\",\"StationCode\":1001,\"StationName\":\"School\",\"Surname\":\"S\","
          "\"Name\":\"N\",\"SecondName\":\"P\",\"ScanningDate\":\"01.06.2026\",\"Class\":\"11\","
          "\"BirthDate\":\"2010-03-07\",\"ThemeNumber\":5,"
          "\"Images\":[{\"FileName\":\"a.jpg\",\"Md5Hash\":\"x\"}]}]"}});
}

TEST_F(DemoDocumentTest, EssayArchiveIsTitledFromItsName) {
    if (!Start())
        return;
    dir.Write(EssayName, EssayArchive());
    TestDoc doc(context);
    CString error;
    ASSERT_TRUE(doc.LoadFromFile(dir.Text(EssayName), &error)) << error.GetString();
    // The title takes its tail from the archive's name: number 17 padded to "000017", then "ab",
    // then the name's day-month-year reversed to year-month-day.
    EXPECT_EQ(doc.GetTitle(), "77010512-01-000017-ab--20260605");
    EXPECT_EQ(doc.GetPackage().GetHeader().PackageName, "77010512-01-000017-ab--20260605");
    EXPECT_EQ(doc.GetSubjectSheetCode(), QorTest::Demo::EssaySheetCode);
    EXPECT_EQ(doc.GetTestTypeCode(), QorTest::Demo::EssayTestTypeCode);
    EXPECT_EQ(doc.GetPathName(), dir.Text(EssayName));
    // Loading unpacks the archive into exactly one temporary folder, and the test checks that the
    // folder exists.
    ASSERT_EQ(doc.GetPackage().GetTemporaryFolders().size(), 1u);
    const std::string unpacked = doc.GetPackage().GetTemporaryFolders().begin()->second.str();
    EXPECT_TRUE(std::filesystem::is_directory(unpacked));

    // Save offers the package as a B2P file under its title; the archive's path stays, so the
    // package can be checked.
    QorTest::RecordingFileChooser chooser;
    // The chooser was given no answer, so the save request is recorded and cancelled, and the
    // document keeps the archive's path.
    doc.OnFileSave();
    ASSERT_EQ(chooser.Requests().size(), 1u);
    EXPECT_EQ(chooser.Requests()[0].choice.fileName, "77010512-01-000017-ab--20260605.b2p");
    EXPECT_EQ(doc.GetPathName(), dir.Text(EssayName));
    int ok = 0;
    {
        Platform::RecordingNotifier boxes;
        // The check still runs from the kept archive path; boxes only catches any message it
        // shows.
        EXPECT_TRUE(doc.CheckPackage(&ok, &error));
    }

    // Closing lets go of the package and the folder it was unpacked to.
    doc.OnCloseDocument();
    // Closing removes the unpacked folder.
    EXPECT_FALSE(std::filesystem::exists(unpacked));
}

TEST_F(DemoDocumentTest, EssayArchiveNeedsTheStationsDepartmentInTheScheme) {
    if (!Start())
        return;
    // A department of a known region that the scheme does not list.
    const CString path = CString("SOFTWARE\\") + ::StationTest::RegistryKey + "\\Global Settings\\";
    ASSERT_TRUE(
        Registry::SetValue(HKEY_LOCAL_MACHINE, path + "Код представительства", CString("7702")));
    dir.Write(EssayName, EssayArchive());
    TestDoc doc(context);
    CString error;
    // The essay archive needs the station's department in the scheme; with 7702 absent, loading
    // fails and leaves no document current.
    EXPECT_FALSE(doc.LoadFromFile(dir.Text(EssayName), &error));
    EXPECT_GE(error.Find("Не задан пункт обработки для архива эссе."), 0) << error.GetString();
    EXPECT_EQ(CQuilletDoc::GetCurrent(), nullptr);
}

}  // namespace
}  // namespace DemoDocumentTest
