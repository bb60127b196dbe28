/*
 * Runs one Qt print job over a list of page descriptions. An image page reads one frame, draws the
 * header above it and scales the frame to the rest of the sheet, keeping its aspect ratio. A page
 * without an image is a text list spread over as many sheets as it needs. The result records, for
 * each page, whether it reached the job, so the caller can tell which items were printed.
 */
#include "SheetPrinter.h"

#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPrinter>
#include <QString>

#include "CodePage.h"
#include "PathOnDisk.h"

namespace AppealsManager {

namespace {

QString ToQt(const CString& text) {
    // Record text is in code page 1251 and is converted to UTF-16 for Qt.
    return QString::fromStdU16String(CodePage::Cp1251ToUtf16(text.str()));
}

QString DiskName(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

QImage ReadFrame(const std::filesystem::path& image, int frame) {
    QImageReader reader(DiskName(image));
    // Choosing the format from the content lets a file whose extension does not match its content
    // still be read.
    reader.setDecideFormatFromContent(true);
    // Frame 0 needs no jump; a failed jump to a later frame gives a null image, which the caller
    // skips.
    if (frame > 0 && !reader.jumpToImage(frame))
        return QImage();
    return reader.read();
}

}  // namespace

int ImageFrames(const std::filesystem::path& image) {
    QImageReader reader(DiskName(image));
    reader.setDecideFormatFromContent(true);
    if (!reader.canRead())
        return 0;
    // Formats without pages answer 0 or 1.
    return std::max(reader.imageCount(), 1);
}

std::optional<std::vector<bool>> PrintPages(const std::vector<PrintPage>& pages,
                                            const CString& pdfFile) {
    std::vector<bool> printed(pages.size(), false);
    // With nothing to print, no printer is opened and the call succeeds.
    if (pages.empty())
        return printed;
    QPrinter printer(QPrinter::HighResolution);
    if (!pdfFile.IsEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(Platform::ToDiskPath(pdfFile.str())));
    }
    QPainter painter;
    if (!painter.begin(&printer))
        return std::nullopt;
    QFont font = painter.font();
    font.setPointSize(10);
    painter.setFont(font);
    // Drawing coordinates start at 0,0 and cover the size of the printable area in device pixels.
    const QRect area = printer.pageLayout().paintRectPixels(printer.resolution());
    const QRect paper(0, 0, area.width(), area.height());
    const int lineHeight = painter.fontMetrics().lineSpacing();
    bool first = true;
    // Every sheet except the first needs newPage, and if newPage fails the whole job is given up.
    auto newSheet = [&]() {
        if (!first && !printer.newPage())
            return false;
        first = false;
        return true;
    };
    for (size_t i = 0; i < pages.size(); ++i) {
        const PrintPage& page = pages[i];
        if (page.image.empty()) {
            // A list: as many lines per sheet as fit.
            size_t line = 0;
            // do/while means even an empty list takes one blank sheet; each pass fills a sheet
            // until the next line would run past the bottom.
            do {
                if (!newSheet())
                    return std::nullopt;
                int y = 0;
                for (; line < page.lines.size() && y + lineHeight <= paper.height(); ++line) {
                    painter.drawText(QRect(0, y, paper.width(), lineHeight),
                                     Qt::AlignLeft | Qt::AlignVCenter, ToQt(page.lines[line]));
                    y += lineHeight;
                }
            } while (line < page.lines.size());
            printed[i] = true;
            continue;
        }
        const QImage image = ReadFrame(page.image, page.frame);
        // An unreadable frame takes no sheet and stays false in the result.
        if (image.isNull())
            continue;
        if (!newSheet())
            return std::nullopt;
        // The header band is one and a half lines tall; for example, 60 pixels when the line
        // spacing is 40.
        const int headerHeight = lineHeight * 3 / 2;
        painter.drawText(QRect(0, 0, paper.width(), headerHeight), Qt::AlignLeft | Qt::AlignTop,
                         ToQt(page.header));
        const QRect room(0, headerHeight, paper.width(), paper.height() - headerHeight);
        QSize size = image.size();
        // The frame is scaled to fit the room, up or down, keeping its aspect ratio.
        size.scale(room.size(), Qt::KeepAspectRatio);
        painter.drawImage(QRect(room.topLeft(), size), image);
        printed[i] = true;
    }
    // Ending the painter finishes the job; if that fails, no per-page result is returned.
    if (!painter.end())
        return std::nullopt;
    return printed;
}

}  // namespace AppealsManager
