/*
 * Checks the SHA-1 module. It tests one-shot sha1 and the starts/update/finish context on FIPS 180
 * messages, and HMAC-SHA-1 on RFC 2202 cases, including reset and split updates. It also checks
 * the self test's printed report, sha2str's appended hex, and file digests through a path or an
 * open CFile. sha2str writes a 20-byte digest as 40 upper-case hex characters. Paths are 1251
 * text, converted to UTF-8 for the test's own file calls, and a file error gives -118.
 */
#include "sha1.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "CFile.h"
#include "CodePage.h"

namespace {

std::vector<unsigned char> Bytes(const std::string& text) {
    return std::vector<unsigned char>(text.begin(), text.end());
}

// Hex text of a digest, built by sha2str on an empty string.
CString Hex(const unsigned char digest[20]) {
    CString text;
    sha2str(digest, &text);
    return text;
}

struct HmacCase {
    std::vector<unsigned char> key;
    std::vector<unsigned char> data;
    const char* digest;
};

// RFC 2202, test cases 1 to 7 (test 5 is given in full here).
std::vector<HmacCase> Rfc2202() {
    // Key bytes 0x01 to 0x19, 25 in all, for case 4.
    std::vector<unsigned char> counting;
    for (unsigned char b = 1; b <= 25; ++b)
        counting.push_back(b);
    return {
        {std::vector<unsigned char>(20, 0x0B), Bytes("Hi There"),
         "B617318655057264E28BC0B6FB378C8EF146BE00"},
        {Bytes("Jefe"), Bytes("what do ya want for nothing?"),
         "EFFCDF6AE5EB2FA2D27416D5F184DF9C259A7C79"},
        {std::vector<unsigned char>(20, 0xAA), std::vector<unsigned char>(50, 0xDD),
         "125D7342B9AC11CD91A39AF48AA17B4F63F175D3"},
        {counting, std::vector<unsigned char>(50, 0xCD),
         "4C9007F4026250C6BC8414F9BF50C86C2D7235DA"},
        {std::vector<unsigned char>(20, 0x0C), Bytes("Test With Truncation"),
         "4C1A03424B55E07FE7F27BE1D58BB9324A9A5A04"},
        {std::vector<unsigned char>(80, 0xAA),
         Bytes("Test Using Larger Than Block-Size Key - Hash Key First"),
         "AA4AE5E15272D00E95705637CE8A3B55ED402112"},
        {std::vector<unsigned char>(80, 0xAA),
         Bytes("Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data"),
         "E8E99D0F45237D786D6BBAA7965C7808BBFF1A91"},
    };
}

}  // namespace

TEST(Sha1, Fips180Messages) {
    struct Case {
        std::string message;
        const char* digest;
    } cases[] = {
        {"abc", "A9993E364706816ABA3E25717850C26C9CD0D89D"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "84983E441C3BD26EBAAE4AA1F95129E5E54670F1"},
        {std::string(1000000, 'a'), "34AA973CD4C4DAA4F61EEB2BDBAD27316534016F"},
    };
    // Each message is hashed twice, once in one call and once in pieces, and both must match.
    for (const auto& c : cases) {
        auto bytes = Bytes(c.message);
        unsigned char digest[20];
        sha1(bytes.data(), static_cast<int>(bytes.size()), digest);
        EXPECT_EQ(Hex(digest), c.digest);

        // The same message fed in uneven pieces.
        sha1_context ctx;
        sha1_starts(&ctx);
        // The steps run 1, 4, 13, 40, 24, 73, 26 and so on, always between 1 and 97. So pieces
        // both fit inside the 64-byte blocks and straddle them. The last piece is clipped to what
        // is left.
        for (size_t at = 0, step = 1; at < bytes.size(); at += step, step = step * 3 % 97 + 1)
            sha1_update(&ctx, bytes.data() + at,
                        static_cast<int>(std::min(step, bytes.size() - at)));
        sha1_finish(&ctx, digest);
        EXPECT_EQ(Hex(digest), c.digest);
    }
}

TEST(Sha1, ProcessRunsOneBlockWithoutCountingIt) {
    sha1_context ctx;
    sha1_starts(&ctx);
    std::vector<unsigned char> block(64, 'x');
    // Compresses one block into the state without adding it to the byte count, so the final
    // padding counts only "abc".
    sha1_process(&ctx, block.data());
    sha1_update(&ctx, reinterpret_cast<const unsigned char*>("abc"), 3);
    unsigned char digest[20];
    sha1_finish(&ctx, digest);
    // Worked out from the FIPS 180-1 compression function, with the length of "abc" alone.
    EXPECT_EQ(Hex(digest), "C95826E916C02C5F65B9A24688FF60B48684AAA0");
}

