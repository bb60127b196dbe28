#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>

#include "CField.h"
#include "CFieldArray.h"
#include "CQuilletView.h"
#include "CSheet.h"
#include "CSheetArray.h"
#include "CSheetValue.h"
#include "CSubjectSheet.h"
#include "FormDrawing.h"
#include "StationFixture.h"

namespace {

namespace Demo = QorTest::Demo;

// The mark grid is the sixth field of the keying form: 6 columns, 8 rows of 30-pixel boxes 10
// apart from (40, 270).
constexpr int GridField = 5;
constexpr int GridNumber = 6;

QPoint CellCentre(int column, int row) {
    return QPoint(40 + column * 40 + 15, 270 + row * 40 + 15);
}

TEST(FormDrawing, AFormDrawnCrossesTheBoxesTheScreenChecks) {
    QorTest::App();
    struct Case {
        long route;
        // Cells of boxes 1 and 10 in box order (numbers 0 and 9).
        std::vector<std::pair<int, int>> crossed;
    };
    // clang-format off
    const Case cases[] = {
        {0, {{0, 0}, {1, 1}}},
        {1, {{0, 0}, {3, 1}}},
        {2, {{0, 7}, {1, 6}}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.route);
        SCHEME::CScheme scheme;
        Demo::BuildScheme(scheme);
        for (const auto& kind : *scheme.GetFields())
            if (kind->GetFieldID() == Demo::MarkGridFieldID) {
                SCHEME::FIELD record = *kind;
                record.RouteTypeCode = c.route;
                *kind = record;
            }
        CString error;
        ASSERT_TRUE(scheme.InitPointers(&error)) << error.GetString();
        const SCHEME::CSubjectSheet* subjectSheet =
            Demo::MathematicsSheet(scheme, Demo::KeyingSheetCode);
        ASSERT_NE(subjectSheet, nullptr);
        CSheetValue form;
        ASSERT_TRUE(form.Init(&scheme, subjectSheet, &error)) << error.GetString();
        CString value(std::string(size_t(Demo::MarkGridColumns * Demo::MarkGridRows), '0'));
        value.SetAt(0, '1');
        value.SetAt(9, '1');
        ASSERT_TRUE(form.SetValueByNumber(value, GridNumber));
        ASSERT_EQ(form.GetValueAt(GridField), value);

        QImage page(800, 1130, QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter painter(&page);
        FormDrawing::DrawForm(painter, page.rect(), *subjectSheet->GetSheet(), form);
        painter.end();
        for (int column = 0; column < Demo::MarkGridColumns; ++column)
            for (int row = 0; row < Demo::MarkGridRows; ++row) {
                const bool crossed = std::find(c.crossed.begin(), c.crossed.end(),
                                               std::pair{column, row}) != c.crossed.end();
                EXPECT_EQ(page.pixelColor(CellCentre(column, row)),
                          crossed ? QColor(Qt::black) : QColor(Qt::white))
                    << column << " " << row;
            }
    }
}

class PrintTest : public StationTest::StationTest {};

TEST_F(PrintTest, ATwoFormPackagePrintsTwoPages) {
    if (!Start())
        return;
    ::StationTest::TestDoc doc(context);
    doc.fillDialog = ::StationTest::Mathematics("06");
    ASSERT_TRUE(doc.OnNewDocument());
    {
        CQuilletView view(&doc);
        EXPECT_EQ(view.GetPageCount(), 1);
        view.OnAddSheet();
        EXPECT_EQ(view.GetPageCount(), 2);

        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(dir.File("package.pdf")));
        view.Print(printer);
    }
    doc.OnCloseDocument();
    QFile pdf(QString::fromStdString(dir.File("package.pdf")));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(pdf.readAll());
    EXPECT_EQ(text.count(QRegularExpression("/Type\\s*/Page\\b")), 2);
}

}  // namespace
