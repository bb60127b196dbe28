/*
 * Checks how CNetNotification is written to and read from an archive, and how it is copied and
 * compared. Each test builds a record with the local helpers, writes it with NetTest::Store, reads
 * it back with NetTest::Load, and compares exact bytes through NetTest::Hex. The byte order tested
 * is: type, param, length-prefixed remark, buffer size, station code, station name, user name,
 * computer name, sending port, and last the buffer bytes. Other tests check that truncated or
 * lying records are refused, how the buffer is owned across copies and reloads, the answer record,
 * and the file view over the buffer.
 */
#include "CNetNotification.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "CMemFile.h"
#include "WireBytes.h"

namespace {

using NetTest::Hex;
using NetTest::Load;
using NetTest::Store;

// Builds a record with only type, param and remark set; the byte tests below expect every other
// field to be zero or empty.
CNetNotification Record(long type, long param, const CString& remark = CString()) {
    CNetNotification n;
    n.SetType(type);
    n.SetParam(param);
    n.SetRemark(remark);
    return n;
}

// Copies the bytes into a new[] array and hands it to the record with its size; the array is not
// freed here, so the record is left holding it.
void AttachBytes(CNetNotification& n, const std::string& bytes) {
    auto* buffer = new BYTE[bytes.size()];
    std::memcpy(buffer, bytes.data(), bytes.size());
    n.SetBuffer(buffer);
    n.SetBufSize(static_cast<long>(bytes.size()));
}

}  // namespace

// Twenty-four bytes: type 4, param 4, empty remark 1, buffer size 4, station code 4 (1101 = 0x044D
// gives 4D 04 00 00), three empty names at 1 byte each, and port 4 (5000 = 0x1388 gives 88 13 00
// 00).
TEST(CNetNotification, FixedPartTakesTwentyFourBytes) {
    CNetNotification n = Record(7, 3);
    n.SetStationCode(1101);
    n.SetFromPort(5000);
    EXPECT_EQ(Hex(Store(n)),
              "07 00 00 00 03 00 00 00 00 00 00 00 00 4D 04 00 00 00 00 00 88 13 00 00");
}

// The buffer size 02 00 00 00 comes right after the remark, but the bytes AA BB come only after
// the port; -2 shows as FE FF FF FF and 65535 as FF FF 00 00, all little-endian.
TEST(CNetNotification, FieldsGoInWireOrderWithTheBufferLast) {
    CNetNotification n = Record(-2, 0x01020304, "R");
    AttachBytes(n, "\xAA\xBB");
    n.SetStationCode(9);
    n.SetStationName("S");
    n.SetUserName("U");
    n.SetComputerName("C");
    n.SetFromPort(65535);
    EXPECT_EQ(Hex(Store(n)),
              "FE FF FF FF 04 03 02 01 01 52 02 00 00 00 09 00 00 00 01 53 01 55 01 43 "
              "FF FF 00 00 AA BB");
}

TEST(CNetNotification, RemarkLengthPrefixForms) {
    // clang-format off
    struct Case { int length; const char* prefix; } cases[] = {
        {0, "00"},
        {254, "FE"},
        {255, "FF FF 00"},
        {300, "FF 2C 01"},
        {65533, "FF FD FF"},
        {65534, "FF FF FF FE FF 00 00"},
        {70000, "FF FF FF 70 11 01 00"},
    };
    // clang-format on
    for (const Case& c : cases) {
        // A length below 255 takes one byte; 255 to 65533 take FF and a two-byte length; from
        // 65534 the prefix is FF FF FF and a four-byte length, so 70000 = 0x00011170 gives FF FF
        // FF 70 11 01 00.
        SCOPED_TRACE(c.length);
        CNetNotification n = Record(1, 0, CString(std::string(c.length, 'x')));
        const std::string bytes = Store(n);
        // Each expected hex byte takes three characters except the last, so strlen/3+1 is the byte
        // count: "FF FF 00" has 8 characters and gives 3 bytes.
        const std::string prefix = Hex(bytes.substr(8, std::strlen(c.prefix) / 3 + 1));
        EXPECT_EQ(prefix, c.prefix);
        // The size is 8 for type and param, then the prefix, the remark, 12 for buffer size,
        // station code and port, and 3 one-byte prefixes for the empty names; for length 0 this is
        // 24.
        EXPECT_EQ(bytes.size(), 8 + prefix.size() / 3 + 1 + c.length + 4 * 3 + 3);
        CNetNotification back;
        ASSERT_TRUE(Load(bytes, back));
        EXPECT_EQ(back.GetRemark().GetLength(), c.length);
    }
}