TEST(Sha1, HmacRfc2202) {
    for (const auto& c : Rfc2202()) {
        unsigned char digest[20];
        sha1_hmac(c.key.data(), static_cast<int>(c.key.size()), c.data.data(),
                  static_cast<int>(c.data.size()), digest);
        EXPECT_EQ(Hex(digest), c.digest);

        // A second message under the same key after a reset, fed in two parts.
        sha1_context ctx;
        sha1_hmac_starts(&ctx, c.key.data(), static_cast<int>(c.key.size()));
        sha1_hmac_update(&ctx, reinterpret_cast<const unsigned char*>("junk"), 4);
        // Reset returns the context to its freshly keyed state and drops "junk", so the digest
        // must match the one-shot one.
        sha1_hmac_reset(&ctx);
        size_t half = c.data.size() / 2;
        sha1_hmac_update(&ctx, c.data.data(), static_cast<int>(half));
        sha1_hmac_update(&ctx, c.data.data() + half, static_cast<int>(c.data.size() - half));
        sha1_hmac_finish(&ctx, digest);
        EXPECT_EQ(Hex(digest), c.digest);
    }
}

// With 0 the self test prints nothing. With 1 it prints one line per vector and a blank line after
// each group, three SHA-1 lines and seven HMAC lines.
TEST(Sha1, SelfTestReportsEachVector) {
    EXPECT_EQ(sha1_self_test(0), 0);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(sha1_self_test(1), 0);
    std::string out = ::testing::internal::GetCapturedStdout();
    std::string expected;
    for (int i = 1; i <= 3; ++i)
        expected += "  SHA-1 test #" + std::to_string(i) + ": passed\n";
    expected += "\n";
    for (int i = 1; i <= 7; ++i)
        expected += "  HMAC-SHA-1 test #" + std::to_string(i) + ": passed\n";
    expected += "\n";
    EXPECT_EQ(out, expected);
}

TEST(Sha1, Sha2strAppends) {
    unsigned char digest[20];
    for (int i = 0; i < 20; ++i)
        digest[i] = static_cast<unsigned char>(i * 13);
    CString text("SHA1:");
    sha2str(digest, &text);
    // Bytes 0, 13, 26 and onward print as 000D1A, and byte 19 is 247, F7. The text already there
    // stays in front.
    EXPECT_EQ(text, "SHA1:000D1A2734414E5B6875828F9CA9B6C3D0DDEAF7");
}

TEST(Sha1, FileDigestAndMissingFile) {
    // The name is code page 1251 text; on disk it is UTF-8.
    std::string path1251 = ::testing::TempDir() + "sha1 файл.bin";
    std::string path = CodePage::Cp1251ToUtf8(path1251);
    std::string data(5000, 'q');
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(data.data(), 1, data.size(), f);
    std::fclose(f);

    unsigned char fromFile[20], fromBytes[20];
    // 0 means the file was read and digested.
    EXPECT_EQ(sha1_file(path1251.c_str(), fromFile), 0);
    sha1(reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()),
         fromBytes);
    EXPECT_EQ(Hex(fromFile), Hex(fromBytes));
    std::remove(path.c_str());
    // The same call after the file is removed returns -118.
    EXPECT_EQ(sha1_file(path1251.c_str(), fromFile), -118);
}

// sha1_cfile hashes from the file's current position to its end. After seeking to 10, it must
// match the digest of all but the first ten bytes. The hex is appended to text.
TEST(Sha1, OpenFileFromItsPosition) {
    const std::string path1251 = ::testing::TempDir() + "sha1 открытый.bin";
    std::string data(3 * 1024 * 1024 + 5, '\0');
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>(i % 251);
    FILE* f = std::fopen(CodePage::Cp1251ToUtf8(path1251).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(data.data(), 1, data.size(), f);
    std::fclose(f);

    CFile file;
    ASSERT_TRUE(file.Open(path1251.c_str(), CFile::modeRead | CFile::shareDenyNone));
    file.Seek(10, CFile::begin);
    CString text("Crc=");
    EXPECT_EQ(sha1_cfile(&file, &text), 0);
    unsigned char digest[20];
    sha1(reinterpret_cast<const unsigned char*>(data.data()) + 10,
         static_cast<int>(data.size() - 10), digest);
    EXPECT_EQ(text, "Crc=" + Hex(digest));
    file.Close();
    std::remove(CodePage::Cp1251ToUtf8(path1251).c_str());
}

// A read error left as the file layer's exception, which no caller of the digests expects; it is
// now reported like sha1_file does.
TEST(Sha1, CfileReadErrorReportedInsteadOfThrown) {
    // A CFile that was never opened stands in for a file whose read fails.
    CFile closed;
    CString text("kept");
    EXPECT_EQ(sha1_cfile(&closed, &text), -118);
    // On failure, text keeps its old contents.
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(sha1_cfile(nullptr, &text), -118);
}
