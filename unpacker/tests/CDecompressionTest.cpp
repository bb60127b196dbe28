/*
 * Exercises CDecompression::Unzip and DecompresJSON against archives built on the fly with libzip,
 * plus one copied from the test data folder. Each test runs in its own temporary folder holding
 * the archive "a.zip" and the target "out". MakeZip writes entries with a chosen method,
 * encryption, Unix mode, time and name encoding, and ReadBytes and WriteBytes let a test damage an
 * archive or plant earlier files. Paths are converted to 1251 before each call, because the class
 * takes 1251 text. A test passes only when the return value and the exact set of paths left on
 * disk both match, so a stray file beside or outside the target fails it.
 */
#include "CDecompression.h"

#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "CodePage.h"
#include "TempDir.h"

namespace CDecompressionTest {
namespace {

namespace fs = std::filesystem;

// One archive member for MakeZip; an entry given only a name and data is deflated and unencrypted,
// with libzip's default attributes and time.
struct Entry {
    std::string name;
    std::string data;
    zip_int32_t method = ZIP_CM_DEFLATE;
    const char* password = nullptr;  // traditional PKWARE encryption when set
    // Shifted into the high 16 bits of the external attributes, where a Unix st_mode sits when the
    // host system is Unix; S_IFLNK, S_IFIFO and the device types are built from it.
    unsigned unixMode = 0;           // full st_mode; 0 keeps libzip's default
    // Zero leaves the time libzip picks.
    time_t modified = 0;
    // ZIP_FL_ENC_GUESS stores a name that is not valid UTF-8 as it is, without the UTF-8 flag.
    zip_flags_t nameEncoding = ZIP_FL_ENC_UTF_8;
};

// Archives are built here with libzip; nothing comes from outside.
void MakeZip(const fs::path& path, const std::vector<Entry>& entries) {
    int error = 0;
    // ZIP_TRUNCATE makes each call replace the archive, so a loop can rebuild m_zip for every
    // case.
    zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    // A failed ASSERT_ in this void helper returns only from MakeZip; the calling test continues
    // and fails on its own checks.
    ASSERT_NE(zip, nullptr);
    for (const Entry& e : entries) {
        // With freep 0 libzip does not take the bytes, and it reads sources only at zip_close, so
        // every Entry's data must live until the end of this function.
        zip_source_t* source = zip_source_buffer(zip, e.data.data(), e.data.size(), 0);
        ASSERT_NE(source, nullptr);
        const zip_int64_t index = zip_file_add(zip, e.name.c_str(), source, e.nameEncoding);
        ASSERT_GE(index, 0) << e.name;
        ASSERT_EQ(zip_set_file_compression(zip, index, e.method, 0), 0);
        if (e.password) {
            ASSERT_EQ(zip_file_set_encryption(zip, index, ZIP_EM_TRAD_PKWARE, e.password), 0);
        }
        if (e.unixMode) {
            ASSERT_EQ(zip_file_set_external_attributes(zip, index, 0, ZIP_OPSYS_UNIX,
                                                       zip_uint32_t(e.unixMode) << 16),
                      0);
        }
        if (e.modified) {
            ASSERT_EQ(zip_file_set_mtime(zip, index, e.modified, 0), 0);
        }
    }
    // The archive is only written here; zip_strerror says why when that fails.
    ASSERT_EQ(zip_close(zip), 0) << zip_strerror(zip);
}

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // Gives an empty string when the file cannot be opened, so a missing file compares unequal to
    // any expected content.
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    // The temporary stream is flushed and closed when the statement ends, so the bytes are on disk
    // before the next line runs.
    std::ofstream(path, std::ios::binary) << bytes;
}

// Every path under `root`, relative to it.
std::set<std::string> Listing(const fs::path& root) {
    std::set<std::string> names;
    // A recursive listing, so anything written inside a subfolder shows as well; a std::set makes
    // the comparison independent of directory order.
    for (const auto& item : fs::recursive_directory_iterator(root))
        names.insert(fs::relative(item.path(), root).string());
    return names;
}

// Clears the UTF-8 flag (bit 11 of the general purpose flags) of every local and central header,
// as tools that store names in their own encoding leave it.
std::string WithoutUtf8Flags(std::string archive) {
    // The flags field sits at offset 6 of a local header and at offset 8 of a central header; bit
    // 11 is 0x0800, which is 0x08 in its high byte at offset 7 or 9.
    for (const auto& [signature, flagsHigh] : {std::pair<std::string, size_t>{"PK\x03\x04", 7},
                                               std::pair<std::string, size_t>{"PK\x01\x02", 9}}) {
        for (size_t at = archive.find(signature); at != std::string::npos;
             at = archive.find(signature, at + 4)) {
            // Bounds check for a signature found too near the end to hold a flags byte.
            if (at + flagsHigh < archive.size())
                archive[at + flagsHigh] = static_cast<char>(archive[at + flagsHigh] & ~0x08);
        }
    }
    return archive;
}

// Every byte value 0 to 255, repeated: 40 gives 10240 bytes, so any text handling of the data
// would show as a mismatch.
std::string AllBytes(size_t repeat) {
    std::string data;
    for (size_t r = 0; r < repeat; ++r)
        for (int b = 0; b < 256; ++b)
            data += static_cast<char>(b);
    return data;
}

// A private sandbox per test: the archive and the target folder "out" live in it, so anything
// written beside the target shows in its listing. Kept for a look when a test fails.
class UnzipTest : public ::testing::Test {
protected:
    // A new CDecompression for each call, so no state is carried from one Unzip to the next.
    int Unzip(const char* password, const fs::path& target) {
        const std::string archive = CodePage::Utf8ToCp1251(m_zip.string());
        const std::string folder = CodePage::Utf8ToCp1251(target.string());
        return CDecompression().Unzip(archive.c_str(), folder.c_str(), password);
    }
    int Unzip(const char* password = nullptr) { return Unzip(password, m_out); }

