#pragma once

// Scanned sheets made in code: grey TIFF files of any number of pages (baseline TIFF, one
// uncompressed strip a page), JPEG and PNG through Qt, and the page count of a PDF file.
#include <QImage>
#include <QString>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "TempDir.h"

namespace AppealsManagerTest {

inline void Put16(std::string& out, uint16_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}

inline void Put32(std::string& out, uint32_t v) {
    Put16(out, static_cast<uint16_t>(v & 0xFFFF));
    Put16(out, static_cast<uint16_t>(v >> 16));
}

/// A little-endian TIFF of `pages` grey pages of `width` x `height` (an even product).
inline std::string TiffBytes(int pages, uint32_t width = 40, uint32_t height = 60) {
    std::string out = "II";
    Put16(out, 42);
    const uint32_t size = width * height;
    // Each page's strip comes first, then its directory.
    Put32(out, 8 + size);
    for (int page = 0; page < pages; ++page) {
        const uint32_t strip = static_cast<uint32_t>(out.size());
        out.append(size, static_cast<char>(40 * page + 60));
        const uint32_t ifd = static_cast<uint32_t>(out.size());
        const struct {
            uint16_t tag, type;
            uint32_t value;
        } entries[] = {{256, 4, width}, {257, 4, height}, {258, 3, 8},
                       {259, 3, 1},     {262, 3, 1},      {273, 4, strip},
                       {277, 3, 1},     {278, 4, height}, {279, 4, size}};
        Put16(out, static_cast<uint16_t>(std::size(entries)));
        for (const auto& e : entries) {
            Put16(out, e.tag);
            Put16(out, e.type);
            Put32(out, 1);
            if (e.type == 3) {
                Put16(out, static_cast<uint16_t>(e.value));
                Put16(out, 0);
            } else {
                Put32(out, e.value);
            }
        }
        const bool last = page + 1 == pages;
        Put32(out, last ? 0 : ifd + 2 + 12 * static_cast<uint32_t>(std::size(entries)) + 4 + size);
    }
    return out;
}

inline void WriteTiff(const QorTest::TempDir& dir, const std::string& below, int pages) {
    dir.Write(below, TiffBytes(pages));
}

/// An image file in the format its extension names (JPEG, PNG) through Qt.
inline void WriteQtImage(const QorTest::TempDir& dir, const std::string& below) {
    dir.Write(below, "");
    QImage image(30, 50, QImage::Format_RGB32);
    image.fill(Qt::gray);
    image.save(QString::fromStdString(dir.File(below)));
}

/// The number of pages in a PDF file (its page objects).
inline int PdfPageCount(const std::filesystem::path& pdf) {
    const std::string bytes = QorTest::ReadBytes(pdf);
    const std::regex page("/Type\\s*/Page[^s]");
    return static_cast<int>(
        std::distance(std::sregex_iterator(bytes.begin(), bytes.end(), page), {}));
}

}  // namespace AppealsManagerTest