TEST(CNetNotification, WideRemarkIsReadAsCodePage1251) {
    // "Да" as UTF-16LE after the wide marker, then the rest of a record.
    std::string bytes("\x05\0\0\0\0\0\0\0", 8);
    // FF followed by the word FE FF (0xFFFE) marks a wide remark, 02 is its length in characters,
    // and the next four bytes are its two UTF-16LE characters.
    bytes += std::string("\xFF\xFE\xFF\x02\x14\x04\x30\x04", 8);
    // Fifteen zero bytes close the record: buffer size 4, station code 4, three empty names and
    // port 4.
    bytes += std::string("\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 15);
    CNetNotification n;
    ASSERT_TRUE(Load(bytes, n));
    EXPECT_EQ(n.GetType(), 5);
    EXPECT_EQ(n.GetRemark(), "Да");
}

TEST(CNetNotification, RoundTripKeepsEveryField) {
    CNetNotification n = Record(42, -7, "Проверка связи");
    AttachBytes(n, std::string("\0\1\2\3", 4));
    n.SetStationCode(1101);
    n.SetStationName("Станция");
    n.SetUserName("ivanov (Иванов И.И.)");
    n.SetComputerName("10.0.0.5");
    n.SetFromPort(40001);
    // The target starts with other values and its own buffer, so a pass shows that Load replaces
    // all of them.
    CNetNotification back = Record(99, 99);
    AttachBytes(back, "old");
    ASSERT_TRUE(Load(Store(n), back));
    // Equality ignores the sender fields, as the comparison test shows, so each one is checked
    // separately.
    EXPECT_EQ(back, n);
    EXPECT_EQ(back.GetStationCode(), 1101);
    EXPECT_EQ(back.GetStationName(), "Станция");
    EXPECT_EQ(back.GetUserName(), "ivanov (Иванов И.И.)");
    EXPECT_EQ(back.GetComputerName(), "10.0.0.5");
    EXPECT_EQ(back.GetFromPort(), 40001);
}

TEST(CNetNotification, LoadingAnEmptyBufferLeavesNoBuffer) {
    CNetNotification with = Record(3, 0);
    AttachBytes(with, "abc");
    // Loading a record whose buffer size is 0 must drop the three-byte buffer the target held.
    ASSERT_TRUE(Load(Store(*std::make_unique<CNetNotification>(Record(3, 0))), with));
    EXPECT_EQ(with.GetBufSize(), 0);
    EXPECT_EQ(with.GetBuffer(), nullptr);
}

TEST(CNetNotification, TruncatedRecordsAreRefused) {
    CNetNotification n = Record(7, 3, "remark");
    AttachBytes(n, "0123456789");
    const std::string bytes = Store(n);
    // Every proper prefix of a valid record, from empty to one byte short, must be refused.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        CNetNotification back;
        EXPECT_FALSE(Load(bytes.substr(0, cut), back)) << "cut at " << cut;
    }
}

TEST(CNetNotification, NegativeBufferSizeIsMalformed) {
    std::string bytes = Store(*std::make_unique<CNetNotification>(Record(7, 3)));
    // Offset 9 follows type and param (8 bytes) and the empty remark's one-byte prefix; FF FF FF
    // FF makes the size -1.
    bytes.replace(9, 4, "\xFF\xFF\xFF\xFF");  // the buffer size field
    CNetNotification back;
    EXPECT_FALSE(Load(bytes, back));
    // After the failure the size reads 0, so the copy below has nothing to duplicate.
    EXPECT_EQ(back.GetBufSize(), 0);
    CNetNotification copy(back);  // must not allocate a negative array
    EXPECT_EQ(copy.GetBuffer(), nullptr);
}

TEST(CNetNotification, LyingBufferSizeFailsWithoutTakingItsMemory) {
    std::string bytes = Store(*std::make_unique<CNetNotification>(Record(7, 3)));
    // 0x7FFFFFFF bytes are announced, but only the 15 fixed bytes after the size follow, so Load
    // runs out of input.
    bytes.replace(9, 4, "\xFF\xFF\xFF\x7F");  // 2 GiB announced, none sent
    CNetNotification back;
    EXPECT_FALSE(Load(bytes, back));
}

