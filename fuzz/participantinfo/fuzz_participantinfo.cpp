// Reads the bytes as a cancellation's stored participant information. Whatever the bytes, the
// reader must end with rows or a refusal, never a crash, an escaping exception or a leak; a
// refusal leaves no rows, and accepted rows name distinct results by valid upper-case
// identifiers. Accepted text with every result changed is written again: it must read back as
// the same results, in the same order, with the new values.
#include <cstdint>
#include <cstdlib>
#include <set>
#include <vector>

#include "CGuid.h"
#include "ParticipantInfoText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const CString text(reinterpret_cast<const char*>(data), int(size));
    std::vector<QorAC::Internal::ParticipantInfoRow> rows;
    if (!QorAC::Internal::ParseParticipantInfo(text, rows)) {
        if (!rows.empty())
            std::abort();
        return 0;
    }
    std::set<CString> ids;
    for (const QorAC::Internal::ParticipantInfoRow& row : rows) {
        GUID parsed;
        if (!CGuid::ParseText(row.humanTestId.GetString(), parsed) ||
            CGuid(parsed).AsText() != row.humanTestId || !ids.insert(row.humanTestId).second)
            std::abort();
    }
    std::vector<QorAC::Internal::ParticipantInfoRow> changed = rows;
    for (QorAC::Internal::ParticipantInfoRow& row : changed)
        row.result = row.result == 1 ? 0 : 1;
    CString written;
    std::vector<QorAC::Internal::ParticipantInfoRow> again;
    if (!QorAC::Internal::WriteParticipantResults(text, changed, written) ||
        !QorAC::Internal::ParseParticipantInfo(written, again) || again.size() != changed.size())
        std::abort();
    for (size_t i = 0; i < again.size(); ++i)
        if (again[i].humanTestId != changed[i].humanTestId || again[i].result != changed[i].result)
            std::abort();
    return 0;
}
