/*
 * Checks CArchive's byte format and its bookkeeping over memory files, a real file on disk and a
 * stream that hands out at most seven bytes per read. Stored runs a lambda against a fresh storing
 * archive and returns the bytes it produced. Loader puts given bytes behind a loading archive. Hex
 * and Unhex let expected bytes be written as spaced hex pairs. The replaced global operator new
 * records the largest single allocation, so a test can show that a length prefix claiming
 * gigabytes is refused before anything that large is allocated. Failures arrive as thrown
 * CException pointers, which ArchiveCause reads and deletes.
 */
#include "CArchive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <new>
#include <string>
#include <type_traits>
#include <vector>

#include "CMemFile.h"
#include "TempDir.h"

// The largest single allocation since the last reset: a reader that trusts a length from its
// input shows up here long before it runs out of memory.
static std::atomic<size_t> g_largestAllocation{0};

// Raises the recorded maximum only when this request is larger: a failed compare_exchange_weak
// reloads `seen`, and the loop ends once the stored value is at least `size`. A zero-byte request
// asks malloc for one byte, so a null result can only mean failure.
void* operator new(size_t size) {
    size_t seen = g_largestAllocation.load();
    while (size > seen && !g_largestAllocation.compare_exchange_weak(seen, size)) {
    }
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
// Both delete forms hand memory back to free, because the replaced operator new above takes it
// from malloc.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}

namespace {

// Reads the whole file from its start, whatever its position was, and leaves it positioned at the
// end.
std::string Contents(CMemFile& file) {
    std::string bytes(static_cast<size_t>(file.GetLength()), '\0');
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

// Each byte becomes two upper-case digits and a space, and the last space is dropped, so
// "\x34\x12" gives "34 12" and an empty string gives "". The four-char buffer holds "AB " plus the
// terminator.
std::string Hex(const std::string& bytes) {
    std::string out;
    char buf[4];
    for (unsigned char c : bytes) {
        std::snprintf(buf, sizeof buf, "%02X ", c);
        out += buf;
    }
    if (!out.empty())
        out.pop_back();
    return out;
}

// Skips spaces and converts two characters at a time, so every number in `hex` must be exactly two
// digits; "FF FE" gives the bytes 0xFF, 0xFE.
std::string Unhex(const char* hex) {
    std::string out;
    for (const char* p = hex; *p;) {
        if (*p == ' ') {
            ++p;
            continue;
        }
        out += static_cast<char>(std::strtoul(std::string(p, 2).c_str(), nullptr, 16));
        p += 2;
    }
    return out;
}

// Bytes written by `store` into a fresh storing archive.
template <class F>
std::string Stored(F store) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        store(ar);
        ar.Close();
    }
    return Contents(file);
}

// A loading archive over `bytes`, kept alive with its file.
struct Loader {
    // The bytes are copied into `data`, which is declared before `file` and `ar`, so the attached
    // buffer outlives both. An empty input still gets one byte so the vector has storage to
    // attach, while the attached size stays 0.
    explicit Loader(const std::string& bytes) : data(bytes.begin(), bytes.end()) {
        if (data.empty())
            data.push_back(0);
        file.Attach(data.data(), static_cast<UINT>(bytes.size()));
    }
    std::vector<BYTE> data;
    CMemFile file;
    CArchive ar{&file, CArchive::load};
};

// A connection-like file: no length, no position, and bytes handed out a few at a time.
class TrickleFile : public CFile {
public:
    explicit TrickleFile(std::string bytes) : m_bytes(std::move(bytes)) {}
    // Hands out at most 7 bytes per call, and 0 at the end, so every multi-byte field read through
    // it spans several reads. Length, position and seeking all throw, so any archive code that
    // asks the file for them fails here.
    UINT Read(void* buffer, UINT count) override {
        UINT n = std::min<UINT>({count, 7u, static_cast<UINT>(m_bytes.size() - m_pos)});
        std::memcpy(buffer, m_bytes.data() + m_pos, n);
        m_pos += n;
        return n;
    }
    ULONGLONG GetLength() const override { AfxThrowNotSupportedException(); }
    ULONGLONG GetPosition() const override { AfxThrowNotSupportedException(); }
    ULONGLONG Seek(LONGLONG, UINT) override { AfxThrowNotSupportedException(); }

private:
    std::string m_bytes;
    size_t m_pos = 0;
};

// Gives -1 for an exception that is not a CArchiveException. The exception is deleted here because
// it is thrown by pointer and the catcher owns it.
int ArchiveCause(CException* e) {
    auto* archive = dynamic_cast<CArchiveException*>(e);
    int cause = archive ? archive->m_cause : -1;
    e->Delete();
    return cause;
}

}  // namespace

