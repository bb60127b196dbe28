/*
 * Tests the scheme header's archive layout and checks by running its stream operators over memory
 * files. The helpers build the expected bytes by hand: hex pairs, little-endian 32-bit numbers and
 * one-byte-length texts. Each test can then compare exact bytes and the byte counts the header
 * records. Generation 6 is written with a signature, a version list, codes, 64-bit sizes and a
 * digest text, while older generations store one version and the last three fields. Faults while
 * reading must leave the header invalid with a message instead of throwing, but the code setters
 * throw std::out_of_range for codes their tables lack.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "CArchive.h"
#include "CMemFile.h"
#include "CSchemeHeader.h"
#include "EnvGuard.h"
#include "ModelTables.h"

namespace SchemeHeaderTest {
namespace {

using SCHEME::CSchemeHeader;

// Whitespace only separates the tokens, so the grouped spacing in the callers is just for reading.
// Each token is parsed base 16 into one byte, so "46 53" gives two bytes.
std::string Bytes(const char* hex) {
    std::string bytes;
    std::istringstream in(hex);
    std::string pair;
    while (in >> pair)
        bytes += static_cast<char>(std::stoi(pair, nullptr, 16));
    return bytes;
}

// Low byte first, for example 202601 = 0x00031769 gives 69 17 03 00, as in the generation 6 bytes
// below. A negative value goes through unsigned long, so -1 gives FF FF FF FF.
std::string Le32(long value) {
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<char>((static_cast<unsigned long>(value) >> (8 * i)) & 0xFF);
    return bytes;
}

/// An archive string in the narrow form (texts below 255 characters).
std::string Text(const std::string& text) {
    return std::string(1, static_cast<char>(text.size())) + text;
}

std::string Write(CSchemeHeader& header) {
    CMemFile file;
    // The storing archive is closed before the length is taken, so that whatever it still holds
    // back reaches the memory file and the returned bytes are complete.
    CArchive ar(&file, CArchive::store);
    ar << header;
    ar.Close();
    std::string bytes(static_cast<size_t>(file.GetLength()), '\0');
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

void Read(const std::string& bytes, CSchemeHeader& header) {
    CMemFile file;
    file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    // The file is rewound after filling so the loading archive starts at offset 0. The header is
    // read into in place, so whatever it held before reading stays unless the bytes replace it.
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    ar >> header;
}

/// A generation 6 header of this library's test kind, dated 19.01.2026 10:59:42 local time.
CSchemeHeader Gen6Header() {
    CSchemeHeader header;
    header.SetGeneration(6);
    header.SetProjectType(2);
    header.AddSupported(202601);
    header.SetDataSize(1000);
    header.SetTotalSize(1100);
    header.SetCRC("DA39A3EE5E6B4B0D3255BFEF95601890AFD80709");
    header.SetSchemeTypeCode(3);
    header.SetSchemeVersion(CVersion(14, 2, 1, 0));
    // This date is stored as local-time text, which is why the tests that write or compare it hold
    // a QorTest::TimeZoneGuard.
    header.SetCreationDate(CTime(2026, 1, 19, 10, 59, 42));
    return header;
}

// The same 40-character text that Gen6Header sets as the digest, short enough for Text's one-byte
// length.
const char kDigestBytes[] = "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709";

// A new header has no versions, scheme type 1, generation and project codes -1, zero sizes and is
// invalid. Its creation date is taken from the clock, so it must fall between readings taken
// before and after construction.
TEST(SchemeHeader, DefaultsDescribeAnEmptySchemeOfUnknownKind) {
    const CTime before = CTime::GetCurrentTime();
    CSchemeHeader header;
    EXPECT_EQ(header.Signature(), 0x33545346);
    EXPECT_TRUE(header.GetSupportedVersions().empty());
    EXPECT_EQ(header.GetSchemeTypeCode(), 1);
    EXPECT_EQ(header.GetSchemeTypeName(), "Пустая схема");
    EXPECT_EQ(header.GetGenerationCode(), -1);
    EXPECT_EQ(header.GetGeneration()->name, "Устаревшая схема");
    EXPECT_EQ(header.GetProjectTypeCode(), -1);
    EXPECT_EQ(header.GetDataSize(), 0ULL);
    EXPECT_EQ(header.GetTotalSize(), 0ULL);
    EXPECT_EQ(header.IsValid(), 0);
    EXPECT_EQ(header.IsV3(), 0);
    EXPECT_GE(header.GetCreationDate().GetTime(), before.GetTime());
    EXPECT_LE(header.GetCreationDate().GetTime(), CTime::GetCurrentTime().GetTime());
    EXPECT_EQ(CSchemeHeader::GetGenerations(), SCHEME::Tables::Generations());
    EXPECT_EQ(CSchemeHeader::GetProjectTypes(), SCHEME::Tables::ProjectTypes());
    EXPECT_EQ(CSchemeHeader::GetSchemeTypes(), SCHEME::Tables::SchemeTypes());
}

// The expected bytes, in order: signature, version count 1, version 202601, generation 6, kind 2,
// data size 1000 (E8 03) and total size 1100 (4C 04) as 64-bit values, then the digest text,
// scheme type 3, the version text and the date text.
TEST(SchemeHeader, Generation6IsWrittenInTheSignedLayout) {
    QorTest::TimeZoneGuard zone;
    CSchemeHeader header = Gen6Header();
    const std::string expected =
        Bytes(
            "46 53 54 33  01 00 00 00  69 17 03 00  06 00 00 00  02 00 00 00"
            "  E8 03 00 00 00 00 00 00  4C 04 00 00 00 00 00 00") +
        Text(kDigestBytes) + Bytes("03 00 00 00") + Text("14.21") + Text("19.01.2026 10:59:42");
    EXPECT_EQ(Write(header), expected);
    EXPECT_EQ(header.GetBytesWritten(), expected.size());

    CSchemeHeader back;
    Read(expected, back);
    ASSERT_EQ(back.IsValid(), 1) << back.GetErrorMessage().GetString();
    EXPECT_EQ(back.IsV3(), 1);
    EXPECT_EQ(back.GetSupportedVersions(), std::vector<long>{202601});
    EXPECT_EQ(back.GetGenerationCode(), 6);
    EXPECT_EQ(back.GetProjectTypeCode(), 2);
    EXPECT_EQ(back.GetDataSize(), 1000ULL);
    EXPECT_EQ(back.GetTotalSize(), 1100ULL);
    EXPECT_EQ(back.GetCRC(), kDigestBytes);
    EXPECT_EQ(back.GetSchemeTypeCode(), 3);
    // CVersion(14, 2, 1, 0) goes out as the text 14.21 and must read back equal to the same
    // CVersion.
    EXPECT_TRUE(back.GetSchemeVersion() == CVersion(14, 2, 1, 0));
    EXPECT_EQ(back.GetCreationDate().GetTime(), header.GetCreationDate().GetTime());
    EXPECT_EQ(back.GetBytesRead(), expected.size());
}

// With an empty list, 202601 is written. With several versions, the first one listed is written
// (202500 in the last case). A reader takes that single number as its whole version list.
TEST(SchemeHeader, OldGenerationsWriteOneVersionAndTheLastThreeFields) {
    QorTest::TimeZoneGuard zone;
    // clang-format off
    struct Case { std::vector<long> versions; long written; } cases[] = {
        {{}, 202601},
        {{202601}, 202601},
        {{202500, 202601}, 202500},
    };
    // clang-format on
    for (const Case& c : cases) {
        CSchemeHeader header = Gen6Header();
        header.SetGeneration(3);
        header.RemoveSupportedVersion(202601);
        for (long v : c.versions)
            header.AddSupported(v);
        // This layout has no signature: it opens directly with the version number, and the reader
        // tells it apart from the signed one by that first word.
        const std::string expected =
            Le32(c.written) + Bytes("03 00 00 00") + Text("14.21") + Text("19.01.2026 10:59:42");
        EXPECT_EQ(Write(header), expected) << c.written;
        EXPECT_EQ(header.GetBytesWritten(), expected.size());

        CSchemeHeader back;
        Read(expected, back);
        ASSERT_EQ(back.IsValid(), 1);
        EXPECT_EQ(back.IsV3(), 0);
        EXPECT_EQ(back.GetSupportedVersions(), std::vector<long>{c.written});
        // What the old layout does not hold keeps the reader's own values.
        EXPECT_EQ(back.GetGenerationCode(), -1);
        EXPECT_EQ(back.GetProjectTypeCode(), -1);
        EXPECT_EQ(back.GetDataSize(), 0ULL);
        EXPECT_EQ(back.GetTotalSize(), 0ULL);
        EXPECT_EQ(back.GetCRC(), "");
        EXPECT_EQ(back.GetSchemeTypeCode(), 3);
        EXPECT_EQ(back.GetCreationDateString(), "19.01.2026 10:59:42");
        EXPECT_EQ(back.GetShortSchemeVersion(), "14.21");
        EXPECT_EQ(back.GetBytesRead(), expected.size());
    }
}

// The lengths sit on both sides of 255 and of 65534, where the length prefix of an archive string
// changes size. Both byte counts must follow the prefix actually written, not the text length.
TEST(SchemeHeader, ByteCountsFollowTheTextLengthPrefix) {
    for (int length : {0, 40, 254, 255, 300, 65533, 65534, 70000}) {
        CSchemeHeader header = Gen6Header();
        header.SetCRC(CString(std::string(static_cast<size_t>(length), 'A').c_str()));
        const std::string bytes = Write(header);
        EXPECT_EQ(header.GetBytesWritten(), bytes.size()) << length;
        CSchemeHeader back;
        Read(bytes, back);
        ASSERT_EQ(back.IsValid(), 1) << length;
        EXPECT_EQ(back.GetCRC().GetLength(), length);
        EXPECT_EQ(back.GetBytesRead(), bytes.size()) << length;
    }
}

// Reading does not clear the header. 202500 joins the 202601 already held, reading it a second
// time adds no duplicate, and the read count adds up to twice the input size.
TEST(SchemeHeader, ReadingAddsToWhatTheHeaderHolds) {
    const std::string old = Le32(202500) + Bytes("01 00 00 00") + Text("1.00") + Text("");
    CSchemeHeader header;
    header.AddSupported(202601);
    Read(old, header);
    Read(old, header);
    EXPECT_EQ(header.GetSupportedVersions(), (std::vector<long>{202601, 202500}));
    EXPECT_EQ(header.GetBytesRead(), 2 * old.size());
}

TEST(SchemeHeader, AVersionListedTwiceIsKeptOnce) {
    // Count 3 with 202601 listed twice. The 16 zero bytes are the two 64-bit sizes, followed by an
    // empty digest, scheme type 1 and empty version and date texts.
    const std::string bytes = Bytes("46 53 54 33  03 00 00 00") + Le32(202601) + Le32(202500) +
                              Le32(202601) + Le32(6) + Le32(2) + std::string(16, '\0') + Text("") +
                              Le32(1) + Text("") + Text("");
    CSchemeHeader header;
    Read(bytes, header);
    ASSERT_EQ(header.IsValid(), 1);
    EXPECT_EQ(header.GetSupportedVersions(), (std::vector<long>{202601, 202500}));
}

TEST(SchemeHeader, AnUnknownContentsCodeReadsAsAnEmptyScheme) {
    // A code outside the scheme-type table is replaced by 1 on reading, as SetSchemeTypeCode does
    // below, rather than failing the header.
    for (long code : {0L, 5L, 7L, -1L}) {
        CSchemeHeader header;
        Read(Le32(202601) + Le32(code) + Text("") + Text(""), header);
        EXPECT_EQ(header.IsValid(), 1);
        EXPECT_EQ(header.GetSchemeTypeCode(), 1) << code;
        EXPECT_EQ(header.GetSchemeTypeName(), "Пустая схема");
    }
}

TEST(SchemeHeader, AnUnreadableDateBecomesTheCurrentTime) {
    for (const std::string& date : {std::string("вчера"), std::string(""), std::string(200, ' ')}) {
        const CTime before = CTime::GetCurrentTime();
        CSchemeHeader header;
        // The old 2001 date is set first so that a reader that kept it would fail the
        // not-before-now check.
        header.SetCreationDate(CTime(2001, 1, 1, 0, 0, 0));
        Read(Le32(202601) + Le32(1) + Text("") + Text(date), header);
        EXPECT_EQ(header.IsValid(), 1);
        EXPECT_GE(header.GetCreationDate().GetTime(), before.GetTime()) << date;
    }
}

TEST(SchemeHeader, WideTextsAreReadAndCountedAsStored) {
    // The version text "14.21" in the wide form: FF FE FF, a length, UTF-16 characters.
    std::string wide = Bytes("FF FE FF 05");
    // Each ASCII character followed by a zero byte gives its UTF-16 little-endian unit, five of
    // them to match the length byte 05.
    for (char c : std::string("14.21"))
        wide += std::string(1, c) + '\0';
    CSchemeHeader header;
    Read(Le32(202601) + Le32(2) + wide + Text(""), header);
    ASSERT_EQ(header.IsValid(), 1);
    EXPECT_TRUE(header.GetSchemeVersion() == CVersion(14, 2, 1, 0));
}

TEST(SchemeHeader, AShortFileLeavesTheHeaderInvalidWithTheArchiveMessage) {
    CSchemeHeader header;
    // Only three of the four signature bytes, so the archive's own end-of-data text becomes the
    // header's message.
    Read(Bytes("46 53 54"), header);
    EXPECT_EQ(header.IsValid(), 0);
    EXPECT_EQ(header.GetErrorMessage(), "Неожиданный конец данных.");
}

TEST(SchemeHeader, EveryTruncationIsReportedNotThrown) {
    QorTest::TimeZoneGuard zone;
    CSchemeHeader source = Gen6Header();
    const std::string bytes = Write(source);
    // Every cut from 0 bytes up to one short of the full header, so each field boundary and each
    // point inside a field is tried once.
    for (size_t length = 0; length < bytes.size(); ++length) {
        CSchemeHeader header;
        EXPECT_NO_THROW(Read(bytes.substr(0, length), header));
        EXPECT_EQ(header.IsValid(), 0) << length;
        EXPECT_FALSE(header.GetErrorMessage().IsEmpty()) << length;
    }
}

// Only 12 bytes follow the count. -1 is refused as bad format, while 0x7FFFFFFF and 1000 would
// need more than those 12 bytes and are refused as end of data. None of them gets as far as a
// version entering the list.
TEST(SchemeHeader, AVersionCountTheDataCannotHoldIsRefusedBeforeReading) {
    // clang-format off
    struct Case { long count; const char* error; } cases[] = {
        {-1, "Неверный формат данных."},
        {0x7FFFFFFF, "Неожиданный конец данных."},
        {1000, "Неожиданный конец данных."},
    };
    // clang-format on
    for (const Case& c : cases) {
        CSchemeHeader header;
        Read(Bytes("46 53 54 33") + Le32(c.count) + Le32(202601) + Le32(6) + Le32(2), header);
        EXPECT_EQ(header.IsValid(), 0) << c.count;
        EXPECT_EQ(header.GetErrorMessage(), c.error) << c.count;
        EXPECT_TRUE(header.GetSupportedVersions().empty()) << c.count;
    }
}

// A generation or test kind from a newer release used to escape the reader as an out-of-range
// exception and end the program; it now leaves the header invalid with the reason.
TEST(SchemeHeader, UnknownGenerationOrTestKindMarksTheHeaderInvalidInsteadOfThrowing) {
    // clang-format off
    struct Case { long generation, kind; const char* error; } cases[] = {
        {7, 2, "Неизвестное поколение схемы (код: 7)."},
        {-3, 2, "Неизвестное поколение схемы (код: -3)."},
        {6, 11, "Неизвестный вид тестирования (код: 11)."},
        {6, 0, "Неизвестный вид тестирования (код: 0)."},
    };
    // clang-format on
    for (const Case& c : cases) {
        // A signed header with one version, where only the generation and kind vary. Sizes are
        // zero and the texts are empty.
        const std::string bytes = Bytes("46 53 54 33  01 00 00 00") + Le32(202601) +
                                  Le32(c.generation) + Le32(c.kind) + std::string(16, '\0') +
                                  Text("") + Le32(1) + Text("") + Text("");
        CSchemeHeader header;
        EXPECT_NO_THROW(Read(bytes, header));
        EXPECT_EQ(header.IsValid(), 0);
        EXPECT_EQ(header.GetErrorMessage(), c.error);
    }
}

TEST(SchemeHeader, SettersOfCodes) {
    CSchemeHeader header;
    header.SetSchemeTypeCode(4);
    EXPECT_EQ(header.GetSchemeTypeCode(), 4);
    header.SetSchemeTypeCode(9);
    EXPECT_EQ(header.GetSchemeTypeCode(), 1);
    // Unlike the scheme type, which falls back to 1, an unknown generation or kind throws. The
    // refused SetGeneration(7) leaves the code at -1.
    EXPECT_THROW(header.SetGeneration(7), std::out_of_range);
    EXPECT_THROW(header.SetProjectType(11), std::out_of_range);
    EXPECT_EQ(header.GetGenerationCode(), -1);
    header.SetSchemeVersion(CString("14.21"));
    EXPECT_TRUE(header.GetSchemeVersion() == CVersion(14, 2, 1, 0));
}

// A repeated AddSupported is ignored and order of first addition is kept. RemoveSupportedVersion
// reports 1 only when it found the value.
TEST(SchemeHeader, SupportedVersionList) {
    CSchemeHeader header;
    header.AddSupported(202601);
    header.AddSupported(202500);
    header.AddSupported(202601);
    EXPECT_EQ(header.GetSupportedVersions(), (std::vector<long>{202601, 202500}));
    EXPECT_EQ(header.HasSupportedVersion(202500), 1);
    EXPECT_EQ(header.IsVersionSupported(202500), 1);
    EXPECT_EQ(header.IsVersionSupported(202400), 0);
    EXPECT_EQ(header.RemoveSupportedVersion(202601), 1);
    EXPECT_EQ(header.RemoveSupportedVersion(202601), 0);
    EXPECT_EQ(header.GetSupportedVersions(), std::vector<long>{202500});
}

// A passing check leaves the caller's text untouched. With generations 2 and 3 only the first
// listed version counts, while with generation 6 any listed one does. Kind 1 passes with
// generation 2 but is refused as another project with generation 6, and generation 5 with no
// versions reports a mismatch against 0 rather than missing versions.
TEST(SchemeHeader, CheckAccessability) {
    // clang-format off
    struct Case { long generation, kind; std::vector<long> versions; int result; const char* error; } cases[] = {
        {-1, -1, {}, 0, "Поддерживаемые версии отсутствуют!"},
        {2, 2, {}, 0, "Поддерживаемые версии отсутствуют!"},
        {2, 1, {202601}, 1, "прежний текст"},
        {2, 2, {202500, 202601}, 0, "Несоответствие версий файла схемы тестирования и библиотеки. (Код: 01-202601/202500)"},
        {3, 2, {202601, 202500}, 1, "прежний текст"},
        {6, 1, {202601}, 0, "Схема другого проекта (код: 001-002)!\r\nПрочитано: 'Лумекс' ожидается: 'Рунекс'"},
        {4, -1, {202601}, 0, "Схема другого проекта (код: -01-002)!\r\nПрочитано: 'Неизвестный вид тестирования' ожидается: 'Рунекс'"},
        {6, 2, {202500, 202601}, 1, "прежний текст"},
        {4, 2, {202500}, 0, "Несоответствие версий файла схемы тестирования и библиотеки. (Код: 02-202601/202500)"},
        {5, 2, {}, 0, "Несоответствие версий файла схемы тестирования и библиотеки. (Код: 02-202601/0)"},
    };
    // clang-format on
    for (const Case& c : cases) {
        CSchemeHeader header;
        header.SetGeneration(c.generation);
        header.SetProjectType(c.kind);
        for (long v : c.versions)
            header.AddSupported(v);
        CString error = "прежний текст";
        EXPECT_EQ(header.CheckAccessability(&error), c.result) << c.generation << "/" << c.kind;
        EXPECT_EQ(error, c.error) << c.generation << "/" << c.kind;
        // A null message pointer must give the same result, with no text to write.
        EXPECT_EQ(header.CheckAccessability(nullptr), c.result);
    }
}

// Clone copies the description and the written bytes match, but the target keeps its own error
// text. The reference taken before Clone still reads 0.00, so Clone does not rewrite the target's
// short version buffer.
TEST(SchemeHeader, CloneCopiesTheDescriptionAndKeepsTheOwnTexts) {
    QorTest::TimeZoneGuard zone;
    CSchemeHeader source = Gen6Header();
    source.SetErrorMessage("ошибка источника");
    CSchemeHeader target;
    target.SetErrorMessage("своя ошибка");
    const CString& buffer = target.GetShortSchemeVersion();
    target.Clone(&source);
    EXPECT_EQ(target.IsValid(), 1);
    EXPECT_EQ(target.GetErrorMessage(), "своя ошибка");
    EXPECT_EQ(buffer, "0.00");
    EXPECT_EQ(target.GetGenerationCode(), 6);
    EXPECT_EQ(target.GetProjectTypeCode(), 2);
    EXPECT_EQ(target.GetSchemeTypeCode(), 3);
    EXPECT_EQ(target.GetSupportedVersions(), std::vector<long>{202601});
    EXPECT_EQ(target.GetCRC(), kDigestBytes);
    EXPECT_EQ(target.GetDataSize(), 1000ULL);
    EXPECT_EQ(target.GetTotalSize(), 1100ULL);
    EXPECT_EQ(target.GetCreationDateString(), "19.01.2026 10:59:42");
    EXPECT_EQ(Write(target), Write(source));
}

// Assignment copies the generation, but an empty source list leaves the target's own list in
// place, and the target is still invalid.
TEST(SchemeHeader, CloneFromAnEmptyListKeepsTheTargetsListAndIsInvalid) {
    CSchemeHeader source;
    source.SetGeneration(6);
    CSchemeHeader target;
    target.AddSupported(202500);
    target = source;
    EXPECT_EQ(target.IsValid(), 0);
    EXPECT_EQ(target.GetSupportedVersions(), std::vector<long>{202500});
    EXPECT_EQ(target.GetGenerationCode(), 6);
}

// Unlike Clone, copy construction carries over the validity, the error text and the read count.
TEST(SchemeHeader, CopyConstructionCopiesEverything) {
    CSchemeHeader source;
    Read(Le32(202601) + Le32(2) + Text("14.21") + Text(""), source);
    source.SetErrorMessage("текст");
    const CSchemeHeader copy(source);
    EXPECT_EQ(copy.IsValid(), 1);
    EXPECT_EQ(copy.GetErrorMessage(), "текст");
    EXPECT_EQ(copy.GetBytesRead(), source.GetBytesRead());
}

}  // namespace
}  // namespace SchemeHeaderTest
