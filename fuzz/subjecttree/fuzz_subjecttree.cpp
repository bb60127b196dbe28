// Reads the bytes as a test type with its subjects under the generations 5 and 6, as a test type
// kept for one package name, and as an exam with its variants. Whatever the bytes, a reader must
// end with the element read or a scheme exception, never a crash, another escaping exception, an
// oversized allocation or a leak; what reads is written back and must read again to the same
// bytes.
#include <cstdint>
#include <memory>
#include <string>

#include "CExam.h"
#include "CMemFile.h"
#include "CSchemeException.h"
#include "CTestType.h"
#include "CurrentSchemeHeader.h"
#include "FuzzRecord.h"
#include "ModelTables.h"
#include "ReadOnlyStandIns.h"
#include "SchemeStandIns.h"
#include "UtilText.h"
#include "configuration_t.h"

// Only the macros' checks, run when a test type is linked, ask whether a text keeps to an
// alphabet.
int UTIL::IsFromAlphabet(CString, CString) {
    __builtin_trap();
}

namespace {

void SetGeneration(long generation) {
    auto header = std::make_shared<SCHEME::CSchemeHeader>();
    header->SetGeneration(generation);
    SCHEME::CurrentSchemeHeader = header;
}

/// Keeps the test type of code 4 with subject 18 only.
void Precache(const std::string& bytes) {
    CMemFile file;
    file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    file.SeekToBegin();
    CArchive archive(&file, CArchive::load);
    SCHEME::configuration_t configuration;
    configuration.CachingText = "00001841.b2p";
    SCHEME::CTestType testType;
    int skipped = 0;
    try {
        testType.Precache(archive, skipped, configuration, nullptr);
    } catch (SCHEME::CSchemeException* e) {
        e->Delete();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using SCHEME::CSchemeException;
    using namespace QorFuzz;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    for (long generation : {SchemeGeneration::Format2019, SchemeGeneration::Format2023}) {
        SetGeneration(generation);
        ReadAndWriteBack<SCHEME::CTestType, CSchemeException>(bytes);
        Precache(bytes);
    }
    ReadAndWriteBack<SCHEME::CExam, CSchemeException>(bytes);
    return 0;
}