// Every operator's width and byte order, written and read back.
TEST(CArchive, IntegerWidthsAreLittleEndian) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* expected;
    };
    // Each case is the exact output of one insertion. For example, DWORD 202601 is 0x00031769,
    // which goes out lowest byte first as 69 17 03 00.
    const Case cases[] = {
        {"BYTE", Stored([](CArchive& a) { a << static_cast<BYTE>(0xAB); }), "AB"},
        {"char", Stored([](CArchive& a) { a << static_cast<char>(-2); }), "FE"},
        {"bool", Stored([](CArchive& a) { a << true << false; }), "01 00"},
        {"short", Stored([](CArchive& a) { a << static_cast<short>(-2); }), "FE FF"},
        {"WORD", Stored([](CArchive& a) { a << static_cast<WORD>(0x1234); }), "34 12"},
        {"int", Stored([](CArchive& a) { a << 0x12345678; }), "78 56 34 12"},
        {"LONG", Stored([](CArchive& a) { a << static_cast<LONG>(-2); }), "FE FF FF FF"},
        {"unsigned", Stored([](CArchive& a) { a << 0xA1B2C3D4u; }), "D4 C3 B2 A1"},
        {"DWORD", Stored([](CArchive& a) { a << static_cast<DWORD>(202601); }), "69 17 03 00"},
        {"long", Stored([](CArchive& a) { a << -2L; }), "FE FF FF FF"},
        {"long at the top", Stored([](CArchive& a) { a << 0x7FFFFFFFL; }), "FF FF FF 7F"},
        {"long at the bottom", Stored([](CArchive& a) { a << -0x80000000L; }), "00 00 00 80"},
        {"unsigned long", Stored([](CArchive& a) { a << 0x01020304UL; }), "04 03 02 01"},
        {"long long", Stored([](CArchive& a) { a << -2LL; }), "FE FF FF FF FF FF FF FF"},
        {"unsigned long long", Stored([](CArchive& a) { a << 1000ULL; }),
         "E8 03 00 00 00 00 00 00"},
        {"float", Stored([](CArchive& a) { a << 1.0f; }), "00 00 80 3F"},
        {"double", Stored([](CArchive& a) { a << -2.5; }), "00 00 00 00 00 00 04 C0"},
        {"CTime", Stored([](CArchive& a) { a << CTime(0x0102030405LL); }),
         "05 04 03 02 01 00 00 00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Hex(c.bytes), c.expected) << c.name;

    // One stream holding every type, including CTimeSpan(1, 2, 3, 4): 1 day, 2 h, 3 min, 4 s,
    // which is 86400 + 7200 + 180 + 4 = 93784 seconds.
    std::string all = Stored([](CArchive& a) {
        a << static_cast<BYTE>(0xAB) << static_cast<char>(-2) << true << static_cast<short>(-2)
          << static_cast<WORD>(0x1234) << 0x12345678 << 0xA1B2C3D4u << -2L << 0x01020304UL << -2LL
          << 1000ULL << 1.0f << -2.5 << CTime(1772708829) << CTimeSpan(1, 2, 3, 4);
    });
    // The widths in insertion order; CTime and CTimeSpan take 8 bytes each.
    EXPECT_EQ(all.size(), 1u + 1 + 1 + 2 + 2 + 4 + 4 + 4 + 4 + 8 + 8 + 4 + 8 + 8 + 8);
    Loader in(all);
    BYTE b;
    char c;
    bool t;
    short s;
    WORD w;
    int i;
    unsigned u;
    long l;
    unsigned long ul;
    long long ll;
    unsigned long long ull;
    float f;
    double d;
    CTime time;
    CTimeSpan span;
    in.ar >> b >> c >> t >> s >> w >> i >> u >> l >> ul >> ll >> ull >> f >> d >> time >> span;
    EXPECT_EQ(b, 0xAB);
    EXPECT_EQ(c, -2);
    EXPECT_TRUE(t);
    EXPECT_EQ(s, -2);
    EXPECT_EQ(w, 0x1234);
    EXPECT_EQ(i, 0x12345678);
    EXPECT_EQ(u, 0xA1B2C3D4u);
    EXPECT_EQ(l, -2L);  // sign-extended from 32 bits
    EXPECT_EQ(ul, 0x01020304UL);
    EXPECT_EQ(ll, -2LL);
    EXPECT_EQ(ull, 1000ULL);
    EXPECT_EQ(f, 1.0f);
    EXPECT_EQ(d, -2.5);
    EXPECT_EQ(time.GetTime(), 1772708829);
    EXPECT_EQ(span.GetTotalSeconds(), 93784);
}

// LONGLONG must be `long long`: as int64_t it is `long` here and goes out as 4 bytes.
TEST(CArchive, LongLongTypesTakeEightBytes) {
    static_assert(std::is_same_v<LONGLONG, long long>);
    static_assert(std::is_same_v<ULONGLONG, unsigned long long>);
    EXPECT_EQ(Stored([](CArchive& a) { a << static_cast<LONGLONG>(-2); }).size(), 8u);
    EXPECT_EQ(Stored([](CArchive& a) { a << static_cast<ULONGLONG>(2); }).size(), 8u);
}

// The same archive takes every attempt, so a refused insertion leaves it usable. The file length
// of 0 at the end shows that no refused value wrote any bytes.
TEST(CArchive, LongThatDoesNotFitIn32BitsIsRefusedNotCut) {
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    try {
        // 0x100000000 needs 33 bits and is refused with badIndex, not cut to 0.
        ar << 0x100000000L;
        FAIL() << "no exception";
    } catch (CException* e) {
        EXPECT_EQ(ArchiveCause(e), CArchiveException::badIndex);
    }
    // A long is read back sign-extended, so these would come back as other numbers.
    for (long value : {3000000000L, 0xFFFFFFFFL, 0x80000000L, -0x80000001L}) {
        try {
            ar << value;
            ADD_FAILURE() << value << " accepted";
        } catch (CException* e) {
            EXPECT_EQ(ArchiveCause(e), CArchiveException::badIndex) << value;
        }
    }
    try {
        // The unsigned form has the same limit: 0x1FFFFFFFF does not fit in 32 bits.
        ar << 0x1FFFFFFFFUL;
        FAIL() << "no exception";
    } catch (CException* e) {
        EXPECT_EQ(ArchiveCause(e), CArchiveException::badIndex);
    }
    ar.Close();
    EXPECT_EQ(file.GetLength(), 0u);
}

// The framework's length prefix, byte for byte, at each boundary.
TEST(CArchive, StringLengthPrefixGoldenBytes) {
    struct Case {
        int length;
        const char* prefix;
    };
    // Lengths below 255 take one byte. From 255 to 65533 the prefix is FF plus a 16-bit length, so
    // 65533 = 0xFFFD gives FF FD FF. From 65534 it is FF, FF FF, then a 32-bit length, so 65534
    // gives FF FF FF FE FF 00 00.
    const Case cases[] = {
        {0, "00"},
        {1, "01"},
        {254, "FE"},
        {255, "FF FF 00"},
        {65533, "FF FD FF"},
        {65534, "FF FF FF FE FF 00 00"},
        {65535, "FF FF FF FF FF 00 00"},
        {65536, "FF FF FF 00 00 01 00"},
    };
    for (const Case& c : cases) {
        CString text;
        for (int i = 0; i < c.length; ++i)
            text += static_cast<char>("Ая z"[i % 4]);
        std::string bytes = Stored([&](CArchive& a) { a << text; });
        std::string prefix = Unhex(c.prefix);
        ASSERT_EQ(bytes.size(), prefix.size() + static_cast<size_t>(c.length)) << c.length;
        EXPECT_EQ(Hex(bytes.substr(0, prefix.size())), c.prefix) << c.length;
        EXPECT_EQ(bytes.substr(prefix.size()), text.str()) << c.length;

        Loader in(bytes);
        // Starts as "junk" to show that extraction replaces the string's contents rather than
        // appending to them.
        CString back("junk");
        in.ar >> back;
        EXPECT_EQ(back, text) << c.length;
        // The reader must have taken exactly the prefix and the text, nothing past them.
        EXPECT_EQ(in.ar.GetFile()->GetPosition(), bytes.size()) << c.length;
    }
}

TEST(CArchive, ReadsWideStringsAs1251) {
    struct Case {
        const char* bytes;
        CString expected;
    };
    std::string longWide = "FF FE FF FF 2C 01";  // 300 characters, 16-bit length
    for (int i = 0; i < 300; ++i)
        longWide += " 16 04";  // U+0416
    // FF, then FE FF, marks UTF-16 text. The length follows with the same escalation as narrow
    // text but counts 16-bit units, so "FF FE FF 03" announces 3 units, 6 bytes. U+4E00 has no
    // place in code page 1251 and comes back as '?'.
    const Case cases[] = {
        {"FF FE FF 00", ""},
        {"FF FE FF 03 14 04 3E 04 3C 04", "Дом"},
        {"FF FE FF 02 41 00 AC 20", "A€"},
        {"FF FE FF 01 00 4E", "?"},  // not in code page 1251
        {longWide.c_str(), CString('Ж', 300)},
    };
    for (const Case& c : cases) {
        Loader in(Unhex(c.bytes));
        CString text;
        in.ar >> text;
        EXPECT_EQ(text, c.expected) << c.bytes;
    }
}

// A length that promises more than the input holds must fail before it is believed.
TEST(CArchive, TruncatedOrLyingInputThrowsWithoutHugeAllocation) {
    struct Case {
        const char* bytes;
        int cause;
    };
    // Decoding the cases: "05 41 42" promises 5 bytes but holds 2. "FF FF FF FF FF FF 7F 41"
    // escalates to the 32-bit length 0x7FFFFFFF with one byte present. FE FF FF FF after the
    // escalation is 0xFFFFFFFE, and the 15-byte case reaches a 64-bit length of
    // 0x41FFFFFFFFFFFFFF. Both of those are expected to fail as badIndex.
    const Case cases[] = {
        {"", CArchiveException::endOfFile},
        {"05 41 42", CArchiveException::endOfFile},
        {"FF", CArchiveException::endOfFile},
        {"FF 10", CArchiveException::endOfFile},
        {"FF FF FF FF FF FF 7F 41", CArchiveException::endOfFile},
        {"FF FF FF FE FF FF FF 41", CArchiveException::badIndex},
        {"FF FE FF FF FF FF FF FF FF 3F 41 00", CArchiveException::endOfFile},
        {"FF FF FF FF FF FF FF FF FF FF FF FF FF FF 41", CArchiveException::badIndex},
    };
    for (const Case& c : cases) {
        // Each case runs once seekable and once trickled, so a length check cannot rely on the
        // file's length.
        for (bool trickle : {false, true}) {
            std::string bytes = Unhex(c.bytes);
            Loader seekable(bytes);
            TrickleFile stream(bytes);
            CArchive streamed(&stream, CArchive::load);
            CArchive& ar = trickle ? streamed : seekable.ar;
            // Reset per run, so the check below measures only this extraction.
            g_largestAllocation = 0;
            CString text;
            try {
                ar >> text;
                ADD_FAILURE() << c.bytes << " read as " << text.GetString();
            } catch (CException* e) {
                EXPECT_EQ(ArchiveCause(e), c.cause) << c.bytes << (trickle ? " trickled" : "");
            }
            // Staying under 1 MiB shows that the claimed length was never used to size a buffer.
            EXPECT_LT(g_largestAllocation.load(), 1u << 20) << c.bytes;
        }
    }
}

TEST(CArchive, ShortNumberAtEndOfFileThrowsEndOfFileNamingTheFile) {
    Loader in(Unhex("01 02 03"));
    // The name set here must appear in the message text, quoted.
    in.ar.m_strFileName = "схема.fsi";
    int value = 0;
    try {
        in.ar >> value;
        FAIL() << "no exception";
    } catch (CException* e) {
        char text[200];
        e->GetErrorMessage(text, sizeof text);
        EXPECT_STREQ(text, "Неожиданный конец файла 'схема.fsi'.");
        EXPECT_EQ(ArchiveCause(e), CArchiveException::endOfFile);
    }
}

// Extracting from a storing archive gives writeOnly; inserting into a loading one gives readOnly.
TEST(CArchive, WrongDirectionThrows) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        int value;
        try {
            ar >> value;
            FAIL() << "no exception";
        } catch (CException* e) {
            EXPECT_EQ(ArchiveCause(e), CArchiveException::writeOnly);
        }
    }
    Loader in(Unhex("00"));
    try {
        in.ar << 1;
        FAIL() << "no exception";
    } catch (CException* e) {
        EXPECT_EQ(ArchiveCause(e), CArchiveException::readOnly);
    }
}