    // Declared before m_root, which is initialized from it; reordering these members would read an
    // unbuilt TempDir.
    QorTest::TempDir m_temp{"qor-unzip"};
    fs::path m_root = m_temp.Path(), m_zip = m_root / "a.zip", m_out = m_root / "out";
};

// Covers stored and deflated data, nested and backslash paths, an explicit folder entry and a
// UTF-8 name.
TEST_F(UnzipTest, StoredDeflatedAndNestedEntriesArriveWhole) {
    const std::string binary = AllBytes(40);
    MakeZip(m_zip, {{"a.txt", "stored text", ZIP_CM_STORE},
                    {"sub/dir/b.bin", binary, ZIP_CM_DEFLATE},
                    {"win\\style.txt", "backslashes", ZIP_CM_DEFLATE},
                    {"empty/", "", ZIP_CM_STORE},
                    {"\xD1\x8D\xD1\x81\xD1\x81\xD0\xB5.txt", "essay", ZIP_CM_DEFLATE}});
    // The folder comes as 1251 text ("Папка") and must be created on disk as UTF-8.
    const fs::path target = m_root / "\xD0\x9F\xD0\xB0\xD0\xBF\xD0\xBA\xD0\xB0";
    // The target does not exist yet, so Unzip must create it.
    ASSERT_EQ(Unzip(nullptr, target), 1);
    EXPECT_EQ(ReadBytes(target / "a.txt"), "stored text");
    EXPECT_EQ(ReadBytes(target / "sub/dir/b.bin"), binary);
    EXPECT_EQ(ReadBytes(target / "win/style.txt"), "backslashes");
    EXPECT_TRUE(fs::is_directory(target / "empty"));
    EXPECT_EQ(ReadBytes(target / "\xD1\x8D\xD1\x81\xD1\x81\xD0\xB5.txt"), "essay");
    // Only the given folder is used; the usual "out" is never created.
    EXPECT_EQ(Listing(m_root).count("out"), 0u);
}

// 1000000000 is seconds since the epoch.
TEST_F(UnzipTest, ExistingFileIsReplacedAndKeepsEntryModeAndTime) {
    MakeZip(m_zip, {{"a.txt", "new", ZIP_CM_DEFLATE, nullptr, S_IFREG | 0640, 1000000000}});
    fs::create_directories(m_out);
    WriteBytes(m_out / "a.txt", "old and longer");
    ASSERT_EQ(Unzip(), 1);
    // The old content was longer, so an exact "new" shows the file was replaced and not
    // overwritten in place.
    EXPECT_EQ(ReadBytes(m_out / "a.txt"), "new");
    struct stat st {};
    ASSERT_EQ(stat((m_out / "a.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(st.st_mtime, 1000000000);
    // Nothing besides the entry, such as a leftover temporary file, remains.
    EXPECT_EQ(Listing(m_out), std::set<std::string>{"a.txt"});
}

TEST_F(UnzipTest, FailureSaysWhy) {
    // One object for every call, so GetLastError must follow the latest call and be empty again
    // after the final success.
    CDecompression unpacker;
    auto unzip = [&](const char* password) {
        return unpacker.Unzip(CodePage::Utf8ToCp1251(m_zip.string()).c_str(),
                              CodePage::Utf8ToCp1251(m_out.string()).c_str(), password);
    };
    // No archive exists yet in a fresh sandbox.
    EXPECT_EQ(unzip(nullptr), 0);
    // rfind(prefix, 0) == 0 tests that the message starts with the prefix.
    EXPECT_EQ(unpacker.GetLastError().rfind("архив не открывается (", 0), 0u)
        << unpacker.GetLastError();
    MakeZip(m_zip, {{"../x", "evil", ZIP_CM_STORE}});
    EXPECT_EQ(unzip(nullptr), 0);
    EXPECT_EQ(unpacker.GetLastError().rfind("архив содержит недопустимые записи", 0), 0u);
    MakeZip(m_zip, {{"secret.txt", "text", ZIP_CM_STORE, "right"}});
    EXPECT_EQ(unzip("wrong"), 0);
    EXPECT_EQ(unpacker.GetLastError().rfind("запись архива не распаковывается", 0), 0u);
    EXPECT_EQ(unzip("right"), 1);
    EXPECT_EQ(unpacker.GetLastError(), "");
}

// Neither a missing file nor one that only starts with a local header signature may create the
// target.
TEST_F(UnzipTest, ArchivesThatCannotBeOpenedCreateNothing) {
    EXPECT_EQ(Unzip(), 0);  // no archive at all
    WriteBytes(m_zip, "PK\x03\x04 this is not an archive");
    EXPECT_EQ(Unzip(), 0);
    EXPECT_FALSE(fs::exists(m_out));
    // A null archive path must give 0.
    EXPECT_EQ(CDecompression().Unzip(nullptr, "x", nullptr), 0);
}

// The password holds bytes above 0x7F; it is tried with both stored and deflated data.
TEST_F(UnzipTest, WrongOrMissingPasswordFailsAndKeepsNoFile) {
    const std::string secret = AllBytes(8);
    for (zip_int32_t method : {ZIP_CM_STORE, ZIP_CM_DEFLATE}) {
        MakeZip(m_zip,
                {{"plain.txt", "open", method}, {"secret.bin", secret, method, "Pa\xF1\xF1w0rd"}});
        // Each round starts from an empty target.
        fs::remove_all(m_out);
        ASSERT_EQ(Unzip("Pa\xF1\xF1w0rd"), 1) << method;
        EXPECT_EQ(ReadBytes(m_out / "secret.bin"), secret);
        EXPECT_EQ(ReadBytes(m_out / "plain.txt"), "open");

        // A failed entry used to leave an empty file behind and the call reported success.
        for (const char* password : {"wrong", "", static_cast<const char*>(nullptr)}) {
            fs::remove_all(m_out);
            EXPECT_EQ(Unzip(password), 0) << (password ? password : "(none)");
            // plain.txt comes before the secret entry and is written; the secret entry leaves
            // nothing.
            EXPECT_EQ(Listing(m_out), std::set<std::string>{"plain.txt"});
        }
        // An earlier file of that name stays as it was.
        WriteBytes(m_out / "secret.bin", "earlier");
        EXPECT_EQ(Unzip("wrong"), 0);
        EXPECT_EQ(ReadBytes(m_out / "secret.bin"), "earlier");
    }
}

// The data is stored, so its bytes appear unchanged in the file and can be found and damaged.
TEST_F(UnzipTest, CorruptEntryFailsAndKeepsNoFile) {
    const std::string data(4000, 'x');
    const struct {
        const char* what;
        void (*damage)(std::string& bytes, size_t dataAt);
    } cases[] = {
        {"changed data byte", [](std::string& bytes, size_t at) { bytes[at + 2000] = 'y'; }},
        {"unknown method",
         [](std::string& bytes, size_t) {
             // The archive's first bytes are the local header of its only entry; offset 8 holds
             // the method, and offset 10 holds it in the central header.
             bytes[8] = 99;  // local header
             bytes[bytes.find("PK\x01\x02") + 10] = 99;
         }},
        {"unknown encryption",
         [](std::string& bytes, size_t) {
             const size_t central = bytes.find("PK\x01\x02");
             // Offset 6 holds the local flags: bit 0 marks encryption and 0x40 strong encryption;
             // the central header's flags are at offset 8.
             bytes[6] |= 1;  // encrypted, strong encryption
             bytes[6] |= 0x40;
             bytes[central + 8] |= 1;
             bytes[central + 8] |= 0x40;
         }},
    };
    for (const auto& c : cases) {
        MakeZip(m_zip, {{"data.txt", data, ZIP_CM_STORE}});
        std::string bytes = ReadBytes(m_zip);
        const size_t at = bytes.find(data);
        ASSERT_NE(at, std::string::npos);
        c.damage(bytes, at);
        WriteBytes(m_zip, bytes);
        fs::remove_all(m_out);
        fs::create_directories(m_out);
        // Each damaged archive must fail with no password and with one.
        EXPECT_EQ(Unzip(), 0) << c.what;
        EXPECT_EQ(Unzip("secret"), 0) << c.what;
        // The target was created empty, so anything written shows here.
        EXPECT_TRUE(Listing(m_out).empty()) << c.what;
    }
}

// Every case must leave the sandbox holding only a.zip and an empty out.
TEST_F(UnzipTest, HostileArchivesWriteNothingOutsideTheTarget) {
    const std::string absolute = (m_root / "abs").string();
    // 8 MiB of zeros deflates far beyond 200 times and is above the 1 MiB floor set in Limits, so
    // the ratio check must refuse it.
    const std::string zeros(size_t(8) << 20, '\0');
    const struct {
        const char* what;
        std::vector<Entry> entries;
    } cases[] = {
        {"parent", {{"../x", "evil"}}},
        {"parent with backslash", {{"..\\y", "evil"}}},
        {"parent inside", {{"a/../../x", "evil"}}},
        {"trailing parent", {{"a/..", "evil"}}},
        {"dot", {{"./x", "evil"}}},
        {"empty component", {{"a//x", "evil"}}},
        {"absolute", {{absolute, "evil"}}},
        {"absolute with backslash", {{"\\" + absolute.substr(1), "evil"}}},
        {"drive", {{"C:z", "evil"}}},
        {"drive and folder", {{"C:\\x", "evil"}}},
        {"symlink", {{"link", absolute, ZIP_CM_STORE, nullptr, S_IFLNK | 0777}}},
        {"character device", {{"tty", "", ZIP_CM_STORE, nullptr, S_IFCHR | 0644}}},
        {"block device", {{"disk", "", ZIP_CM_STORE, nullptr, S_IFBLK | 0644}}},
        {"socket", {{"sock", "", ZIP_CM_STORE, nullptr, S_IFSOCK | 0644}}},
        {"bomb", {{"zeros.bin", zeros, ZIP_CM_DEFLATE}}},
        {"good entry before a bad one", {{"good.txt", "fine"}, {"../x", "evil"}}},
    };
    for (const auto& c : cases) {
        MakeZip(m_zip, c.entries);
        fs::remove_all(m_out);
        fs::create_directories(m_out);
        EXPECT_EQ(Unzip(), 0) << c.what;
        // The listing is recursive, so this also proves out stayed empty.
        EXPECT_EQ(Listing(m_root), (std::set<std::string>{"a.zip", "out"})) << c.what;
    }
}

TEST_F(UnzipTest, NamesWithoutTheUtf8FlagFromRussianWindowsToolsAreCp866) {
    // "Сочинение Иванова.txt" and "Работы\Ёлкин.txt" as Explorer and 7-Zip store them.
    const std::string essayCp866 =
        "\x91\xAE\xE7\xA8\xAD\xA5\xAD\xA8\xA5 \x88\xA2\xA0\xAD\xAE\xA2\xA0.txt";
    const std::string essay =
        "\xD0\xA1\xD0\xBE\xD1\x87\xD0\xB8\xD0\xBD\xD0\xB5\xD0\xBD\xD0\xB8"
        "\xD0\xB5 \xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD\xD0\xBE\xD0\xB2\xD0\xB0.txt";
    const std::string nestedCp866 = "\x90\xA0\xA1\xAE\xE2\xEB\\\xF0\xAB\xAA\xA8\xAD.txt";
    const std::string folder = "\xD0\xA0\xD0\xB0\xD0\xB1\xD0\xBE\xD1\x82\xD1\x8B";
    const std::string nested = "\xD0\x81\xD0\xBB\xD0\xBA\xD0\xB8\xD0\xBD.txt";
    // Some tools write UTF-8 without setting the flag; valid UTF-8 stays UTF-8.
    const std::string unflaggedUtf8 = "\xD1\x8D\xD1\x81\xD1\x81\xD0\xB5.txt";
    const std::string metadata = "{\"file\": \"" + essay + "\"}";
    // ZIP_FL_ENC_GUESS stores the names as given, without converting them.
    MakeZip(m_zip, {{essayCp866, "essay", ZIP_CM_DEFLATE, nullptr, 0, 0, ZIP_FL_ENC_GUESS},
                    {nestedCp866, "nested", ZIP_CM_STORE, nullptr, 0, 0, ZIP_FL_ENC_GUESS},
                    {unflaggedUtf8, "utf8", ZIP_CM_STORE, nullptr, 0, 0, ZIP_FL_ENC_GUESS},
                    {"metadata.json", metadata, ZIP_CM_STORE, nullptr, 0, 0, ZIP_FL_ENC_GUESS}});
    // Clearing the flags afterwards leaves every entry unflagged, whatever libzip set while adding
    // it.
    WriteBytes(m_zip, WithoutUtf8Flags(ReadBytes(m_zip)));

    ASSERT_EQ(Unzip(), 1);
    // The folder from the backslash path is created even though the archive has no entry for it.
    EXPECT_EQ(Listing(m_out), (std::set<std::string>{essay, folder, folder + "/" + nested,
                                                     unflaggedUtf8, "metadata.json"}));
    EXPECT_EQ(ReadBytes(m_out / essay), "essay");
    EXPECT_EQ(ReadBytes(m_out / folder / nested), "nested");
    EXPECT_EQ(ReadBytes(m_out / unflaggedUtf8), "utf8");
    // The metadata names a file that is there.
    const std::wstring text =
        CDecompression().DecompresJSON(CodePage::Utf8ToCp1251(m_out.string()).c_str());
    // The name inside the metadata text must match the name found on disk.
    EXPECT_NE(text.find(CodePage::Utf8ToWide(essay)), std::wstring::npos);
}

// Entries whose mode marks a pipe must become regular files and keep their permission bits.
TEST_F(UnzipTest, InfoZipEntryReadFromStandardInputIsUnpackedAsAFile) {
    // `echo hello | zip a.zip -` stores "-" with the mode of the pipe it read: prw-------.
    MakeZip(m_zip, {{"-", "hello\n", ZIP_CM_DEFLATE, nullptr, S_IFIFO | 0600},
                    {"dir/piped", "more", ZIP_CM_STORE, nullptr, S_IFIFO | 0640}});
    ASSERT_EQ(Unzip(), 1);
    struct stat st {};
    // lstat, so a link to a regular file would not pass.
    ASSERT_EQ(lstat((m_out / "-").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(ReadBytes(m_out / "-"), "hello\n");
    ASSERT_EQ(lstat((m_out / "dir/piped").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(ReadBytes(m_out / "dir/piped"), "more");
}

TEST_F(UnzipTest, ArchiveMadeByInfoZipUnpacksWhole) {
    // QOR_TEST_DATA_DIR comes from the build.
    fs::copy_file(fs::path(QOR_TEST_DATA_DIR) / "zip/infozip-cp866-pipe/archive.zip", m_zip);
    ASSERT_EQ(Unzip(), 1);
    const std::string essay =
        "\xD0\xA1\xD0\xBE\xD1\x87\xD0\xB8\xD0\xBD\xD0\xB5\xD0\xBD\xD0\xB8"
        "\xD0\xB5 \xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD\xD0\xBE\xD0\xB2\xD0\xB0.txt";
    EXPECT_EQ(Listing(m_out), (std::set<std::string>{essay, "-"}));
    EXPECT_EQ(ReadBytes(m_out / essay), "essay\n");
    EXPECT_EQ(ReadBytes(m_out / "-"), "hello\n");
    // symlink_status, so a link would not count as a regular file.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(m_out / "-")));
}

TEST_F(UnzipTest, TooManyEntriesAreRefused) {
    std::vector<Entry> entries;
    // i runs from 0 to 10000, making 10001 entries, one over maxEntries.
    for (int i = 0; i <= 10000; ++i)
        entries.push_back({std::to_string(i), "", ZIP_CM_STORE});
    MakeZip(m_zip, entries);
    EXPECT_EQ(Unzip(), 0);
    // The count is checked before anything is written.
    EXPECT_FALSE(fs::exists(m_out / "0"));
}

TEST_F(UnzipTest, LinkAlreadyInTheTargetIsNotFollowed) {
    fs::create_directories(m_out);
    fs::create_directories(m_root / "elsewhere");
    // A folder link and a file link already in the target point at a folder outside it.
    fs::create_directory_symlink(m_root / "elsewhere", m_out / "dir");
    fs::create_symlink(m_root / "elsewhere" / "file", m_out / "file");
    MakeZip(m_zip, {{"dir/x", "evil"}});
    // Writing through the folder link is refused, not followed.
    EXPECT_EQ(Unzip(), 0);
    EXPECT_TRUE(fs::is_empty(m_root / "elsewhere"));

    // A link named like a file entry is replaced by the file, never written through.
    MakeZip(m_zip, {{"file", "data"}});
    EXPECT_EQ(Unzip(), 1);
    EXPECT_FALSE(fs::is_symlink(m_out / "file"));
    EXPECT_EQ(ReadBytes(m_out / "file"), "data");
    EXPECT_TRUE(fs::is_empty(m_root / "elsewhere"));
}

TEST_F(UnzipTest, MetadataTextKeepsEveryCharacter) {
    fs::create_directories(m_out);
    const std::string folder = CodePage::Utf8ToCp1251(m_out.string());
    // Empty when metadata.json is missing.
    EXPECT_EQ(CDecompression().DecompresJSON(folder.c_str()), L"");

    // Byte-order mark, CR LF pairs, blanks and a Cyrillic value, written out as UTF-8 bytes.
    WriteBytes(m_out / "metadata.json",
               "\xEF\xBB\xBF{\r\n  \"a\" : \" \xD0\xB1 \xD0\xB2 \" ,\r\n\t\"b\":\"x\"\r}\r\n");
    // The byte-order mark survives as U+FEFF, each CR LF becomes LF, and the lone CR before '}'
    // stays.
    EXPECT_EQ(CDecompression().DecompresJSON(folder.c_str()),
              L"\uFEFF{\n  \"a\" : \" \u0431 \u0432 \" ,\n\t\"b\":\"x\"\r}\n");
}

}  // namespace
}  // namespace CDecompressionTest
