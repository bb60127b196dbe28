// Blobs (the picture files of blanks) through the scheme file and disk files, and their decoding
// into pictures.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "CBlobData.h"
#include "CImageData.h"
#include "RecordBytes.h"
#include "TempDir.h"

namespace BlobImageTest {
namespace {

using namespace SCHEME;

std::string Bytes(const CBlobData& blob) {
    // A null block gives an empty string, so an empty blob compares equal to "".
    if (!blob.m_hData)
        return std::string();
    return std::string(static_cast<const char*>(blob.m_hData), blob.m_dwDataLength);
}

CBlobData BlobOf(const std::string& bytes) {
    CBlobData blob;
    // A blob record is a 4-byte length and then the bytes, so putting the length in front lets any
    // byte string be read as a blob; "\xAA\xBB\xCC" becomes 03 00 00 00 AA BB CC.
    RecordBytes::Load(RecordBytes::Int32(long(bytes.size())) + bytes,
                      [&](CArchive& archive) { archive >> blob; });
    return blob;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    // Streaming rdbuf copies the whole file, opened in binary mode so no byte is translated.
    out << in.rdbuf();
    return out.str();
}

void PutLE(std::string& out, unsigned long value, int bytes) {
    // Appends the low `bytes` bytes of value, least significant first: 54 with 4 bytes gives 36 00
    // 00 00.
    for (int i = 0; i < bytes; ++i)
        out += char((value >> (8 * i)) & 0xFF);
}

// An uncompressed 24-bit BMP of the given size, every pixel grey.
std::string Bitmap(unsigned width, unsigned height) {
    // Each pixel row holds 3 bytes per pixel, rounded up to a multiple of 4: width 3 gives 9,
    // rounded to 12; width 5 gives 15, rounded to 16.
    const unsigned row = (width * 3 + 3) / 4 * 4;
    std::string out = "BM";
    // The file size is the 54 bytes of the 14-byte file header and the 40-byte info header, plus
    // the rows: for 3 by 2 that is 54 + 12 * 2 = 78.
    PutLE(out, 54 + row * height, 4);
    PutLE(out, 0, 4);
    PutLE(out, 54, 4);
    // The info header size is 40, followed by the width and height; a positive height means the
    // rows are stored bottom-up.
    PutLE(out, 40, 4);
    PutLE(out, width, 4);
    PutLE(out, height, 4);
    // One colour plane, 24 bits per pixel and compression 0 (none), followed by the size of the
    // pixel data.
    PutLE(out, 1, 2);
    PutLE(out, 24, 2);
    PutLE(out, 0, 4);
    PutLE(out, row * height, 4);
    // 2835 pixels per metre each way, then zero palette colours used and zero important.
    PutLE(out, 2835, 4);
    PutLE(out, 2835, 4);
    PutLE(out, 0, 4);
    PutLE(out, 0, 4);
    // Every byte of every row, padding included, is 0x80, a mid grey in each channel.
    out += std::string(row * height, '\x80');
    return out;
}

TEST(BlobRecord, IsTheLengthThenTheBytes) {
    const CBlobData blob = BlobOf("\xAA\xBB\xCC");
    EXPECT_EQ(RecordBytes::StoreOne(blob), std::string("\x03\x00\x00\x00\xAA\xBB\xCC", 7));
    EXPECT_EQ(blob.m_dwDataLength, 3u);
    EXPECT_EQ(Bytes(blob), "\xAA\xBB\xCC");
    EXPECT_EQ(blob.IsValid(), 1);

    const CBlobData empty;
    EXPECT_EQ(RecordBytes::StoreOne(empty), std::string(4, '\0'));
    // An empty record leaves no block at all, not a zero-length one.
    EXPECT_EQ(BlobOf("").m_hData, nullptr);
}

TEST(BlobCopies, GetTheirOwnBytesAndTheSourcesValidity) {
    CBlobData source = BlobOf("\x01\x02");
    source.SetErrorMessage("текст");
    CBlobData copied(source);
    EXPECT_EQ(Bytes(copied), Bytes(source));
    // The copy must own its block, so the pointers differ while the bytes match.
    EXPECT_NE(copied.m_hData, source.m_hData);
    EXPECT_STREQ(copied.GetErrorMessage(), "текст");

    CBlobData assigned = BlobOf("\x09\x09\x09\x09");
    assigned = source;
    EXPECT_EQ(Bytes(assigned), "\x01\x02");
    EXPECT_NE(assigned.m_hData, source.m_hData);

    assigned.Exchange(BlobOf("\x05"));
    EXPECT_EQ(Bytes(assigned), "\x05");
    assigned.ClearData();
    EXPECT_EQ(assigned.m_hData, nullptr);
    EXPECT_EQ(assigned.m_dwDataLength, 0u);
    // ClearData frees the block and zeroes the length but leaves the blob valid.
    EXPECT_EQ(assigned.IsValid(), 1);
}

TEST(BlobFile, LoadAndSaveKeepEveryByte) {
    QorTest::TempDir dir;
    std::string content;
    // 70000 bytes, more than a 16-bit length can count, with a repeating pattern, so a truncated
    // or reordered copy would show.
    for (int i = 0; i < 70000; ++i)
        content += char(i * 7);
    dir.Write("in.bin", content);
    dir.Write("empty.bin", "");

    CBlobData blob;
    CString error;
    ASSERT_EQ(blob.LoadFile(dir.Text("in.bin"), &error), 1) << error.GetString();
    EXPECT_EQ(blob.m_dwDataLength, content.size());
    ASSERT_EQ(blob.SaveFile(dir.Text("out.bin"), &error), 1) << error.GetString();
    EXPECT_EQ(ReadFile(dir.File("out.bin")), content);

    ASSERT_EQ(blob.LoadFile(dir.Text("empty.bin"), &error), 1);
    EXPECT_EQ(blob.m_dwDataLength, 0u);
    ASSERT_EQ(blob.SaveFile(dir.Text("out.bin"), &error), 1);
    EXPECT_EQ(ReadFile(dir.File("out.bin")), "");
}

TEST(BlobFile, MissingFileGivesTheFileErrorAndAnEmptyBlob) {
    QorTest::TempDir dir;
    dir.Write("in.bin", "abc");
    CBlobData blob;
    ASSERT_EQ(blob.LoadFile(dir.Text("in.bin"), nullptr), 1);
    CString error;
    // The failed load also drops the bytes of the earlier successful load, and its error text
    // names the missing file.
    EXPECT_EQ(blob.LoadFile(dir.Text("missing.bin"), &error), 0);
    EXPECT_NE(error.Find("missing.bin"), -1) << error.GetString();
    EXPECT_EQ(blob.m_hData, nullptr);
    EXPECT_EQ(blob.m_dwDataLength, 0u);
}

TEST(BlobFile, SaveIntoAMissingFolderFailsWithAText) {
    QorTest::TempDir dir;
    CBlobData blob = BlobOf("new");
    CString error;
    EXPECT_EQ(blob.SaveFile(dir.Text("no-such-folder/out.bin"), &error), 0);
    EXPECT_FALSE(error.IsEmpty());
}

TEST(ImageData, DecodesAPictureFromMemoryAndFromAFile) {
    const std::string bmp = Bitmap(3, 2);
    CImageData image;
    CString error;
    ASSERT_EQ(image.LoadImage(BlobOf(bmp), &error), 1) << error.GetString();
    EXPECT_EQ(image.GetWidth(), 3u);
    EXPECT_EQ(image.GetHeight(), 2u);
    EXPECT_NE(image.GetBitmap(), nullptr);

    QorTest::TempDir dir;
    dir.Write("blank.bmp", Bitmap(5, 4));
    ASSERT_EQ(image.LoadImage(dir.Text("blank.bmp"), &error), 1) << error.GetString();
    EXPECT_EQ(image.GetWidth(), 5u);
    EXPECT_EQ(image.GetHeight(), 4u);

    image.ClearData();
    EXPECT_EQ(image.GetBitmap(), nullptr);
    EXPECT_EQ(image.GetWidth(), 0u);
}

TEST(ImageData, WhatIsNoPictureLeavesNoPicture) {
    QorTest::TempDir dir;
    dir.Write("text.bmp", "это не картинка");
    // The first 20 bytes keep the BM signature and the file header but cut the info header short.
    const std::string cut = Bitmap(3, 2).substr(0, 20);
    CImageData image;
    // A good picture is loaded first, so each failure below must also clear it.
    ASSERT_EQ(image.LoadImage(BlobOf(Bitmap(3, 2)), nullptr), 1);

    const CString inputs[] = {dir.Text("text.bmp"), dir.Text("missing.bmp")};
    for (const CString& path : inputs) {
        // The old text must be replaced by the fixed message, not kept or appended to.
        CString error = "прежний текст";
        EXPECT_EQ(image.LoadImage(path, &error), 0) << path.GetString();
        EXPECT_STREQ(error, "Ошибка загрузки изображения.");
        EXPECT_EQ(image.GetBitmap(), nullptr);
        EXPECT_EQ(image.GetWidth(), 0u);
        EXPECT_EQ(image.GetHeight(), 0u);
    }
    CString error;
    EXPECT_EQ(image.LoadImage(BlobOf(cut), &error), 0);
    // An empty blob is no picture either.
    EXPECT_EQ(image.LoadImage(CBlobData(), &error), 0);
    EXPECT_STREQ(error, "Ошибка загрузки изображения.");
}

}  // namespace
}  // namespace BlobImageTest
