// Small damaged inputs found by fuzzing: an exam variant's range text among them ends at the top
// of 64 bits and once stood for billions of codes. Each load is refused with the exam variant
// reader's error, and the text is never expanded.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <string>

#include "CExam.h"
#include "CMemFile.h"
#include "CScheme.h"
#include "CSchemeException.h"
#include "RecordBytes.h"
#include "SchemeFileBytes.h"
#include "TempDir.h"

using namespace SCHEME;

namespace {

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

}  // namespace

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
