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

namespace fs = std::filesystem;

namespace {

struct Entry {
    std::string name;
    std::string data;
    zip_int32_t method = ZIP_CM_DEFLATE;
    const char* password = nullptr;  // traditional PKWARE encryption when set
    unsigned unixMode = 0;           // full st_mode; 0 keeps libzip's default
    time_t modified = 0;
};

// Archives are built here with libzip; nothing comes from outside.
void MakeZip(const fs::path& path, const std::vector<Entry>& entries) {
    int error = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(zip, nullptr);
    for (const Entry& e : entries) {
        zip_source_t* source = zip_source_buffer(zip, e.data.data(), e.data.size(), 0);
        ASSERT_NE(source, nullptr);
        const zip_int64_t index = zip_file_add(zip, e.name.c_str(), source, ZIP_FL_ENC_UTF_8);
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
    ASSERT_EQ(zip_close(zip), 0) << zip_strerror(zip);
}

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Every path under `root`, relative to it.
std::set<std::string> Listing(const fs::path& root) {
    std::set<std::string> names;
    for (const auto& item : fs::recursive_directory_iterator(root))
        names.insert(fs::relative(item.path(), root).string());
    return names;
}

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
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "qor-unzip-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
        m_zip = m_root / "a.zip";
        m_out = m_root / "out";
    }
    void TearDown() override {
        if (!HasFailure())
            fs::remove_all(m_root);
    }
    int Unzip(const char* password, const fs::path& target) {
        const std::string archive = CodePage::Utf8ToCp1251(m_zip.string());
        const std::string folder = CodePage::Utf8ToCp1251(target.string());
        return CDecompression().Unzip(archive.c_str(), folder.c_str(), password);
    }
    int Unzip(const char* password = nullptr) { return Unzip(password, m_out); }

    fs::path m_root, m_zip, m_out;
};

}  // namespace

TEST_F(UnzipTest, StoredDeflatedAndNestedEntriesArriveWhole) {
    const std::string binary = AllBytes(40);
    MakeZip(m_zip, {{"a.txt", "stored text", ZIP_CM_STORE},
                    {"sub/dir/b.bin", binary, ZIP_CM_DEFLATE},
                    {"win\\style.txt", "backslashes", ZIP_CM_DEFLATE},
                    {"empty/", "", ZIP_CM_STORE},
                    {"\xD1\x8D\xD1\x81\xD1\x81\xD0\xB5.txt", "essay", ZIP_CM_DEFLATE}});
    // The folder comes as 1251 text ("Папка") and must be created on disk as UTF-8.
    const fs::path target = m_root / "\xD0\x9F\xD0\xB0\xD0\xBF\xD0\xBA\xD0\xB0";
    ASSERT_EQ(Unzip(nullptr, target), 1);
    EXPECT_EQ(ReadBytes(target / "a.txt"), "stored text");
    EXPECT_EQ(ReadBytes(target / "sub/dir/b.bin"), binary);
    EXPECT_EQ(ReadBytes(target / "win/style.txt"), "backslashes");
    EXPECT_TRUE(fs::is_directory(target / "empty"));
    EXPECT_EQ(ReadBytes(target / "\xD1\x8D\xD1\x81\xD1\x81\xD0\xB5.txt"), "essay");
    EXPECT_EQ(Listing(m_root).count("out"), 0u);
}