TEST(CArchive, StringLiteralIsWrittenAsTextNotAsBool) {
    // A char pointer must take the text overload, producing a length byte 02 and then the
    // characters, not the single byte 01 of a bool.
    EXPECT_EQ(Hex(Stored([](CArchive& a) { a << "ab"; })), "02 61 62");
}

// Callers take the file's position between records and move the file under an open archive.
TEST(CArchive, GetFileKeepsFileInStepWithArchive) {
    std::string bytes = Stored([](CArchive& a) { a << 1 << 2 << 3 << CString("end"); });
    Loader in(bytes);
    int value;
    in.ar >> value;
    // The archive may have read ahead, yet GetFile hands back the file positioned just past the
    // one int consumed.
    EXPECT_EQ(in.ar.GetFile()->GetPosition(), 4u);
    // Jumps over the second int, so the next read yields 3 rather than 2.
    in.ar.GetFile()->Seek(8, CFile::begin);
    in.ar >> value;
    EXPECT_EQ(value, 3);
    CString text;
    in.ar >> text;
    EXPECT_EQ(text, "end");
    EXPECT_TRUE(in.ar.IsBufferEmpty());

    CMemFile out;
    CArchive store(&out, CArchive::store);
    store << 7 << 8;
    // GetFile on a storing archive flushes first, so the file already holds both ints.
    EXPECT_EQ(store.GetFile()->GetLength(), 8u);
    store.GetFile()->Seek(0, CFile::begin);  // patch the first field after the fact
    // Overwrites the first field after the seek: the result begins 09, and the second field 08 is
    // kept.
    store << 9;
    store.Close();
    EXPECT_EQ(Hex(Contents(out)), "09 00 00 00 08 00 00 00");
}

