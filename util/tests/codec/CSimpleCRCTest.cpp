/*
 * Checks CSimpleCRC's digests. These are CRC-32 and CRC-16 check values, the KCRC table in both
 * bit orders, SHA-1 and SHA-256 as text, and CountArrayCRC and CountFileCRC chosen by algorithm
 * identifier. It also covers the older alphabet checksum, kept in accumulators sized by InitCRC.
 * The DigestFiles fixture writes its files into a temporary folder. Names are code page 1251 in
 * the API and UTF-8 on disk. The old checksum needs InitCRC before its Start, Add and End calls,
 * and copies must keep accumulators of their own.
 */
#include "CSimpleCRC.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "CodePage.h"
#include "KCRC.h"
#include "TempDir.h"

namespace CSimpleCRCTest {
namespace {

// A private folder for file digests; left behind when a test fails, for a look.
class DigestFiles : public ::testing::Test {
protected:
    // Writes `bytes` to a file named `name` (code page 1251) and returns its path in 1251.
    CString Write(const CString& name, const std::string& bytes) {
        // The 1251 name is turned into UTF-8 for the file system. The path is returned in 1251
        // because CSimpleCRC takes 1251 paths.
        std::string path = m_dir + "/" + CodePage::Cp1251ToUtf8(name.str());
        FILE* f = std::fopen(path.c_str(), "wb");
        // EXPECT and not ASSERT, because gtest's ASSERT macros can only be used in functions
        // returning void. A failed open still returns the path.
        EXPECT_NE(f, nullptr);
        if (f) {
            std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
        return CString(CodePage::Utf8ToCp1251(path));
    }
    // Declared before m_dir so that it is built first, since m_dir reads its path.
    QorTest::TempDir m_temp{"digest"};
    const std::string m_dir = m_temp.Path().string();
};

unsigned char* U(const char* text) {
    return reinterpret_cast<unsigned char*>(const_cast<char*>(text));
}

TEST(CSimpleCRC, PublishedCrcCheckValues) {
    const char nine[] = "123456789";
    EXPECT_EQ(CSimpleCRC::GetCrc32(nine, 9), 0xCBF43926u);
    EXPECT_EQ(CSimpleCRC::GetCrc16(nine, 9), 0xBB3D);
    const char fox[] = "The quick brown fox jumps over the lazy dog";
    EXPECT_EQ(CSimpleCRC::GetCrc32(fox, sizeof(fox) - 1), 0x414FA339u);
    // Empty input gives 0 for both CRCs.
    EXPECT_EQ(CSimpleCRC::GetCrc32("", 0), 0u);
    EXPECT_EQ(CSimpleCRC::GetCrc16("", 0), 0);
}

TEST(KCRC, BothBitOrdersAndContinuation) {
    const char nine[] = "123456789";
    // The bool picks the bit order. The same nine bytes give different check values under the two
    // settings.
    EXPECT_EQ(KCRC(0xA001, false).Update(0, nine, 9), 0xBB3D);  // CRC-16/ARC
    EXPECT_EQ(KCRC(0x1021, true).Update(0, nine, 9), 0x31C3);   // CRC-16/XMODEM
    // For each bit order, three checks must hold. Feeding 4 bytes and then 5, with the first
    // result as the start value, must equal one pass. UpdateLarge must agree with Update. An
    // assigned copy must take over the polynomial and the bit order.
    for (bool msb : {false, true}) {
        KCRC crc(msb ? 0x1021 : 0xA001, msb);
        unsigned short split = crc.Update(crc.Update(0, nine, 4), nine + 4, 5);
        EXPECT_EQ(split, crc.Update(0, nine, 9));
        EXPECT_EQ(crc.UpdateLarge(0, nine, 9), crc.Update(0, nine, 9));
        // Built with other settings, so the test can see that the assignment replaces them.
        KCRC copy(0x8408, true);
        copy = crc;
        EXPECT_EQ(copy.Update(0, nine, 9), crc.Update(0, nine, 9));
    }
}

// These texts are upper case, while CountArrayCRC below returns lower case.
TEST(CSimpleCRC, ShaTextsAreUpperCaseHex) {
    EXPECT_EQ(CSimpleCRC::GetSha1("abc", 3), "A9993E364706816ABA3E25717850C26C9CD0D89D");
    EXPECT_EQ(CSimpleCRC::GetSha256("abc", 3),
              "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD");
    EXPECT_EQ(CSimpleCRC::GetSha1("", 0), "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709");
}

// CountArrayCRC picks the algorithm by identifier and returns lower-case hex. It returns an empty
// text for an identifier it does not offer, for 0, for a null pointer or for a negative length.
TEST(CSimpleCRC, CountArrayCrcByAlgorithmIdentifier) {
    struct Case {
        const char* data;
        unsigned algorithm;
        const char* digest;
    } cases[] = {
        {"abc", 0x8004, "a9993e364706816aba3e25717850c26c9cd0d89d"},
        // RFC 1321 test suite: the standard MD5 is reachable under its own identifier.
        {"", CALG_MD5, "d41d8cd98f00b204e9800998ecf8427e"},
        {"message digest", CALG_MD5, "f96b697d7cb7938d525a2f31aaf161d0"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         CALG_MD5, "57edf4a22be3c955ac49da2e2107b67a"},
        {"Ошибка", CALG_MD5, "1f9b59f5380e26df0654a64a18bb80d7"},
        {"abc", CALG_SHA_256, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abc", 0x8002, ""},  // MD4: not offered
        {"abc", 0, ""},
    };
    CSimpleCRC crc;
    for (const auto& c : cases) {
        long length = static_cast<long>(std::string(c.data).size());
        EXPECT_EQ(crc.CountArrayCRC(U(c.data), length, c.algorithm), c.digest)
            << c.data << " / " << std::hex << c.algorithm;
    }
    EXPECT_EQ(crc.CountArrayCRC(nullptr, 3, CALG_SHA1), "");
    EXPECT_EQ(crc.CountArrayCRC(U("abc"), -1, CALG_SHA1), "");
}

TEST_F(DigestFiles, CountFileCrcMatchesArrayDigest) {
    // Over three MiB with an uneven tail, so any chunked file read must carry state across chunks.
    // The formula keeps the bytes varied.
    std::string bytes(3 * 1024 * 1024 + 17, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 131 + (i >> 9));
    CString path = Write("Бланк ответов.b2p", bytes);
    CSimpleCRC crc;
    CString expected =
        crc.CountArrayCRC(U(bytes.data()), static_cast<long>(bytes.size()), CALG_SHA1);
    EXPECT_EQ(expected.GetLength(), 40);
    EXPECT_EQ(crc.CountFileCRC(path, CALG_SHA1), expected);

    // Backslash separators must lead to the same file.
    CString windowsStyle = path;
    windowsStyle.Replace('/', '\\');
    EXPECT_EQ(crc.CountFileCRC(windowsStyle, CALG_SHA1), expected);

    // An empty file gives the SHA-1 of no data.
    EXPECT_EQ(crc.CountFileCRC(Write("empty", ""), CALG_SHA1),
              "da39a3ee5e6b4b0d3255bfef95601890afd80709");
}

// A missing file, a folder, an empty path and an unknown identifier all give an empty text.
TEST_F(DigestFiles, UnreadableFilesGiveEmptyText) {
    CSimpleCRC crc;
    // Initialised so that CountFileCRCOld fails only because the file is missing.
    crc.InitCRC(4);
    CString missing(CodePage::Utf8ToCp1251(m_dir + "/nothing.b2p"));
    EXPECT_EQ(crc.CountFileCRC(missing, CALG_SHA1), "");
    EXPECT_EQ(crc.CountFileCRCOld(missing), "");
    CString folder(CodePage::Utf8ToCp1251(m_dir));
    EXPECT_EQ(crc.CountFileCRC(folder, CALG_SHA1), "");
    EXPECT_EQ(crc.CountFileCRC("", CALG_SHA1), "");
    EXPECT_EQ(crc.CountFileCRC(Write("x", "abc"), 0x1234), "");
}

TEST(CSimpleCRC, OldAlphabetChecksum) {
    struct Case {
        std::string data;
        long accumulators;
        const char* text;
    } cases[] = {
        {"A", 4, "paaa"},  // (0 + 65 / 26 + 65 % 26) % 26 = 15
        {std::string("Контрольная сумма"), 5, "dcdvy"},
        {"", 3, "aaa"},
    };
    // All 256 byte values, so bytes above 127 are covered as well.
    std::string all(256, '\0');
    for (int i = 0; i < 256; ++i)
        all[static_cast<size_t>(i)] = static_cast<char>(i);
    CSimpleCRC crc;
    for (const auto& c : cases) {
        // The accumulator count set here is also the length of the text, and empty input gives all
        // 'a'.
        crc.InitCRC(c.accumulators);
        EXPECT_EQ(crc.CountArrayCRCOld(U(c.data.c_str()), static_cast<long>(c.data.size())),
                  c.text);
    }
    crc.InitCRC(7);
    EXPECT_EQ(crc.CountArrayCRCOld(U(all.c_str()), 256), "oamzgsd");
}

// Before InitCRC, both readers return empty text. End returns the sum, then zeroes the
// accumulators but keeps the position. 'A' (65) gives 2 + 13 = 15, which is 'p'. 'B' (66) gives 2
// + 14, which is 'q'. So 'C' (67) gives 2 + 15, which is 'r', in the third accumulator.
TEST(CSimpleCRC, OldChecksumEndClearsButKeepsPosition) {
    CSimpleCRC crc;
    EXPECT_EQ(crc.GetCurrentCRCOld(), "");  // not initialised
    EXPECT_EQ(crc.EndSequenceCRCOld(), "");
    EXPECT_EQ(crc.InitCRC(3), 1);
    crc.StartSequeceCRCOld();
    crc.AddSequeceCRCOld(CString("AB"));
    EXPECT_EQ(crc.GetCurrentCRCOld(), "pqa");
    EXPECT_EQ(crc.EndSequenceCRCOld(), "pqa");
    EXPECT_EQ(crc.GetCurrentCRCOld(), "aaa");
    crc.AddSequeceCRCOld(CString("C"));  // goes to the third accumulator
    EXPECT_EQ(crc.GetCurrentCRCOld(), "aar");
}

// b is copy-built and c is assigned over a constructed object. Both must still read "pa" after a
// is re-initialised, which would fail if they shared a's array.
TEST(CSimpleCRC, CopiesOwnTheirAccumulators) {
    CSimpleCRC a;
    a.InitCRC(2);
    a.AddSequeceCRCOld(CString("A"));
    CSimpleCRC b(a);
    CSimpleCRC c("0123456789", 10);
    c = a;
    a.InitCRC(5);  // frees the original array
    EXPECT_EQ(b.GetCurrentCRCOld(), "pa");
    EXPECT_EQ(c.GetCurrentCRCOld(), "pa");
}

// Same text and accumulator count as the array case, so the file must give the same text.
TEST_F(DigestFiles, OldChecksumOfFile) {
    CSimpleCRC crc;
    crc.InitCRC(5);
    EXPECT_EQ(crc.CountFileCRCOld(Write("old.txt", "Контрольная сумма")), "dcdvy");
}

}  // namespace
}  // namespace CSimpleCRCTest
