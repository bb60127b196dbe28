#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <cstdlib>

#include "CField.h"
#include "CFieldArray.h"
#include "CImageData.h"
#include "CQuilletView.h"
#include "CSheet.h"
#include "CSheetArray.h"
#include "CSheetField.h"
#include "CSheetFieldArray.h"
#include "CSheetValue.h"
#include "CSubjectSheet.h"
#include "FormDrawing.h"
#include "CListDlg.h"
#include "FrameFixture.h"
#include "StationFixture.h"
#include "StationResources.h"
#include "TypeText.h"
#include "ViewControls.h"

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

// ---- The print command on paper ----

/// Poppler renders what was printed; CI has it, elsewhere its absence skips the test.
bool CanRender() {
    if (std::system("command -v pdftoppm >/dev/null 2>&1") == 0)
        return true;
    if (std::getenv("CI"))
        ADD_FAILURE() << "CI needs pdftoppm (poppler-utils) to read printed pages back";
    return false;
}

/// Answers the print dialog as an operator printing to a file: the PDF entry of the printer
/// list (it comes last), the file's name, the dialog's own print button.
int PrintToFile(QPrintDialog& dialog, const QString& path) {
    QTimer::singleShot(0, &dialog, [&dialog, path] {
        auto* printers = dialog.findChild<QComboBox*>(QStringLiteral("printers"));
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
        auto* buttons = dialog.findChild<QDialogButtonBox*>();
        if (!printers || !name || !buttons || !buttons->button(QDialogButtonBox::Ok)) {
            ADD_FAILURE() << "the print dialog has no printer list, file name or print button";
            dialog.reject();
            return;
        }
        printers->setCurrentIndex(printers->count() - 1);
        name->setText(path);
        QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    return dialog.exec();
}

/// A printed page read back as poppler renders it, with the sheet's coordinates mapped onto it
/// through the page layout the printer printed with.
class RenderedPage {
public:
    static constexpr int Dpi = 200;

    bool Render(const std::string& pdf, const std::string& prefix) {
        const std::string command = "pdftoppm -r " + std::to_string(Dpi) +
                                    " -gray -png -singlefile '" + pdf + "' '" + prefix + "'";
        if (std::system(command.c_str()) != 0 ||
            !image.load(QString::fromStdString(prefix + ".png")))
            return false;
        image = image.convertToFormat(QImage::Format_Grayscale8);
        return true;
    }
    /// The page's printable area in points and the sheet picture's width in its pixels.
    void Place(const QRectF& paintPoints, int pictureWidth) {
        origin = paintPoints.topLeft() * (Dpi / 72.0);
        scale = paintPoints.width() / pictureWidth * (Dpi / 72.0);
    }
    QRect Map(const QRectF& sheet) const {
        return QRectF(origin + sheet.topLeft() * scale, sheet.size() * scale).toRect();
    }
    bool Dark(int x, int y) const { return image.valid(x, y) && qGray(image.pixel(x, y)) < 128; }
    bool AnyDark(const QRect& area) const {
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (Dark(x, y))
                    return true;
        return false;
    }
    static double Millimetres(int pixels) { return pixels * 25.4 / Dpi; }

    QImage image;

private:
    QPointF origin;
    double scale = 1;
};

/// Where the ink of a field's text lies: the rows from its first to its last dark one and the
/// number of separate runs of dark columns (one a character).
struct Ink {
    int top = -1, bottom = -1, glyphs = 0;
};

Ink InkIn(const RenderedPage& page, const QRect& inside) {
    Ink ink;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        if (page.AnyDark(QRect(inside.left(), y, inside.width(), 1))) {
            if (ink.top < 0)
                ink.top = y;
            ink.bottom = y;
        }
    bool inGlyph = false;
    for (int x = inside.left(); x <= inside.right(); ++x) {
        const bool dark = page.AnyDark(QRect(x, inside.top(), 1, inside.height()));
        ink.glyphs += dark && !inGlyph;
        inGlyph = dark;
    }
    return ink;
}

// Field indices of the keying form, in the sheet's field order.
enum KeyingField : int { ImageNumber, Surname, Grid = 5, FirstAnswer, SubjectCode = 12, Score };

using StationTest::FrameTest;

// The main window printed at screen resolution what the form's drawing sizes for a printer of
// several hundred dots per inch: empty mark boxes came out as black blots, ticked ones differed
// only by a missing white centre, keyed values were cut to a thin band. Printed here through the
// Print command into a PDF file, as an operator keys and prints a form, and read back rendered.
TEST_F(FrameTest, PrintedFormWasUnreadableAtTheMainWindowsPrinter) {
    if (!CanRender())
        GTEST_SKIP() << "pdftoppm missing: install poppler-utils to read printed pages back";
    if (!StartFrame())
        return;
    ASSERT_TRUE(ShowActive(QSize(1200, 900)));
    ::StationTest::FrameDoc* document = NewDocument("06");
    ASSERT_NE(document, nullptr);
    auto* view = dynamic_cast<CQuilletView*>(frame->GetActiveView());
    ASSERT_NE(view, nullptr);

    // clang-format off
    const std::pair<int, QString> keyed[] = {
        {ImageNumber, QStringLiteral(u"1")}, {Surname, QStringLiteral(u"ИВАНОВ")},
        {FirstAnswer, QStringLiteral(u"02")}, {FirstAnswer + 1, QStringLiteral(u"175")},
        {SubjectCode, QStringLiteral(u"02")}, {Score, QStringLiteral(u"4")},
    };
    // clang-format on
    for (const auto& [field, text] : keyed) {
        CViewEdit* edit = view->GetEdit(field);
        ASSERT_NE(edit, nullptr) << field;
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QorTest::TypeText(edit, text);
        ASSERT_EQ(edit->text(), text);
    }
    CViewBox* grid = view->GetBoxGroup(Grid);
    ASSERT_NE(grid, nullptr);
    for (const int k : {1, 10, 20})
        QTest::mouseClick(grid->GetBox(k), Qt::LeftButton);
    int ticked = 0;
    for (int k = 1; k <= grid->GetBoxCount(); ++k)
        ticked += grid->GetBox(k)->isChecked();
    ASSERT_EQ(ticked, 3);

    const QString pdf = QString::fromStdString(dir.File("form.pdf"));
    frame->printAnswer = [&](QPrintDialog& dialog) {
        EXPECT_EQ(dialog.printer(), &frame->GetPrinter());
        return PrintToFile(dialog, pdf);
    };
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::ControlModifier);
    ASSERT_EQ(frame->dialogs, 1) << "Ctrl+P opens the print dialog";
    ASSERT_TRUE(QFile::exists(pdf)) << "nothing printed into the file";

    RenderedPage page;
    ASSERT_TRUE(page.Render(pdf.toStdString(), dir.File("page")));
    const SCHEME::CSheet& sheet = *document->GetSubjectSheet()->GetSheet();
    page.Place(frame->GetPrinter().pageLayout().paintRect(QPageLayout::Point),
               int(sheet.GetImage()->GetWidth()));
    const double thinBorder = 0.5;  // millimetres

    for (const auto& [field, text] : keyed) {
        SCOPED_TRACE(text.toStdString());
        const SCHEME::CSheetField& placed = *sheet.GetFields()->Get(unsigned(field));
        const QRect rect = page.Map(QRectF(placed.GetLeftTopX(), placed.GetLeftTopY(),
                                           placed.GetFieldWidth(), placed.GetFieldHeight()));
        // Inside the field's frame line; a digit or capital stands about half the field high.
        const int line = RenderedPage::Dpi / 40;
        const Ink ink = InkIn(page, rect.adjusted(line, line, -line, -line));
        ASSERT_GE(ink.top, 0) << "no text in the field";
        const int band = ink.bottom - ink.top + 1;
        EXPECT_GE(band, rect.height() * 2 / 5) << "the text is cut to a band";
        EXPECT_LE(band, rect.height() * 4 / 5);
        EXPECT_LE(std::abs((ink.top - rect.top()) - (rect.bottom() - ink.bottom)),
                  rect.height() / 8)
            << "the text is not centred in its field";
        EXPECT_EQ(ink.glyphs, text.size());
    }

    for (int k = 1; k <= grid->GetBoxCount(); ++k) {
        SCOPED_TRACE(k);
        CMarkBox* box = grid->GetBox(k);
        // The box's paper outline, as the screen box lies on the sheet.
        const QRect on = page.Map(QRectF(box->geometry()).adjusted(2, 2, 0, 0));
        auto at = [&on](double x, double y) {
            return QPoint(on.left() + int(x * on.width()), on.top() + int(y * on.height()));
        };
        if (box->isChecked()) {
            for (const double t : {0.3, 0.5, 0.7})
                for (const QPoint p : {at(t, t), at(t, 1 - t)})
                    EXPECT_TRUE(page.AnyDark(QRect(p - QPoint(2, 2), QSize(5, 5))))
                        << "no cross through " << t;
            for (const QPoint p : {at(0.5, 0.2), at(0.2, 0.5), at(0.8, 0.5), at(0.5, 0.8)})
                EXPECT_FALSE(page.Dark(p.x(), p.y())) << "a ticked box filled in";
            continue;
        }
        EXPECT_FALSE(page.AnyDark(QRect(at(0.2, 0.2), at(0.8, 0.8)))) << "not white inside";
        // From the middle leftwards to the border, and through it.
        int x = at(0.5, 0.5).x();
        const int y = at(0.5, 0.5).y();
        while (x > on.left() - on.width() / 4 && !page.Dark(x, y))
            --x;
        int border = 0;
        for (; page.Dark(x, y); --x)
            ++border;
        EXPECT_GE(border, 1) << "no border";
        EXPECT_LE(RenderedPage::Millimetres(border), thinBorder) << "a thick border";
    }
    document->OnCloseDocument();
}

}  // namespace
