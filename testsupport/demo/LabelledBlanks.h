#pragma once

// The demo's blanks as paper shows them: each sheet's page with the sheet's name at the top (at
// the bottom when fields fill the top) and the name of each kind of field beside the first of its
// fields with room for it: above the field and starting over it, else to its right, else on a line
// higher up, where a row of fields narrower than their names staggers them. The demo tool writes
// its scheme with these pictures; the tests keep the plain page. Needs Qt Gui and a
// QGuiApplication, whose fonts draw the text.
#include <QBuffer>
#include <QByteArray>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "BlankPicture.h"
#include "CField.h"
#include "CFieldArray.h"
#include "CScheme.h"
#include "CSheet.h"
#include "CSheetArray.h"
#include "CSheetField.h"
#include "CSheetFieldArray.h"
#include "CString.h"
#include "CodePage.h"
#include "DemoScheme.h"

namespace QorTest::Demo {

/// A text drawn on a blank: the kind of field it names (empty for the sheet's name) and where it
/// stands, in the page's pixels.
struct BlankLabel {
    long sheetID = 0;
    CString kind;
    QRect rect;
};

/// How many lines above a field its name may stand.
inline constexpr int StackedLines = 3;

namespace Detail {

inline QString PageText(const CString& text) {
    return QString::fromStdString(CodePage::Cp1251ToUtf8(text.str()));
}

// Kind names read as words on paper: "Номер_изображения" reads "Номер изображения".
inline QString LabelText(const CString& kind) {
    return PageText(kind).replace(u'_', u' ');
}

// The first place of `places` inside `page` that keeps clear of everything `taken`; an empty
// rectangle when there is none.
inline QRect FreePlace(const std::vector<QRect>& places, const QRect& page,
                       const std::vector<QRect>& taken) {
    for (const QRect& place : places) {
        if (!page.contains(place))
            continue;
        bool clear = true;
        for (const QRect& other : taken)
            clear = clear && !place.intersects(other);
        if (clear)
            return place;
    }
    return QRect();
}

}  // namespace Detail

/// Draws the labels into the picture of every sheet of `scheme` (built, not yet linked) and
/// returns where they stand.
inline std::vector<BlankLabel> LabelBlanks(SCHEME::CScheme& scheme) {
    std::map<long, CString> kinds;
    for (const auto& kind : *scheme.GetFields())
        kinds[kind->GetFieldID()] = kind->GetFieldName();
    std::vector<BlankLabel> labels;
    const std::string plain = BlankPicture::PngPage();
    for (const auto& sheet : *scheme.GetSheets()) {
        QImage page =
            QImage::fromData(reinterpret_cast<const uchar*>(plain.data()), int(plain.size()))
                .convertToFormat(QImage::Format_Grayscale8);
        // Inside the page's frame, a margin from the fields.
        const QRect inside = page.rect().adjusted(6, 4, -6, -4);
        std::vector<QRect> taken;
        for (const auto& field : *sheet->GetFields())
            taken.push_back(QRect(int(field->GetLeftTopX()), int(field->GetLeftTopY()),
                                  int(field->GetFieldWidth()), int(field->GetFieldHeight()))
                                .adjusted(-2, -2, 2, 2));
        QPainter painter(&page);
        // Drawn crisp: the page is stored at one bit a pixel.
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.setPen(Qt::black);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(13);
        font.setStyleStrategy(QFont::NoAntialias);
        QFontMetrics metrics(font);
        auto place = [&](const CString& kind, const QString& text,
                         const std::vector<QPoint>& corners, const QFont& with) {
            const QFontMetrics measure(with);
            const QSize size(measure.horizontalAdvance(text) + 2, measure.height());
            std::vector<QRect> places;
            for (const QPoint& corner : corners)
                places.push_back(QRect(corner, size));
            const QRect at = Detail::FreePlace(places, inside, taken);
            if (at.isNull())
                return false;
            painter.setFont(with);
            painter.drawText(at, Qt::AlignLeft | Qt::AlignVCenter, text);
            taken.push_back(at);
            labels.push_back({sheet->GetSheetID(), kind, at});
            return true;
        };
        QFont title = font;
        title.setBold(true);
        title.setPixelSize(15);
        const QString name = Detail::PageText(sheet->GetSheetName());
        const int centre = (page.width() - QFontMetrics(title).horizontalAdvance(name)) / 2;
        place(CString(), name,
              {QPoint(centre, 8), QPoint(centre, page.height() - 8 - QFontMetrics(title).height())},
              title);
        std::set<long> labelled;
        for (const auto& field : *sheet->GetFields()) {
            const long kind = field->GetFieldFK();
            if (labelled.count(kind))
                continue;
            const int x = int(field->GetLeftTopX()), y = int(field->GetLeftTopY());
            const int width = int(field->GetFieldWidth()), height = int(field->GetFieldHeight());
            const QString text = Detail::LabelText(kinds[kind]);
            const int line = metrics.height() + 3;
            // Above the field a name starts over it: at its left edge, or else, when the field is
            // wider than the name, ending at its right one. Started further left, it would stand
            // over the field before and name that one.
            const int end = x + width - (metrics.horizontalAdvance(text) + 2);
            std::vector<QPoint> corners = {
                QPoint(x, y - line), QPoint(x + width + 6, y + (height - metrics.height()) / 2)};
            for (int k = 1; k <= StackedLines; ++k) {
                if (k > 1)
                    corners.push_back(QPoint(x, y - k * line));
                if (end > x)
                    corners.push_back(QPoint(end, y - k * line));
            }
            if (place(kinds[kind], text, corners, font))
                labelled.insert(kind);
        }
        painter.end();
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        page.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither).save(&buffer, "PNG");
        SCHEME::SHEET record = *sheet;
        record.SheetData = Detail::Blob(std::string(png.constData(), size_t(png.size())));
        *sheet = record;
    }
    return labels;
}

}  // namespace QorTest::Demo
