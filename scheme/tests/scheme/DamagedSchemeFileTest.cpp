// Small damaged inputs found by fuzzing: an exam variant's range text among them ends at the top
// of 64 bits and once stood for billions of codes. Each load is refused with the exam variant
// reader's error, and the text is never expanded. Others hold many range texts, each within its
// cap, that together stand for more codes than a record or a scheme may.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <string>

#include "CExam.h"
#include "ChildRun.h"
#include "CMemFile.h"
#include "CScheme.h"
#include "CSchemeException.h"
#include "RecordBytes.h"
#include "SchemeFileBytes.h"
#include "TempDir.h"

namespace DamagedSchemeFileTest {
namespace {

using namespace SCHEME;

const char kVariantError[] = "Ошибка при чтении варианта экзамена";

std::string Finding(const char* name) {
    return QorTest::ReadBytes(std::string(QOR_TEST_DATA_DIR) + "/scheme/range-oom/" + name);
}

/// The most this process has held in memory so far, in MiB.
long PeakMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

// Expanded, either text takes gigabytes; refused, the load takes next to nothing.
constexpr long kMostGrowthMiB = 256;

/// The error text of reading `bytes` as an exam record; empty when it reads.
CString ExamReadError(const std::string& bytes) {
    CExam exam;
    try {
        RecordBytes::Load(bytes, [&](CArchive& archive) { archive >> exam; });
    } catch (CSchemeException* e) {
        const CString text = e->GetFullMessage();
        e->Delete();
        return text;
    }
    return CString();
}

/// The error text of loading a scheme file whose body, behind a header of the generation the
/// first byte gives, is the rest of `finding`; empty when it loads.
CString SchemeLoadError(const std::string& finding) {
    const std::string bytes = QorTest::WithSchemeHeader(finding[0], finding.substr(1));
    CMemFile file;
    file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    CScheme scheme;
    CString error;
    if (scheme.LoadFile(file, 0, &error))
        return CString();
    return error;
}

TEST(SmallDamagedSchemeFile, BodyIsRefusedWithoutTakingAllMemory) {
    // The fuzz target's first byte chose the layout: 5 puts the rest, the body, behind a
    // generation-5 header with the body's digest.
    const std::string finding = Finding("schemefile.bin");
    ASSERT_EQ(finding.size(), 1670u);
    ASSERT_EQ(finding[0], 5);
    const std::string bytes = QorTest::WithSchemeHeader(5, finding.substr(1));

    const long before = PeakMiB();
    CMemFile file;
    file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    CScheme scheme;
    CString error;
    EXPECT_EQ(scheme.LoadFile(file, 0, &error), 0);
    EXPECT_GE(error.Find(kVariantError), 0) << error.GetString();
    EXPECT_LT(PeakMiB() - before, kMostGrowthMiB);
}

TEST(SmallDamagedSchemeFile, SubjectTreeRecordIsRefusedWithoutTakingAllMemory) {
    const std::string bytes = Finding("subjecttree.bin");
    ASSERT_EQ(bytes.size(), 109u);

    const long before = PeakMiB();
    const CString error = ExamReadError(bytes);
    EXPECT_GE(error.Find(kVariantError), 0) << error.GetString();
    EXPECT_LT(PeakMiB() - before, kMostGrowthMiB);
}

// Each range text stands for 100000 codes, within its own cap, but an exam record held 1000 of
// them and a scheme 100 exams of five: the readers kept up to 100 million codes. A record may now
// stand for half a million codes and a scheme for two million; past that the load is refused.
TEST(SmallDamagedSchemeFile, ManySmallRangesNoLongerExhaustMemory) {
    const char* const exam = "Варианты экзамена содержат более 500000 кодов.";
    const char* const scheme = "Экзамены схемы содержат более 2000000 кодов вариантов.";
    struct Case {
        const char* file;
        bool wholeScheme;  // a scheme file, else one exam record
        const char* error;
    };
    // clang-format off
    const Case cases[] = {
        {"subjecttree-oom.bin",           false, exam},    // 1000 variants
        {"subjecttree-slow.bin",          false, exam},    // 100 variants
        {"schemefile-one-exam-oom.bin",   true,  exam},    // that exam of 1000 in a scheme
        {"schemefile-many-exams-oom.bin", true,  scheme},  // 100 exams of 500000 codes each
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string bytes =
            QorTest::ReadBytes(std::string(QOR_TEST_DATA_DIR) + "/scheme/variant-ranges/" + c.file);
        const QorTest::ChildRun run = QorTest::RunInChild(
            [&] {
                const CString error = c.wholeScheme ? SchemeLoadError(bytes) : ExamReadError(bytes);
                return std::string(error.GetString());
            },
            kMostGrowthMiB);
        ASSERT_TRUE(run.finished);
        EXPECT_NE(run.text.find(c.error), std::string::npos) << run.text;
        EXPECT_LT(run.peakGrowthMiB, kMostGrowthMiB);
    }
}

}  // namespace
}  // namespace DamagedSchemeFileTest