// A second archive reads the header back, then the writer seeks on: the reader's read-ahead must
// not be given back over the writer's move.
TEST(CArchive, ClosingReaderAfterFileWasMovedLeavesPositionAlone) {
    std::string bytes(100, 'x');
    Loader in(bytes);
    BYTE b;
    // Reading one byte may buffer far more; after the seek to 50, Close must not move the file
    // back by the unread amount.
    in.ar >> b;
    in.file.Seek(50, CFile::begin);
    in.ar.Close();
    EXPECT_EQ(in.file.GetPosition(), 50u);
}

// The same, when the writer moves the file back to exactly where the read-ahead ended.
TEST(CArchive, ClosingReaderAfterSeekToItsOwnEndLeavesPositionAlone) {
    std::string bytes(300, 'h');
    Loader in(bytes);
    char header[256];
    // 256 of the 300 bytes read. The seek target of 300 equals where the read-ahead ended, so
    // position alone cannot show that the file was moved.
    ASSERT_EQ(in.ar.Read(header, sizeof header), 256u);
    in.file.Seek(300, CFile::begin);
    in.ar.Close();
    EXPECT_EQ(in.file.GetPosition(), 300u);
}

TEST(CArchive, ClosingReaderGivesBackReadAhead) {
    std::string bytes = Stored([](CArchive& a) { a << 1 << 2; });
    Loader in(bytes);
    int value;
    in.ar >> value;
    in.ar.Close();
    // Nothing moved the file, so Close gives back the read-ahead and the file sits right after the
    // one int consumed.
    EXPECT_EQ(in.file.GetPosition(), 4u);
}

