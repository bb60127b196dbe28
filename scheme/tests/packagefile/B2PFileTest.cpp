/*
 * Checks the B2P package file format. B2PHeaderBytes lays out the header. WriteB2P streams the
 * header, a control field, the form count and the forms pulled from a callback into a
 * SafeSaveSink. B2PReader opens a file, fills a package_header_t, reports the layout and form
 * count, then returns forms one by one while copying attachments into an AttachmentFolder. Writer
 * tests collect bytes in StringSink, and reader tests put bytes built by hand with B2PBytes in a
 * temporary folder and read them through ReadAll. Further tests cover hostile names, counts past
 * the file's end, digest mismatches, attachments that are oversized or missing, failures at each
 * write of an atomic save, and a golden file in both directions.
 */
#include "B2PFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

#include "AttachmentFolder.h"
#include "B2PBytes.h"
#include "PackageFileName.h"
#include "SheetValueRecords.h"
#include "SafeSave.h"
#include "package_header_t.h"
#include "TempDir.h"

namespace B2PFileTest {
namespace {

using namespace QorDat::Internal;
namespace fs = std::filesystem;

// Collects every write in one string and never fails, so the writer's output can be compared byte
// for byte.
class StringSink : public Platform::SafeSaveSink {
public:
    bool Write(const void* data, size_t size) override {
        bytes.append(static_cast<const char*>(data), size);
        return true;
    }
    std::string bytes;
};

// Passes writes on to another sink until the k-th, which fails, as does every one after it.
class FailingSink : public Platform::SafeSaveSink {
public:
    FailingSink(Platform::SafeSaveSink& next, int k) : m_next(next), m_k(k) {}
    bool Write(const void* data, size_t size) override {
        // The call count is raised before the check, so k = 1 fails the very first write and
        // nothing reaches next.
        if (++m_calls >= m_k)
            return false;
        return m_next.Write(data, size);
    }

private:
    Platform::SafeSaveSink& m_next;
    int m_k;
    int m_calls = 0;
};

// Every header field gets a value so that the layout test and the read-back test can find each one
// in place.
package_header_t SampleHeader() {
    package_header_t header;
    header.RealCRC = "0123456789ABCDEF0123456789ABCDEF";
    header.PackageKind = 3;
    header.PackageSubKind = 1;
    header.SupportedVersions = {CVersion(14, 2, 140, 1)};
    header.Condition = 19;
    header.RegionCode = 77;
    header.PackageName = "77_01_01";
    header.DepartmentCode = "7701";
    header.TestTypeCode = 1;
    header.SubjectCode = 2;
    header.StationCode = 3;
    header.AuditoriumCode = "0101";
    header.ExamDate = "2025.06.05";
    return header;
}

// Runs WriteB2P and returns the bytes it produced. The callback gives the forms in order and
// returns false once they run out. A failed write fails the test with the writer's message, but
// the bytes that reached the sink are still returned.
std::string Write(const package_header_t& header, const std::vector<B2PForm>& forms) {
    StringSink sink;
    size_t next = 0;
    CString error;
    EXPECT_TRUE(WriteB2P(
        sink, "test.b2p", header, long(forms.size()),
        [&](B2PForm& form) {
            if (next == forms.size())
                return false;
            form = forms[next++];
            return true;
        },
        &error))
        << error.GetString();
    return sink.bytes;
}

class B2PFileTest : public ::testing::Test {
protected:
    // Stores the bytes under the temporary folder and returns that file's path for the reader.
    CString Put(const std::string& name, const std::string& bytes) {
        m_temp.Write(name, bytes);
        return m_temp.Text(name.c_str());
    }

    // Reads every form of the file; false with the reason in m_error at the first failure.
    bool ReadAll(const CString& path, std::vector<B2PForm>& forms) {
        // Open fills m_header and is given m_folder, where the attachments of each read form are
        // copied. Forms are then read one at a time up to FormCount.
        if (!m_reader.Open(path, m_folder, m_header, PackageCodeTables(), &m_error))
            return false;
        for (long i = 0; i < m_reader.FormCount(); ++i) {
            B2PForm form;
            if (!m_reader.ReadForm(form, &m_error))
                return false;
            forms.push_back(form);
        }
        return true;
    }