TEST(CNetNotification, StoringASizeWithoutItsBufferIsRefused) {
    CNetNotification n = Record(7, 3);
    n.SetBufSize(4);
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    EXPECT_THROW(
        {
            try {
                n.Serialize(ar);
            } catch (CException* e) {
                // Serialize reports the error as an MFC CException pointer; the catch deletes it
                // and throws an int so EXPECT_THROW can match a plain type.
                e->Delete();
                throw 1;
            }
        },
        int);
}

TEST(CNetNotification, CopiesDuplicateTheBufferAndIgnoreSenderFieldsInComparison) {
    CNetNotification n = Record(5, 1, "Текст");
    AttachBytes(n, "0123456789");
    CNetNotification copy(n);
    // A copy gets its own buffer holding the same ten bytes, not the same pointer.
    ASSERT_NE(copy.GetBuffer(), n.GetBuffer());
    EXPECT_EQ(std::memcmp(copy.GetBuffer(), n.GetBuffer(), 10), 0);
    EXPECT_TRUE(copy == n);
    // Changing the station name and port keeps the records equal; changing one buffer byte does
    // not.
    copy.SetStationName("другая");
    copy.SetFromPort(1);
    EXPECT_TRUE(copy == n);
    copy.GetBuffer()[9] = 'x';
    EXPECT_TRUE(copy != n);
    CNetNotification assigned;
    assigned = n;
    EXPECT_EQ(assigned, n);
    EXPECT_NE(Record(5, 1, "текст"), Record(5, 1, "Текст"));  // remarks compare exactly
}

// A buffer large enough to be mapped for itself is copied, compared, stored and loaded as one
// made with new[]; a record given back its own buffer keeps it.
TEST(CNetNotification, BuffersEitherSideOfTheMappedSizeBehaveAlike) {
    const size_t from = CRecordBuffer::kMappedFromBytes;
    // Sizes one below the threshold, at it and past it, so both kinds of buffer go through every
    // check.
    for (size_t size : {from - 1, from, 3 * from + 5}) {
        SCOPED_TRACE(size);
        CRecordBuffer buffer = CRecordBuffer::Make(size);
        ASSERT_TRUE(buffer);
        EXPECT_EQ(buffer.IsMapped(), size >= from);
        for (size_t i = 0; i < size; ++i)
            buffer.Get()[i] = static_cast<BYTE>(i * 13);
        CNetNotification n = Record(5, 1);
        n.SetBuffer(std::move(buffer));
        n.SetBufSize(static_cast<long>(size));
        const CNetNotification copy(n);
        EXPECT_EQ(copy, n);
        EXPECT_NE(copy.GetBuffer(), n.GetBuffer());
        CNetNotification back = Record(9, 9);
        ASSERT_TRUE(Load(Store(n), back));
        EXPECT_EQ(back, n);
        // Handing a record its own buffer must keep its bytes; the last byte still holds
        // (size-1)*13 cut to one byte.
        n.SetBuffer(n.GetBuffer());
        EXPECT_EQ(n, copy);
        EXPECT_EQ(n.GetBuffer()[size - 1], static_cast<BYTE>((size - 1) * 13));
    }
}

TEST(CNetNotification, AnswerCarriesTheTypePlusAMillionAndNothingElse) {
    CNetNotification n = Record(5, 3, "remark");
    AttachBytes(n, "xy");
    n.SetStationCode(1101);
    CNetNotification answer = n.MakeAnswer();
    // 5 + 1000000 = 1000005 = 0x000F4245 gives 45 42 0F 00; param, remark, buffer and station code
    // are all left zero or empty.
    EXPECT_EQ(Hex(Store(answer)),
              "45 42 0F 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00");
}

TEST(CNetNotification, AttachedFileReadsTheBufferWithoutGrowing) {
    CNetNotification n;
    AttachBytes(n, "abcdef");
    // AttachFile returns a new CMemFile over the record's buffer, and the unique_ptr here owns it.
    std::unique_ptr<CMemFile> file(n.AttachFile());
    char got[8] = {};
    // Asking for 8 bytes reads only the 6 that the buffer holds.
    EXPECT_EQ(file->Read(got, sizeof got), 6u);
    EXPECT_STREQ(got, "abcdef");
    file->SeekToBegin();
    // Writing at the start changes the record's buffer in place, and the file length stays 6.
    file->Write("XY", 2);
    EXPECT_EQ(n.GetBuffer()[0], 'X');
    EXPECT_EQ(file->GetLength(), 6u);
}