TEST(CArchive, StreamedRecordsReadAcrossShortReads) {
    // 70000 is at least 65534, so the prefix takes the 32-bit form, and at seven bytes per read
    // the text arrives in about ten thousand pieces.
    CString longText('Щ', 70000);
    std::string bytes = Stored([&](CArchive& a) { a << 42 << longText << CString("хвост"); });
    TrickleFile stream(bytes);
    CArchive ar(&stream, CArchive::load);
    int n;
    CString a, b;
    ar >> n >> a >> b;
    EXPECT_EQ(n, 42);
    EXPECT_EQ(a, longText);
    EXPECT_EQ(b, "хвост");
}

namespace {

// A memory file that counts what the archive asks of it.
class CountingFile : public CMemFile {
public:
    // Counts the calls the archive makes, so the test below can limit how often it goes to the
    // file.
    UINT Read(void* buffer, UINT count) override {
        ++reads;
        return CMemFile::Read(buffer, count);
    }
    ULONGLONG Seek(LONGLONG offset, UINT from) override {
        ++seeks;
        return CMemFile::Seek(offset, from);
    }
    int reads = 0;
    int seeks = 0;
};

}  // namespace

// Readers note each record's position: asking the file gave back the read-ahead every time, a
// seek and a re-read of the whole buffer per record.
TEST(CArchive, PositionBetweenRecordsNeedsNoSeekOrReread) {
    const int records = 2000;
    std::vector<ULONGLONG> starts;
    CountingFile file;
    {
        CArchive ar(&file, CArchive::store);
        for (int i = 0; i < records; ++i) {
            starts.push_back(ar.GetPosition());
            ar << i << CString('x', i % 300);
        }
        ar.Close();
    }
    ULONGLONG expected = 0;  // each record: 4 bytes, a length prefix of 1 or 3, the text
    for (int i = 0; i < records; ++i) {
        ASSERT_EQ(starts[i], expected) << i;
        // A record holds a 4-byte int, a prefix of 1 byte (length below 255) or 3, and the text.
        // For i = 299 that is 4 + 3 + 299 = 306 bytes.
        expected += 4 + (i % 300 < 255 ? 1 : 3) + i % 300;
    }
    file.SeekToBegin();
    file.reads = file.seeks = 0;
    CArchive ar(&file, CArchive::load);
    for (int i = 0; i < records; ++i) {
        ASSERT_EQ(ar.GetPosition(), starts[i]) << i;
        int n;
        CString text;
        ar >> n >> text;
        ASSERT_EQ(n, i);
    }
    EXPECT_EQ(ar.GetPosition(), file.GetLength());
    // No seeks across 2000 position queries shows that GetPosition is worked out from the
    // archive's own count, not by asking the file.
    EXPECT_EQ(file.seeks, 0);
    // Allows one read per 4096 bytes of file plus two.
    EXPECT_LE(file.reads, static_cast<int>(file.GetLength() / 4096) + 2);
}

