#pragma once

// A form drawn as paper shows it: the blank's picture stretched to the page's width, each
// field's rectangle with its value, mark boxes crossed as the screen checks them.
class CSheetValue;
class QPainter;
class QRect;

namespace SCHEME {
class CSheet;
}

namespace FormDrawing {

/// Draws `form` of `sheet` into `page` (its width sets the scale).
void DrawForm(QPainter& painter, const QRect& page, const SCHEME::CSheet& sheet,
              const CSheetValue& form);

}  // namespace FormDrawing