    // Reader, folder, header and error live in the fixture so that a test can inspect them after
    // ReadAll returns.
    QorTest::TempDir m_temp{"qor-b2p"};
    AttachmentFolder m_folder;
    B2PReader m_reader;
    package_header_t m_header;
    CString m_error;
};

// The length prefix is one byte below 255. From 255 to 65533 it is 0xFF and two little-endian
// bytes. From 65534 it is three 0xFF bytes and four little-endian bytes, so 70000 = 0x11170 gives
// 70 11 01 00.
TEST(B2PHeaderBytes, TextLengthPrefixGrowsWithTheText) {
    // clang-format off
    const struct { size_t length; std::string prefix; } cases[] = {
        {0,      std::string("\x00", 1)},
        {254,    std::string("\xFE", 1)},
        {255,    std::string("\xFF\xFF\x00", 3)},
        {65533,  std::string("\xFF\xFD\xFF", 3)},
        {65534,  std::string("\xFF\xFF\xFF\xFE\xFF\x00\x00", 7)},
        {70000,  std::string("\xFF\xFF\xFF\x70\x11\x01\x00", 7)},
    };
    // clang-format on
    // After an empty name come an empty department code, three numbers, "0000" and
    // "0000.00.00": 1 + 12 + 5 + 11 bytes.
    const size_t at = B2PHeaderBytes(package_header_t()).size() - 30;
    // at points at the name's prefix: the 29 bytes named above plus the empty name's own prefix
    // byte make 30.
    for (const auto& c : cases) {
        package_header_t header;
        header.PackageName = CString(std::string(c.length, 'x'));
        const std::string bytes = B2PHeaderBytes(header);
        EXPECT_EQ(bytes.substr(at, c.prefix.size()), c.prefix) << c.length;
        // The name follows its prefix as it is, so everything after it moves by the prefix length.
        EXPECT_EQ(bytes.substr(at + c.prefix.size(), c.length), std::string(c.length, 'x'));
    }
}

TEST(B2PHeaderBytes, HeaderIsLaidOutFieldByField) {
    package_header_t header = SampleHeader();
    header.PackageName = "pack";
    // Any change in field order, width or text prefix breaks this byte-for-byte match.
    EXPECT_EQ(B2PHeaderBytes(header),
              B2PBytes::Text("MQorPck.QorXml.QzPackage") + B2PBytes::Text("14.2.140.01") +
                  B2PBytes::Text("0123456789ABCDEF0123456789ABCDEF") +
                  std::string("\xFD\x02\x01\x00", 4) + B2PBytes::Int(3) + B2PBytes::Int(1) +
                  B2PBytes::Int(2) + B2PBytes::Int(202601) + B2PBytes::Int(1) +
                  B2PBytes::Text("14.2.140.1") + B2PBytes::Int(19) + std::string(1, '\x01') +
                  B2PBytes::Int(0) + B2PBytes::Int(1) + B2PBytes::Tail());
}

TEST(B2PHeaderBytes, ReservedFlagIsOneByteThatIsOneOnlyForOne) {
    for (LONG flag : {0, 1, 2, -1}) {
        package_header_t header;
        header.ReservedFlag = flag;
        package_header_t other = header;
        other.ReservedFlag = 1;
        const std::string bytes = B2PHeaderBytes(header);
        const std::string one = B2PHeaderBytes(other);
        ASSERT_EQ(bytes.size(), one.size());
        // The flag is the only byte that may differ.
        size_t differences = 0;
        for (size_t i = 0; i < bytes.size(); ++i)
            differences += bytes[i] != one[i];
        // Writing 0, 2 and -1 differs from writing 1 in exactly one byte, and 1 matches itself, so
        // the flag is a single byte that is 1 only for 1.
        EXPECT_EQ(differences, flag == 1 ? 0u : 1u) << flag;
    }
}

TEST(B2PWrite, ControlFieldCoversTheHeaderOrItsFirst256Bytes) {
    for (size_t nameLength : {4, 100, 300}) {
        package_header_t header = SampleHeader();
        header.PackageName = CString(std::string(nameLength, 'n'));
        const std::string header_bytes = B2PHeaderBytes(header);
        const std::string file = Write(header, {});
        const size_t h = header_bytes.size();
        ASSERT_EQ(file.substr(0, h), header_bytes);
        // The control field is the CRC-32 of the whole header up to 256 bytes, and of only its
        // first 256 bytes when the header is longer. A 300-byte name pushes the header past that.
        const uint32_t expected = B2PBytes::Crc32(header_bytes.substr(0, std::min<size_t>(h, 256)));
        // The control field sits right after the header, whatever its length; the form count
        // follows it.
        EXPECT_EQ(file.substr(h, 4), B2PBytes::Int(int32_t(expected))) << nameLength;
        // With no forms, all that is left after the control field is a zero form count.
        EXPECT_EQ(file.substr(h + 4), B2PBytes::Int(0)) << nameLength;
        EXPECT_EQ(B2PHeaderControl(header_bytes), expected);
    }
}

TEST_F(B2PFileTest, ZeroFormsReadAsTheHeaderAlone) {
    package_header_t header = SampleHeader();
    // These fields are left at defaults in the sample, so setting them here shows that each one is
    // written and read back.
    header.ProjectType = 5;
    header.LibraryVersion = 202501;
    header.ReservedCode = 44;
    std::vector<B2PForm> forms;
    ASSERT_TRUE(ReadAll(Put("zero.b2p", Write(header, {})), forms)) << m_error.GetString();
    EXPECT_TRUE(forms.empty());
    // What WriteB2P produces is read as the extended layout.
    EXPECT_EQ(m_reader.Layout(), B2PLayout::Extended);
    const package_header_t& read = m_header;
    EXPECT_EQ(read.Version.ToShortString(), "14.2.140.1");
    EXPECT_EQ(read.CRC, header.RealCRC);
    EXPECT_EQ(read.PackageKind, 3);
    EXPECT_EQ(read.PackageSubKind, 1);
    EXPECT_EQ(read.ProjectType, 5);
    EXPECT_EQ(read.LibraryVersion, 202501);
    ASSERT_EQ(read.SupportedVersions.size(), 1u);
    EXPECT_EQ(read.SupportedVersions[0].ToShortString(), "14.2.140.1");
    EXPECT_EQ(read.Condition, 19);
    EXPECT_EQ(read.ReservedCode, 44);
    EXPECT_EQ(read.RegionCode, 77);
    EXPECT_EQ(read.PackageName, "77_01_01");
    EXPECT_EQ(read.DepartmentCode, "7701");
    EXPECT_EQ(read.TestTypeCode, 1);
    EXPECT_EQ(read.SubjectCode, 2);
    EXPECT_EQ(read.StationCode, 3);
    EXPECT_EQ(read.AuditoriumCode, "0101");
    EXPECT_EQ(read.ExamDate, "2025.06.05");
}

TEST_F(B2PFileTest, LayoutsAndControlFieldPresence) {
    using B2PBytes::Int;
    using B2PBytes::Text;
    const std::string prefix = Text("MQorPck.QorXml.QzPackage") + Text("1.0.0.0") + Text("");
    // clang-format off
    const struct { const char* name; std::string bytes; B2PLayout layout; long kind; } cases[] = {
        // A library before 2.0 wrote no control field: the form count follows the header.
        {"v19", B2PBytes::Extended("1.9.0.0") + Int(0), B2PLayout::Extended, 3},
        {"v20", B2PBytes::Extended("2.0.0.0") +
                    Int(int32_t(B2PBytes::Crc32(B2PBytes::Extended("2.0.0.0")))) + Int(0),
         B2PLayout::Extended, 3},
        // The older layout starts with the package kind and has no control field.
        {"old", prefix + Int(4) + B2PBytes::Tail() + Int(0), B2PLayout::Old, 4},
        // A kind outside the table leaves the package's kind.
        {"old unknown kind", prefix + Int(7) + B2PBytes::Tail() + Int(0), B2PLayout::Old, 6},
        {"other", prefix + std::string("\xFD\x03\x01\x00", 4) + B2PBytes::Tail() + Int(0),
         B2PLayout::OtherVersion, 6},
    };
    // clang-format on
    for (const auto& c : cases) {
        B2PReader reader;
        AttachmentFolder folder;
        package_header_t header;
        CString error;
        ASSERT_TRUE(reader.Open(Put(c.name, c.bytes), folder, header, PackageCodeTables(), &error))
            << c.name << ": " << error.GetString();
        // Every layout reaches the same tail, so region, date and a zero form count come back
        // alike.
        EXPECT_EQ(reader.Layout(), c.layout) << c.name;
        EXPECT_EQ(header.PackageKind, c.kind) << c.name;
        EXPECT_EQ(header.RegionCode, 77) << c.name;
        EXPECT_EQ(header.ExamDate, "2025.06.05") << c.name;
        EXPECT_EQ(reader.FormCount(), 0) << c.name;
    }
}

TEST_F(B2PFileTest, DamagedControlFieldIsRefused) {
    std::string bytes = Write(SampleHeader(), {});
    // Flipping one bit in the first 256 header bytes changes their CRC, so the stored control
    // field no longer matches and Open refuses the file.
    bytes[30] ^= 0x01;  // inside the hash text
    std::vector<B2PForm> forms;
    EXPECT_FALSE(ReadAll(Put("damaged.b2p", bytes), forms));
    EXPECT_EQ(m_error, "Контрольная сумма заголовка пакета не совпадает.");
}

TEST_F(B2PFileTest, FormsAndAttachmentsReadBackAsWritten) {
    m_temp.Write("in/scan.jpg", "abc");
    m_temp.Write("in/other/scan.jpg", "second");
    m_temp.Write("in/empty.txt", "");
    B2PForm first;
    first.controlSum = "SUM1";
    first.blockName = "Бланк ответов";
    first.pageNumber = 7;
    // The empty value and the empty attachment file must survive the round trip as they are.
    first.values = {{"Фамилия", "Иванов"}, {"Ответ01", "1010"}, {"Пусто", ""}};
    first.blocks = {
        {"Фамилия01", {{m_temp.Text("in/scan.jpg"), ""}, {m_temp.Text("in/empty.txt"), ""}}}};
    B2PForm second;
    second.pageNumber = 8;
    // The second form reuses the block name and the file's base name from another directory, and
    // adds a block with no files.
    second.blocks = {{"Фамилия01", {{m_temp.Text("in/other/scan.jpg"), ""}}}, {"Пусто", {}}};

    std::vector<B2PForm> forms;
    ASSERT_TRUE(ReadAll(Put("forms.b2p", Write(SampleHeader(), {first, second})), forms))
        << m_error.GetString();
    ASSERT_EQ(forms.size(), 2u);
    EXPECT_EQ(forms[0].controlSum, "SUM1");
    EXPECT_EQ(forms[0].blockName, "Бланк ответов");
    EXPECT_EQ(forms[0].pageNumber, 7);
    EXPECT_EQ(forms[0].values, first.values);
    ASSERT_EQ(forms[0].blocks.size(), 1u);
    ASSERT_EQ(forms[0].blocks[0].files.size(), 2u);
    // The input left the digest empty, so the digest read back is the one the writer computed.
    EXPECT_EQ(forms[0].blocks[0].files[0].digest, "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(QorTest::ReadBytes(forms[0].blocks[0].files[0].path.str()), "abc");
    EXPECT_EQ(QorTest::ReadBytes(forms[0].blocks[0].files[1].path.str()), "");
    // The same name in another form keeps a file of its own.
    ASSERT_EQ(forms[1].blocks.size(), 2u);
    EXPECT_EQ(forms[1].blocks[1].name, "Пусто");
    const CString secondPath = forms[1].blocks[0].files[0].path;
    // Copies with the same base name from different forms get different paths, but each keeps its
    // base name.
    EXPECT_NE(secondPath, forms[0].blocks[0].files[0].path);
    EXPECT_EQ(QorTest::ReadBytes(secondPath.str()), "second");
    EXPECT_EQ(PathBaseName(secondPath), "scan.jpg");

    // Every copy lies in the package's private folder.
    struct stat info {};
    ASSERT_EQ(::stat(m_folder.Path().GetString(), &info), 0);
    // The folder is created with owner-only permissions.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    for (const B2PForm& form : forms)
        for (const B2PBlock& block : form.blocks)
            for (const B2PAttachment& file : block.files)
                EXPECT_EQ(file.path.Find(m_folder.Path() + "/"), 0) << file.path.GetString();
}

TEST_F(B2PFileTest, AttachmentFolderGoesWithItsOwner) {
    std::string folder;
    {
        AttachmentFolder attachments;
        CFile file;
        CString path;
        ASSERT_TRUE(attachments.CreateAttachment("a.txt", file, path, &m_error));
        file.Close();
        folder = attachments.Path().str();
        // The folder exists while its AttachmentFolder lives, and the destructor removes it with
        // its files.
        EXPECT_TRUE(fs::exists(folder));
    }
    EXPECT_FALSE(fs::exists(folder));
}

// A crafted file names its attachment so as to land outside the package's folder.
TEST_F(B2PFileTest, HostileAttachmentNameIsRefused) {
    using B2PBytes::Int;
    using B2PBytes::Text;
    // The names cover parent and current directory, the empty name, both slash kinds and an
    // absolute path.
    const char* names[] = {"../evil.txt",  "..",           ".",         "",
                           "sub/evil.txt", "..\\evil.txt", "/etc/evil", "a\\b"};
    for (const char* name : names) {
        // Two empty texts and a 1 open the form, followed by zero values and one block named
        // "block". The block holds one file with the name under test, an empty digest, size 3 and
        // three bytes.
        const std::string form = Text("") + Text("") + Int(1) + Int(0) + Int(1) + Text("block") +
                                 Int(1) + Text(name) + Text("") + Int(3) + "abc";
        // A 1.9 header has no control field, so the form count follows it directly.
        const std::string bytes = B2PBytes::Extended("1.9.0.0") + Int(1) + form;
        std::vector<B2PForm> forms;
        EXPECT_FALSE(ReadAll(Put("hostile.b2p", bytes), forms)) << name;
        CString expected;
        expected.Format("Недопустимое имя вложенного файла '%s'.", name);
        EXPECT_EQ(m_error, expected) << name;
        // None of these names may leave a file in the temporary folder.
        EXPECT_FALSE(fs::exists(m_temp.File("evil.txt")));
    }
    // A name with an embedded NUL byte is refused too, and only the refusal is checked.
    const std::string withNul = B2PBytes::Extended("1.9.0.0") + Int(1) + Text("") + Text("") +
                                Int(1) + Int(0) + Int(1) + Text("block") + Int(1) +
                                Text(std::string("a\0b", 3)) + Text("") + Int(0);
    std::vector<B2PForm> forms;
    EXPECT_FALSE(ReadAll(Put("nul.b2p", withNul), forms));
}

TEST_F(B2PFileTest, CountsAndSizesBeyondTheFileAreRefused) {
    using B2PBytes::Int;
    using B2PBytes::Text;
    const std::string head = B2PBytes::Extended("1.9.0.0");
    // formStart is the same opening as in the hostile-name test, so each case cuts off or inflates
    // one count, size or text that comes after it.
    const std::string formStart = Text("") + Text("") + Int(1);
    // clang-format off
    const struct { const char* name; std::string bytes; } cases[] = {
        {"huge form count",     head + Int(0x7FFFFFFF)},
        {"negative form count", head + Int(-1)},
        {"huge value count",    head + Int(1) + formStart + Int(0x40000000)},
        {"negative values",     head + Int(1) + formStart + Int(-5)},
        {"huge block count",    head + Int(1) + formStart + Int(0) + Int(0x10000000)},
        {"huge file count",     head + Int(1) + formStart + Int(0) + Int(1) + Text("b") + Int(0x10000000)},
        {"size beyond end",     head + Int(1) + formStart + Int(0) + Int(1) + Text("b") + Int(1) +
                                    Text("f") + Text("") + Int(1000) + "abc"},
        {"negative size",       head + Int(1) + formStart + Int(0) + Int(1) + Text("b") + Int(1) +
                                    Text("f") + Text("") + Int(-1)},
        {"text beyond end",     head + Int(1) + std::string("\xFF\xFF\xFF\xFF\xFF\xFF\x7F", 7)},
        {"cut header",          head.substr(0, 40)},
        {"cut form",            head + Int(1) + formStart + Int(2) + Text("a")},
    };
    // clang-format on
    for (const auto& c : cases) {
        std::vector<B2PForm> forms;
        B2PReader reader;
        AttachmentFolder folder;
        package_header_t header;
        CString error;
        // These cases get empty code tables. Each one must fail in Open or in some ReadForm and
        // leave an error text, whichever stage finds the problem.
        bool read = reader.Open(Put("bad.b2p", c.bytes), folder, header, {}, &error);
        for (long i = 0; read && i < reader.FormCount(); ++i) {
            B2PForm form;
            read = reader.ReadForm(form, &error);
        }
        EXPECT_FALSE(read) << c.name;
        EXPECT_FALSE(error.IsEmpty()) << c.name;
    }
}

TEST_F(B2PFileTest, AttachmentNotMatchingItsDigestIsRefused) {
    using B2PBytes::Int;
    using B2PBytes::Text;
    // The digest text is the one read back for "abc" in the forms test, but the bytes here are
    // "abd", so the copy is refused after it is checked.
    const std::string bytes = B2PBytes::Extended("1.9.0.0") + Int(1) + Text("") + Text("") +
                              Int(1) + Int(0) + Int(1) + Text("block") + Int(1) + Text("f.txt") +
                              Text("a9993e364706816aba3e25717850c26c9cd0d89d") + Int(3) + "abd";
    std::vector<B2PForm> forms;
    EXPECT_FALSE(ReadAll(Put("digest.b2p", bytes), forms));
    EXPECT_EQ(m_error,
              "Содержимое вложенного файла 'f.txt' не совпадает с его контрольной суммой.");
}

TEST_F(B2PFileTest, AttachmentOf2GiBIsRefused) {
    const std::string big = m_temp.File("big.bin");
    { std::ofstream(big, std::ios::binary); }
    // truncate makes a file of exactly 0x80000000 bytes without writing them. The writer must
    // refuse it by size before streaming, which the small sink shows.
    ASSERT_EQ(::truncate(big.c_str(), 0x80000000LL), 0);
    B2PForm form;
    form.blocks = {{"b", {{m_temp.Text("big.bin"), ""}}}};
    StringSink sink;
    CString error;
    bool handed = false;
    EXPECT_FALSE(WriteB2P(
        sink, "t.b2p", SampleHeader(), 1,
        [&](B2PForm& out) {
            out = form;
            // std::exchange returns the flag's old value, so the form is handed out once and the
            // callback returns false afterwards.
            return !std::exchange(handed, true);
        },
        &error));
    EXPECT_NE(error.Find("2 ГБ"), -1) << error.GetString();
    EXPECT_LT(sink.bytes.size(), 1000000u);
}

TEST_F(B2PFileTest, MissingAttachmentFailsTheWrite) {
    B2PForm form;
    form.blocks = {{"b", {{m_temp.Text("gone.jpg"), ""}}}};
    StringSink sink;
    CString error;
    EXPECT_FALSE(WriteB2P(
        sink, "t.b2p", SampleHeader(), 1,
        [&](B2PForm& out) {
            // The callback never runs out, so the missing file has to stop the write, and the
            // error must name it.
            out = form;
            return true;
        },
        &error));
    EXPECT_NE(error.Find("gone.jpg"), -1) << error.GetString();
}

// However far a save got when the disk failed, the file it was to replace stays as it was.
TEST_F(B2PFileTest, SaveFailedAtEveryWriteLeavesTheOldFile) {
    // A 25000-byte attachment spreads the output over enough writes to fail at many points.
    m_temp.Write("in/scan.jpg", std::string(25000, 's'));
    B2PForm form;
    form.values = {{"Фамилия", "Иванов"}};
    form.blocks = {{"b", {{m_temp.Text("in/scan.jpg"), ""}}}};
    const CString target = Put("pack.b2p", "old contents");
    int writes = 0;
    // k rises until the save gets through without reaching a failing write. Each earlier attempt
    // must report an error and leave the old contents in place.
    for (int k = 1;; ++k) {
        CString error;
        const BOOL saved = Platform::SaveFileAtomically(
            target,
            [&](Platform::SafeSaveSink& sink, CString* writerError) {
                FailingSink failing(sink, k);
                return WriteB2P(
                    failing, target, SampleHeader(), 2,
                    [&](B2PForm& out) {
                        out = form;
                        return true;
                    },
                    writerError);
            },
            &error);
        if (saved) {
            writes = k;
            break;
        }
        EXPECT_FALSE(error.IsEmpty());
        ASSERT_EQ(m_temp.Read("pack.b2p"), "old contents") << k;
        // The assertion bounds the loop at 100 attempts.
        ASSERT_LT(k, 100);
    }
    // More than three writes means failures were tried past the first few. The saved file begins
    // with the header's type text.
    EXPECT_GT(writes, 3);
    EXPECT_EQ(m_temp.Read("pack.b2p").substr(0, 25), B2PBytes::Text("MQorPck.QorXml.QzPackage"));
}

// The golden file and its attachment lie under the folder named by QOR_TEST_DATA_DIR.
const std::string kGoldenFolder = std::string(QOR_TEST_DATA_DIR) + "/b2p/twoforms";

std::vector<B2PForm> GoldenForms() {
    B2PForm first;
    first.controlSum = "5D41402ABC4B2A76B9719D911017C592";
    first.blockName = "Бланк ответов";
    first.pageNumber = 1;
    first.values = {{"Фамилия", "Иванов"}, {"Ответ01", "1010"}};
    first.blocks = {{"Фамилия01", {{CString(kGoldenFolder + "\\scan.jpg"), ""}}}};
    B2PForm second;
    second.pageNumber = 2;
    // The second form has a quote and a semicolon in one value, an empty value and no blocks.
    second.values = {{"Фамилия", "Петров;\"П\""}, {"Ответ01", ""}};
    return {first, second};
}

TEST(B2PGolden, TwoFormsWithAnAttachmentAreWrittenByteForByte) {
    // The writer's output for the golden forms must equal the stored file byte for byte.
    EXPECT_EQ(Write(SampleHeader(), GoldenForms()),
              QorTest::ReadBytes(kGoldenFolder + "/package.b2p"));
}

TEST_F(B2PFileTest, GoldenFileReadsBack) {
    std::vector<B2PForm> forms;
    ASSERT_TRUE(ReadAll((kGoldenFolder + "/package.b2p").c_str(), forms)) << m_error.GetString();
    const std::vector<B2PForm> expected = GoldenForms();
    ASSERT_EQ(forms.size(), expected.size());
    for (size_t i = 0; i < forms.size(); ++i) {
        EXPECT_EQ(forms[i].controlSum, expected[i].controlSum);
        EXPECT_EQ(forms[i].blockName, expected[i].blockName);
        EXPECT_EQ(forms[i].pageNumber, expected[i].pageNumber);
        EXPECT_EQ(forms[i].values, expected[i].values);
        // Only block counts are compared, because read paths point into the attachment folder, not
        // at the inputs. The one attachment's bytes are checked instead.
        EXPECT_EQ(forms[i].blocks.size(), expected[i].blocks.size());
    }
    EXPECT_EQ(QorTest::ReadBytes(forms[0].blocks[0].files[0].path.str()), "abc");
}

}  // namespace
}  // namespace B2PFileTest
