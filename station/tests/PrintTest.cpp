#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QGraphicsView>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QCheckBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>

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

namespace PrintTest {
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

// ---- The print command and the preview, read back ----

/// Poppler renders what was printed; CI has it, elsewhere its absence skips the test.
bool CanRender() {
    if (std::system("command -v pdftoppm >/dev/null 2>&1") == 0)
        return true;
    if (std::getenv("CI"))
        ADD_FAILURE() << "CI needs pdftoppm (poppler-utils) to read printed pages back";
    return false;
}

/// Answers the print dialog as an operator printing to a file: the PDF entry of the printer
/// list (it comes last), the file's name, what `choose` sets among the other options, the
/// dialog's own print button.
int PrintToFile(QPrintDialog& dialog, const QString& path,
                const std::function<void(QPrintDialog&)>& choose = {}) {
    QTimer::singleShot(0, &dialog, [&dialog, path, choose] {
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
        if (choose)
            choose(dialog);
        QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    return dialog.exec();
}

/// A page as an image (rendered from the PDF, or as the preview shows it), with the sheet's
/// coordinates mapped onto it through the page layout the printer printed with.
class PageImage {
public:
    /// `paper`: where the sheet of paper lies in the image.
    PageImage(const QImage& shown, const QRectF& paper, const QPageLayout& layout, int pictureWidth)
        : image(shown.convertToFormat(QImage::Format_Grayscale8)),
          perPoint(paper.width() / layout.fullRect(QPageLayout::Point).width()) {
        const QRectF paint = layout.paintRect(QPageLayout::Point);
        origin = paper.topLeft() + paint.topLeft() * perPoint;
        scale = paint.width() / pictureWidth * perPoint;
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
    double Millimetres(int pixels) const { return pixels / perPoint * 25.4 / 72; }
    int Pixels(double millimetres) const { return int(millimetres * perPoint * 72 / 25.4); }

    QImage image;

private:
    double perPoint;
    QPointF origin;
    double scale = 1;
};

/// Where the ink of a field's text lies: the rows from its first to its last dark one and the
/// number of separate runs of dark columns (one a character).
struct Ink {
    int top = -1, bottom = -1, glyphs = 0;
};

Ink InkIn(const PageImage& page, const QRect& inside) {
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

/// The main frame with a keying form keyed as an operator keys it: texts typed into their
/// fields, three mark boxes clicked.
class PrintTest : public StationTest::FrameTest {
protected:
    /// A new keying package in the active main window.
    bool OpenForm() {
        if (!StartFrame())
            return false;
        EXPECT_TRUE(ShowActive(QSize(1200, 900)));
        document = NewDocument("06");
        view = dynamic_cast<CQuilletView*>(frame->GetActiveView());
        if (!document || !view)
            ADD_FAILURE() << "no keying form open";
        return !HasFailure();
    }
    bool KeyForm() {
        if (!OpenForm())
            return false;
        for (const auto& [field, text] : keyed) {
            CViewEdit* edit = view->GetEdit(field);
            if (!edit) {
                ADD_FAILURE() << "no edit for field " << field;
                return false;
            }
            QTest::mouseClick(edit, Qt::LeftButton);
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            QorTest::TypeText(edit, text);
            EXPECT_EQ(edit->text(), text);
        }
        grid = view->GetBoxGroup(Grid);
        if (!grid) {
            ADD_FAILURE() << "no mark grid";
            return false;
        }
        for (const int k : {1, 10, 20})
            QTest::mouseClick(grid->GetBox(k), Qt::LeftButton);
        int ticked = 0;
        for (int k = 1; k <= grid->GetBoxCount(); ++k)
            ticked += grid->GetBox(k)->isChecked();
        EXPECT_EQ(ticked, 3);
        return !HasFailure();
    }
    void TearDown() override {
        if (document)
            document->OnCloseDocument();
        FrameTest::TearDown();
    }
    const SCHEME::CSheet& Sheet() const { return *document->GetSubjectSheet()->GetSheet(); }
    int PictureWidth() const { return int(Sheet().GetImage()->GetWidth()); }

    /// Each keyed value whole and about half its field high, each empty box white inside within
    /// a thin border, each ticked box crossed and white between the strokes.
    void ExpectReadable(const PageImage& page) const {
        for (const auto& [field, text] : keyed) {
            SCOPED_TRACE(text.toStdString());
            const SCHEME::CSheetField& placed = *Sheet().GetFields()->Get(unsigned(field));
            const QRect rect = page.Map(QRectF(placed.GetLeftTopX(), placed.GetLeftTopY(),
                                               placed.GetFieldWidth(), placed.GetFieldHeight()));
            // Inside the field's frame line; digits and capitals stand about half the field high.
            const int line = std::max(2, page.Pixels(0.6));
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

        std::vector<int> filled, uncrossed, blotted, thick;
        for (int k = 1; k <= grid->GetBoxCount(); ++k) {
            CMarkBox* box = grid->GetBox(k);
            // The box's outline on paper, as the screen box lies on the sheet.
            const QRect on = page.Map(QRectF(box->geometry()).adjusted(2, 2, 0, 0));
            auto at = [&on](double x, double y) {
                return QPoint(on.left() + int(x * on.width()), on.top() + int(y * on.height()));
            };
            if (box->isChecked()) {
                bool crossed = true, open = true;
                for (const double t : {0.3, 0.5, 0.7})
                    for (const QPoint p : {at(t, t), at(t, 1 - t)})
                        crossed = crossed && page.AnyDark(QRect(p - QPoint(1, 1), QSize(3, 3)));
                for (const QPoint p : {at(0.5, 0.2), at(0.2, 0.5), at(0.8, 0.5), at(0.5, 0.8)})
                    open = open && !page.Dark(p.x(), p.y());
                if (!crossed)
                    uncrossed.push_back(k);
                if (!open)
                    filled.push_back(k);
                continue;
            }
            if (page.AnyDark(QRect(at(0.2, 0.2), at(0.8, 0.8))))
                blotted.push_back(k);
            // From the middle leftwards to the border, and through it.
            int x = at(0.5, 0.5).x();
            const int y = at(0.5, 0.5).y();
            while (x > on.left() - on.width() / 4 && !page.Dark(x, y))
                --x;
            int border = 0;
            for (; page.Dark(x, y); --x)
                ++border;
            if (border < 1 || page.Millimetres(border) > 0.5)
                thick.push_back(k);
        }
        using ::testing::IsEmpty;
        EXPECT_THAT(uncrossed, IsEmpty()) << "ticked boxes without their cross";
        EXPECT_THAT(filled, IsEmpty()) << "ticked boxes filled in";
        EXPECT_THAT(blotted, IsEmpty()) << "empty boxes not white inside";
        EXPECT_THAT(thick, IsEmpty()) << "empty boxes without a thin border";
    }

    // clang-format off
    const std::vector<std::pair<int, QString>> keyed = {
        {ImageNumber, QStringLiteral(u"1")}, {Surname, QStringLiteral(u"ИВАНОВ")},
        {FirstAnswer, QStringLiteral(u"02")}, {FirstAnswer + 1, QStringLiteral(u"175")},
        {SubjectCode, QStringLiteral(u"02")}, {Score, QStringLiteral(u"4")},
    };
    // clang-format on
    ::StationTest::FrameDoc* document = nullptr;
    CQuilletView* view = nullptr;
    CViewBox* grid = nullptr;
};

/// The forms a printed PDF file holds, page by page, each named by its image number (the first
/// text of its page).
std::string PrintedForms(const QString& pdf) {
    const std::string command = "pdftotext -layout '" + pdf.toStdString() + "' -";
    std::string text;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            text.append(buffer, n);
        pclose(pipe);
    }
    std::string forms;
    std::istringstream pages(text);
    for (std::string page; std::getline(pages, page, '\f');) {
        std::istringstream words(page);
        std::string first;
        if (words >> first)
            forms += (forms.empty() ? "" : " ") + first;
    }
    return forms;
}

TEST_F(PrintTest, ATwoFormPackagePrintsTwoPages) {
    if (!OpenForm())
        return;
    EXPECT_EQ(view->GetPageCount(), 1);
    frame->GetAction(StationResources::ID_ADD_SHEET)->trigger();
    EXPECT_EQ(view->GetPageCount(), 2);
    const QString path = QString::fromStdString(dir.File("package.pdf"));
    frame->printAnswer = [&path](QPrintDialog& dialog) { return PrintToFile(dialog, path); };
    frame->GetAction(StationResources::ID_FILE_PRINT)->trigger();
    QFile pdf(path);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(pdf.readAll());
    EXPECT_EQ(text.count(QRegularExpression("/Type\\s*/Page\\b")), 2);
}

// The main window printed at screen resolution what the form's drawing sizes for a printer of
// several hundred dots per inch: empty mark boxes came out as black blots, ticked ones differed
// only by a missing white centre, keyed values were cut to a thin band. Printed here with Ctrl+P
// into a PDF file chosen in the print dialog, and read back rendered.
TEST_F(PrintTest, PrintedFormWasUnreadableAtTheMainWindowsPrinter) {
    if (!CanRender())
        GTEST_SKIP() << "pdftoppm missing: install poppler-utils to read printed pages back";
    if (!KeyForm())
        return;
    const QString pdf = QString::fromStdString(dir.File("form.pdf"));
    frame->printAnswer = [&](QPrintDialog& dialog) {
        EXPECT_EQ(dialog.printer(), &frame->GetPrinter());
        return PrintToFile(dialog, pdf);
    };
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::ControlModifier);
    ASSERT_EQ(frame->dialogs, 1) << "Ctrl+P opens the print dialog";
    ASSERT_TRUE(QFile::exists(pdf)) << "nothing printed into the file";

    constexpr int dpi = 200;
    const std::string png = dir.File("page");
    ASSERT_EQ(std::system(("pdftoppm -r " + std::to_string(dpi) + " -gray -png -singlefile '" +
                           pdf.toStdString() + "' '" + png + "'")
                              .c_str()),
              0);
    QImage rendered;
    ASSERT_TRUE(rendered.load(QString::fromStdString(png + ".png")));
    const QPageLayout layout = frame->GetPrinter().pageLayout();
    const QRectF paper(QPointF(0, 0), layout.fullRect(QPageLayout::Point).size() * dpi / 72.0);
    ExpectReadable(PageImage(rendered, paper, layout, PictureWidth()));
}

// The preview drew on the same screen-resolution printer: what it showed was as unreadable.
// Looked at here as the preview dialog shows the page, whole in its window.
TEST_F(PrintTest, PreviewedFormWasUnreadableAtTheMainWindowsPrinter) {
    if (!KeyForm())
        return;
    QImage shown;
    frame->previewAnswer = [&](QPrintPreviewDialog& dialog) {
        EXPECT_EQ(dialog.printer(), &frame->GetPrinter());
        dialog.resize(1200, 1600);
        QTimer::singleShot(0, &dialog, [&dialog, &shown] {
            auto* preview = dialog.findChild<QPrintPreviewWidget*>();
            if (!preview) {
                ADD_FAILURE() << "the preview dialog has no preview";
            } else {
                preview->setZoomMode(QPrintPreviewWidget::FitInView);
                QCoreApplication::processEvents();
                if (auto* pages = preview->findChild<QGraphicsView*>())
                    shown = pages->viewport()->grab().toImage();
            }
            dialog.accept();
        });
        return dialog.exec();
    };
    frame->OnCommand(StationResources::ID_FILE_PRINT_PREVIEW);
    ASSERT_FALSE(shown.isNull()) << "the preview showed no pages";
    shown.save(QString::fromStdString(dir.File("preview.png")));

    // The paper is the white of the picture; the preview's background is not.
    const QImage grey = shown.convertToFormat(QImage::Format_Grayscale8);
    QRect paper;
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x)
            if (qGray(grey.pixel(x, y)) == 255)
                paper |= QRect(x, y, 1, 1);
    ASSERT_GT(paper.width(), 500) << "the page is too small to read";
    ExpectReadable(PageImage(shown, paper, frame->GetPrinter().pageLayout(), PictureWidth()));
}

/// A package of three forms (image numbers 1, 2 and 3).
class PrintPackageTest : public PrintTest {
protected:
    bool OpenPackage() {
        if (!CanRender())
            return false;
        if (!OpenForm())
            return false;
        frame->GetAction(StationResources::ID_ADD_SHEET)->trigger();
        frame->GetAction(StationResources::ID_ADD_SHEET)->trigger();
        EXPECT_EQ(view->GetPageCount(), 3);
        return !HasFailure();
    }
    /// File, Print into `pdf` with the options `choose` sets; the forms printed.
    std::string PrintWith(const std::string& pdf,
                          const std::function<void(QPrintDialog&)>& choose = {}) {
        const QString path = QString::fromStdString(dir.File(pdf));
        frame->printAnswer = [&](QPrintDialog& dialog) {
            return PrintToFile(dialog, path, choose);
        };
        frame->GetAction(StationResources::ID_FILE_PRINT)->trigger();
        return PrintedForms(path);
    }
};

void PrintPagesTwoToThree(QPrintDialog& dialog) {
    dialog.findChild<QRadioButton*>(QStringLiteral("printRange"))->setChecked(true);
    dialog.findChild<QSpinBox*>(QStringLiteral("from"))->setValue(2);
    dialog.findChild<QSpinBox*>(QStringLiteral("to"))->setValue(3);
}

// The main window keeps one printer: after the operator printed forms 2 to 3, the next print
// dialog came up on "pages 1 to 1" and printed the first form alone, and the preview showed only
// forms 2 and 3.
TEST_F(PrintPackageTest, APrintedPageRangeNarrowedTheNextPrintAndThePreview) {
    if (!OpenPackage())
        return;
    ASSERT_EQ(PrintWith("range.pdf", PrintPagesTwoToThree), "2 3");

    EXPECT_EQ(PrintWith("next.pdf"), "1 2 3") << "the next print, the dialog as it comes up";
    int previewed = 0;
    frame->previewAnswer = [&](QPrintPreviewDialog& dialog) {
        QTimer::singleShot(0, &dialog, [&dialog, &previewed] {
            if (auto* preview = dialog.findChild<QPrintPreviewWidget*>())
                previewed = preview->pageCount();
            dialog.accept();
        });
        return dialog.exec();
    };
    ASSERT_EQ(PrintWith("range-again.pdf", PrintPagesTwoToThree), "2 3");
    frame->OnCommand(StationResources::ID_FILE_PRINT_PREVIEW);
    EXPECT_EQ(previewed, 3) << "the preview after a printed range";
}

// The print dialog offers copies and the reverse order; Qt leaves both to the program where the
// device does not make them, and the station printed one copy in form order whatever was chosen.
TEST_F(PrintPackageTest, CopiesAndReverseOrderChosenInThePrintDialogWereIgnored) {
    struct Case {
        int copies;
        bool collate, reverse;
        const char* forms;
    };
    // clang-format off
    const Case cases[] = {
        {1, true,  true,  "3 2 1"},
        {2, true,  false, "1 2 3 1 2 3"},
        {2, false, false, "1 1 2 2 3 3"},
        {2, true,  true,  "3 2 1 3 2 1"},
    };
    // clang-format on
    if (!OpenPackage())
        return;
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.forms);
        EXPECT_EQ(
            PrintWith(
                "copies" + std::to_string(++k) + ".pdf",
                [&c](QPrintDialog& dialog) {
                    dialog.findChild<QSpinBox*>(QStringLiteral("copies"))->setValue(c.copies);
                    dialog.findChild<QCheckBox*>(QStringLiteral("collate"))->setChecked(c.collate);
                    dialog.findChild<QCheckBox*>(QStringLiteral("reverse"))->setChecked(c.reverse);
                }),
            c.forms);
    }
}

}  // namespace
}  // namespace PrintTest