TEST_F(UnzipTest, ExistingFileIsReplacedAndKeepsEntryModeAndTime) {
    MakeZip(m_zip, {{"a.txt", "new", ZIP_CM_DEFLATE, nullptr, S_IFREG | 0640, 1000000000}});
    fs::create_directories(m_out);
    WriteBytes(m_out / "a.txt", "old and longer");
    ASSERT_EQ(Unzip(), 1);
    EXPECT_EQ(ReadBytes(m_out / "a.txt"), "new");
    struct stat st {};
    ASSERT_EQ(stat((m_out / "a.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(st.st_mtime, 1000000000);
    EXPECT_EQ(Listing(m_out), std::set<std::string>{"a.txt"});
}

TEST_F(UnzipTest, ArchivesThatCannotBeOpenedCreateNothing) {
    EXPECT_EQ(Unzip(), 0);  // no archive at all
    WriteBytes(m_zip, "PK\x03\x04 this is not an archive");
    EXPECT_EQ(Unzip(), 0);
    EXPECT_FALSE(fs::exists(m_out));
    EXPECT_EQ(CDecompression().Unzip(nullptr, "x", nullptr), 0);
}

TEST_F(UnzipTest, WrongOrMissingPasswordFailsAndKeepsNoFile) {
    const std::string secret = AllBytes(8);
    for (zip_int32_t method : {ZIP_CM_STORE, ZIP_CM_DEFLATE}) {
        MakeZip(m_zip,
                {{"plain.txt", "open", method}, {"secret.bin", secret, method, "Pa\xF1\xF1w0rd"}});
        fs::remove_all(m_out);
        ASSERT_EQ(Unzip("Pa\xF1\xF1w0rd"), 1) << method;
        EXPECT_EQ(ReadBytes(m_out / "secret.bin"), secret);
        EXPECT_EQ(ReadBytes(m_out / "plain.txt"), "open");

        // A failed entry used to leave an empty file behind and the call reported success.
        for (const char* password : {"wrong", "", static_cast<const char*>(nullptr)}) {
            fs::remove_all(m_out);
            EXPECT_EQ(Unzip(password), 0) << (password ? password : "(none)");
            EXPECT_EQ(Listing(m_out), std::set<std::string>{"plain.txt"});
        }
        // An earlier file of that name stays as it was.
        WriteBytes(m_out / "secret.bin", "earlier");
        EXPECT_EQ(Unzip("wrong"), 0);
        EXPECT_EQ(ReadBytes(m_out / "secret.bin"), "earlier");
    }
}

TEST_F(UnzipTest, CorruptEntryFailsAndKeepsNoFile) {
    const std::string data(4000, 'x');
    const struct {
        const char* what;
        void (*damage)(std::string& bytes, size_t dataAt);
    } cases[] = {
        {"changed data byte", [](std::string& bytes, size_t at) { bytes[at + 2000] = 'y'; }},
        {"unknown method",
         [](std::string& bytes, size_t) {
             bytes[8] = 99;  // local header
             bytes[bytes.find("PK\x01\x02") + 10] = 99;
         }},
        {"unknown encryption",
         [](std::string& bytes, size_t) {
             const size_t central = bytes.find("PK\x01\x02");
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
        EXPECT_EQ(Unzip(), 0) << c.what;
        EXPECT_EQ(Unzip("secret"), 0) << c.what;
        EXPECT_TRUE(Listing(m_out).empty()) << c.what;
    }
}

TEST_F(UnzipTest, HostileArchivesWriteNothingOutsideTheTarget) {
    const std::string absolute = (m_root / "abs").string();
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
        {"fifo", {{"pipe", "", ZIP_CM_STORE, nullptr, S_IFIFO | 0644}}},
        {"bomb", {{"zeros.bin", zeros, ZIP_CM_DEFLATE}}},
        {"good entry before a bad one", {{"good.txt", "fine"}, {"../x", "evil"}}},
    };
    for (const auto& c : cases) {
        MakeZip(m_zip, c.entries);
        fs::remove_all(m_out);
        fs::create_directories(m_out);
        EXPECT_EQ(Unzip(), 0) << c.what;
        EXPECT_EQ(Listing(m_root), (std::set<std::string>{"a.zip", "out"})) << c.what;
    }
}

TEST_F(UnzipTest, TooManyEntriesAreRefused) {
    std::vector<Entry> entries;
    for (int i = 0; i <= 10000; ++i)
        entries.push_back({std::to_string(i), "", ZIP_CM_STORE});
    MakeZip(m_zip, entries);
    EXPECT_EQ(Unzip(), 0);
    EXPECT_FALSE(fs::exists(m_out / "0"));
}

TEST_F(UnzipTest, LinkAlreadyInTheTargetIsNotFollowed) {
    fs::create_directories(m_out);
    fs::create_directories(m_root / "elsewhere");
    fs::create_directory_symlink(m_root / "elsewhere", m_out / "dir");
    fs::create_symlink(m_root / "elsewhere" / "file", m_out / "file");
    MakeZip(m_zip, {{"dir/x", "evil"}});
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
    EXPECT_EQ(CDecompression().DecompresJSON(folder.c_str()), L"");

    // Byte-order mark, CR LF pairs, blanks and a Cyrillic value, written out as UTF-8 bytes.
    WriteBytes(m_out / "metadata.json",
               "\xEF\xBB\xBF{\r\n  \"a\" : \" \xD0\xB1 \xD0\xB2 \" ,\r\n\t\"b\":\"x\"\r}\r\n");
    EXPECT_EQ(CDecompression().DecompresJSON(folder.c_str()),
              L"\uFEFF{\n  \"a\" : \" \u0431 \u0432 \" ,\n\t\"b\":\"x\"\r}\n");
}