// The archive's position and the file's agree however the two were moved.
TEST(CArchive, PositionFollowsMovesOfTheFile) {
    QorTest::TempDir dir;
    CString path = dir.Text("positions.bin");
    std::string big(10000, 'b');
    {
        CFile file(path, CFile::modeCreate | CFile::modeReadWrite);
        CArchive ar(&file, CArchive::store);
        EXPECT_EQ(ar.GetPosition(), 0u);
        ar << 1 << 2;
        EXPECT_EQ(ar.GetPosition(), 8u);
        // A block larger than the buffer goes straight to the file, and the position still
        // advances by 10000 to 10008.
        ar.Write(big.data(), static_cast<UINT>(big.size()));  // past the buffer, straight out
        EXPECT_EQ(ar.GetPosition(), 10008u);
        ar << CString("tail");
        // "tail" adds a 1-byte prefix and 4 bytes: 10008 + 5 = 10013.
        EXPECT_EQ(ar.GetPosition(), 10013u);
        ar.GetFile()->Seek(4, CFile::begin);
        EXPECT_EQ(ar.GetPosition(), 4u);
        // Overwrites the second int, so the file now holds 1, 7, the block and "tail"; the reader
        // below starts at offset 4 and finds 7.
        ar << 7;
        EXPECT_EQ(ar.GetPosition(), 8u);
        EXPECT_EQ(ar.GetFile()->GetPosition(), 8u);
        ar.Close();
    }
    CFile file(path, CFile::modeRead);
    file.Seek(4, CFile::begin);  // an archive may start anywhere in its file
    CArchive ar(&file, CArchive::load);
    // The position starts at the file's own offset, not at 0.
    EXPECT_EQ(ar.GetPosition(), 4u);
    int n;
    ar >> n;
    EXPECT_EQ(n, 7);
    EXPECT_EQ(ar.GetPosition(), 8u);
    std::string back(big.size(), '\0');
    ASSERT_EQ(ar.Read(back.data(), static_cast<UINT>(back.size())), back.size());
    EXPECT_EQ(back, big);
    EXPECT_EQ(ar.GetPosition(), 10008u);
    EXPECT_EQ(ar.GetFile()->GetPosition(), 10008u);
    ar.GetFile()->Seek(8, CFile::begin);
    EXPECT_EQ(ar.GetPosition(), 8u);
    BYTE b;
    ar >> b;
    EXPECT_EQ(ar.GetPosition(), 9u);
    // Read-ahead is served before anything else even when the file was moved behind its back.
    file.Seek(0, CFile::begin);
    EXPECT_EQ(ar.GetPosition(), 9u);
    ar >> b;
    EXPECT_EQ(b, 'b');
    EXPECT_EQ(ar.GetPosition(), 10u);
}

TEST(CArchive, PositionOverStreamCountsBytesPassed) {
    std::string bytes = Stored([](CArchive& a) { a << 42 << CString("пять"); });
    TrickleFile stream(bytes);
    CArchive ar(&stream, CArchive::load);
    // The stream's GetPosition throws, so this position can only come from counting the bytes the
    // archive has passed on.
    EXPECT_EQ(ar.GetPosition(), 0u);
    int n;
    ar >> n;
    EXPECT_EQ(ar.GetPosition(), 4u);
    CString text;
    ar >> text;
    EXPECT_EQ(ar.GetPosition(), bytes.size());
}
