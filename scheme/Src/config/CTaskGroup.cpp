/*
 * Holds a task group's position options keyed by number and reads and writes them in two archive
 * layouts. The member operators write a loaded flag, then the type code and the options; the free
 * operators use -1 in place of the type code for an empty group. Both layouts share ReadOptions
 * and WriteOptions: a count, then records of key, six fields and two counted lists. Every count is
 * checked against the bytes left in the archive before anything is allocated for it.
 */
#include "CTaskGroup.h"

#include "CSchemeException.h"
#include "UtilSystem.h"
#include "config/BlockCount.h"

namespace SCHEME {

namespace {

// Least bytes of an option record: six numbers, an empty name and two empty lists.
constexpr ULONGLONG MinOptionBytes = 6 * 4 + 1 + 2 * 4;

// The count is checked at four bytes per value before resize, so a corrupt count throws instead of
// allocating.
void ReadList(CArchive& ar, std::vector<long>& list) {
    long count = 0;
    ar >> count;
    QorDat::Internal::CheckBlockCount(ar, count, 4);
    list.resize(size_t(count));
    for (long& value : list)
        ar >> value;
}

void WriteList(CArchive& ar, const std::vector<long>& list) {
    ar << long(list.size());
    for (long value : list)
        ar << value;
}

}  // namespace

int CTaskGroup::AddPosition(long& key, position_options_s& options) {
    // A duplicate key is rejected with 0 and the map is left unchanged.
    if (m_options.count(key))
        return 0;
    InsertPair(key, options);
    return 1;
}

void CTaskGroup::InsertPair(long& key, position_options_s& options) {
    // try_emplace keeps an existing value for the key; m_empty is recomputed and is 0 after any
    // insert.
    m_options.try_emplace(key, options);
    m_empty = m_options.empty() ? 1 : 0;
}

const position_options_s* CTaskGroup::At(long& key) const {
    auto found = m_options.find(key);
    return found == m_options.end() ? nullptr : &found->second;
}

// Flags are copied first, so an empty source still passes its flags while returning 0; options
// merge into the existing map and keys already present keep their values.
int CTaskGroup::Clone(CTaskGroup* source) {
    if (!source)
        return 0;
    m_loaded = source->m_loaded;
    m_empty = source->m_empty;
    if (m_empty)
        return 0;
    m_taskTypeCode = source->m_taskTypeCode;
    for (auto& [key, options] : source->m_options) {
        long k = key;
        InsertPair(k, options);
    }
    return 1;
}

// Always returns 0 and changes nothing.
int CTaskGroup::UpdatePosition(long&, CString, OptionType::Codes, long, long) {
    return 0;
}

long CTaskGroup::ReadOptions(CArchive& ar) {
    long count = 0;
    ar >> count;
    // Each record needs at least 33 bytes, so a count of 10 requires 330 bytes left in the
    // archive.
    QorDat::Internal::CheckBlockCount(ar, count, MinOptionBytes);
    for (long i = 0; i < count; ++i) {
        long key = 0;
        ar >> key;
        position_options_s options;
        long type = 0;
        ar >> options.CheckOptionID >> options.TaskConfigFK >> options.OptionName >> type >>
            options.OptionBorder >> options.OptionLimit;
        options.OptionType = OptionType::Codes(type);
        ReadList(ar, options.Base);
        ReadList(ar, options.Dependencies);
        InsertPair(key, options);
    }
    return count;
}

void CTaskGroup::WriteOptions(CArchive& ar) const {
    ar << long(m_options.size());
    for (const auto& [key, options] : m_options) {
        ar << key << options.CheckOptionID << options.TaskConfigFK << options.OptionName
           << long(options.OptionType) << options.OptionBorder << options.OptionLimit;
        WriteList(ar, options.Base);
        WriteList(ar, options.Dependencies);
    }
}

// Needs a loading archive; when the loaded flag is 0, nothing further is read.
CArchive& CTaskGroup::operator>>(CArchive& ar) {
    if (!ar.IsLoading())
        AfxThrowArchiveException(CArchiveException::writeOnly, ar.m_strFileName);
    ar >> m_loaded;
    if (!m_loaded)
        return ar;
    ar >> m_taskTypeCode;
    ReadOptions(ar);
    return ar;
}

CArchive& CTaskGroup::operator<<(CArchive& ar) {
    ar << long(m_loaded);
    if (!m_loaded)
        return ar;
    ar << m_taskTypeCode;
    WriteOptions(ar);
    return ar;
}

// Reads a member-layout group into a throwaway object only to advance the archive past it.
void CTaskGroup::SkipLoad(CArchive& ar, configuration_t&) {
    CTaskGroup scratch;
    ar >> scratch;
}

CArchive& operator>>(CArchive& ar, CTaskGroup& group) {
    // The start position feeds the error context, with its low 32 bits shown as eight hex digits.
    const ULONGLONG position = QorDat::Internal::ArchivePosition(ar);
    auto context = [&]() {
        CString line;
        line.Format("[%08X]: Ошибка при чтении правил третьей проверки (вид заданий: %ld):",
                    unsigned(position & 0xFFFFFFFFu), group.m_taskTypeCode);
        return line;
    };
    MEMORYSTATUSEX before{};
    UTIL::DumpMemoryStatus(&before, nullptr, "");
    try {
        long code = 0;
        ar >> code;
        if (code == -1) {
            group.m_empty = 1;
        } else {
            group.m_taskTypeCode = code;
            // A count of 0 also marks the group empty, so it is written back as -1 without its
            // type code.
            group.m_empty = group.ReadOptions(ar) == 0 ? 1 : 0;
        }
    } catch (CSchemeException* e) {
        // Scheme exceptions get the context line appended; other archive exceptions are wrapped
        // with both position halves and the original is deleted.
        e->AddMessage(context());
        throw;
    } catch (CException* e) {
        auto* wrapped = new CSchemeException(e, DWORD(position & 0xFFFFFFFFu),
                                             DWORD(position >> 32), context());
        e->Delete();
        throw wrapped;
    }
    UTIL::DumpMemoryStatus(nullptr, &before, "TaskGroup >> loaded...");
    // m_loaded is set only after a read that did not throw.
    group.m_loaded = 1;
    return ar;
}

CArchive& operator<<(CArchive& ar, const CTaskGroup& group) {
    if (group.m_empty) {
        ar << long(-1);
        return ar;
    }
    ar << group.m_taskTypeCode;
    group.WriteOptions(ar);
    return ar;
}

}  // namespace SCHEME
