/*
 * Paints one filled form onto a page for printing. DrawForm scales the sheet's picture to the page
 * width, then walks the sheet's fields in index order and draws each visible one by its type code:
 * boxes through DrawBoxes, text through DrawText. All field coordinates are in picture pixels and
 * are multiplied by the same scale, so the drawn fields line up with the stretched picture. Box
 * places and crossed states come from MarkGrid, as they do for the screen's box group. The
 * painter's state is saved and restored around the drawing, so the caller's transform is left as
 * it was.
 */
#include "FormDrawing.h"

#include <QImage>
#include <QPainter>

#include "CField.h"
#include "CImageData.h"
#include "CSheet.h"
#include "CSheetField.h"
#include "CSheetFieldArray.h"
#include "CSheetValue.h"
#include "MarkGrid.h"
#include "StationText.h"
#include "ViewControls.h"

namespace FormDrawing {

namespace {

// Each existing box is drawn as a square inset by 2 units from its cell's top-left corner, and
// crossed by two diagonals when checked. The square's side comes from the field's box size, not
// from the cell rectangle. For example, with scale 0.5 and a 40-unit box at (100, 200), at(102,
// 202) and at(140, 240) give a square from (51, 101) to (70, 120).
void DrawBoxes(QPainter& painter, const SCHEME::CSheetField& field, const CString& value,
               double scale) {
    const SCHEME::CField* kind = field.GetField();
    const std::vector<MarkGrid::Box> boxes = MarkGrid::Boxes(MarkGrid::LayoutOf(field));
    // Checked is asked for exactly boxes.size() entries, so crossed[k] matches boxes[k] in
    // box-number order. A field without a kind counts as multiple choice.
    const std::vector<bool> crossed =
        MarkGrid::Checked(value, kind && kind->GetIsSingle(), int(boxes.size()));
    auto at = [scale](double x, double y) { return QPointF(x * scale, y * scale); };
    QPen pen(Qt::black);
    // The pen width is in page units and is not multiplied by the scale.
    pen.setWidth(10);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const int size = int(field.GetFieldBox());
    for (size_t k = 0; k < boxes.size(); ++k) {
        const double x = boxes[k].rect.left(), y = boxes[k].rect.top();
        painter.drawRect(QRectF(at(x + 2, y + 2), at(x + size, y + size)));
        if (!crossed[k])
            continue;
        painter.drawLine(at(x + 4, y + 4), at(x + size - 2, y + size - 2));
        painter.drawLine(at(x + 4, y + size - 2), at(x + size - 2, y + 4));
    }
}

// Draws the field's frame and its value on one line, left-aligned and vertically centred, inside a
// margin of 20 by 10 units. Type 0 sizes the font from the height alone. Other types also fit the
// width to the value's length, counting every character except '.', '/' and '\\'. For example,
// "12.05" in a 200-wide field counts 4 characters and asks for an average width of 200/4*2/5 = 20.
void DrawText(QPainter& painter, const SCHEME::CSheetField& field, long type, const CString& value,
              double scale) {
    const QRect rect(int(field.GetLeftTopX() * scale), int(field.GetLeftTopY() * scale),
                     int(field.GetFieldWidth() * scale), int(field.GetFieldHeight() * scale));
    painter.setPen(QPen(Qt::black));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect);
    const int height = rect.height();
    if (type == 0) {
        painter.setFont(CellFont(height * 4 / 5, height * 7 / 20, false));
    } else {
        int characters = 0;
        for (int i = 0; i < value.GetLength(); ++i)
            if (value[i] != '.' && value[i] != '/' && value[i] != '\\')
                ++characters;
        painter.setFont(
            CellFont(height * 3 / 5, rect.width() / std::max(1, characters) * 2 / 5, false));
    }
    painter.drawText(rect.adjusted(20, 10, -20, -10),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, Station::ToQt(value));
}

}  // namespace

void DrawForm(QPainter& painter, const QRect& page, const SCHEME::CSheet& sheet,
              const CSheetValue& form) {
    const _smart_ptr_t<SCHEME::CImageData> image = sheet.GetImage();
    // Without a picture, or with a zero picture width, there is no scale to place fields by, so
    // nothing is drawn.
    if (!image || !image->GetBitmap() || image->GetWidth() == 0)
        return;
    // For example, a 2480-pixel picture on a 620-wide page gives scale 0.25. The height below is
    // scaled the same way, so the picture keeps its aspect ratio.
    const double scale = double(page.width()) / double(image->GetWidth());
    painter.save();
    painter.translate(page.topLeft());
    painter.drawImage(QRectF(0, 0, page.width(), image->GetHeight() * scale), *image->GetBitmap());
    const _smart_ptr_t<SCHEME::CSheetFieldArray> fields = sheet.GetFields();
    // The loop index is also the index of the field's value in the form (GetValueAt(i)), so every
    // index is visited even when some fields are skipped.
    for (unsigned long i = 0; fields && i < fields->Size(); ++i) {
        const SCHEME::CSheetField* field = fields->Get(i).get();
        const SCHEME::CField* kind = field ? field->GetField() : nullptr;
        // Fields without a kind, or whose kind is not visible, are not printed.
        if (!kind || !kind->GetIsVisible())
            continue;
        const CString value = form.GetValueAt(long(i));
        switch (kind->GetFieldTypeCode()) {
            case 1:
                DrawBoxes(painter, *field, value, scale);
                break;
            case 0:
            case 2:
                DrawText(painter, *field, kind->GetFieldTypeCode(), value, scale);
                break;
            // Any other type code draws nothing.
            default:
                break;
        }
    }
    painter.restore();
}

}  // namespace FormDrawing
