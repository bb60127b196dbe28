#pragma once

// The third-check rules of one subject for one task type, as options by position.
//
// Scheme file block (little-endian int32; texts as archive strings):
//   int32 TaskTypeCode, or -1 alone for a group without options; int32 n; n options in key order,
//   each: int32 key, CheckOptionID, TaskConfigFK, text OptionName, int32 OptionType,
//   OptionBorder, OptionLimit, int32 count + values of Base, int32 count + values of Dependencies.
// The member operators write the same after an int32 loaded flag (0 alone when not loaded).
#include <map>

#include "CArchive.h"
#include "CString.h"
#include "QorDatExport.h"
#include "position_options_s.h"

namespace SCHEME {

struct configuration_t;

class QOR_DAT_API CTaskGroup {
public:
    using Options = std::map<long, position_options_s>;

    CTaskGroup() = default;
    explicit CTaskGroup(long taskTypeCode) : m_taskTypeCode(taskTypeCode) {}
    CTaskGroup(const CTaskGroup&) = default;
    CTaskGroup& operator=(const CTaskGroup&) = default;
    ~CTaskGroup() = default;

    const long& GetTaskTypeCode() const { return m_taskTypeCode; }
    void SetTaskTypeCode(long code) { m_taskTypeCode = code; }
    Options& GetOptions() { return m_options; }
    const Options& GetOptions() const { return m_options; }
    unsigned GetSize() const { return unsigned(m_options.size()); }
    /// 1 while the group holds no options (as far as the last change knew).
    int IsEmpty() const { return m_empty; }
    void SetEmpty(int empty) { m_empty = empty; }
    /// 1 once the rules were read from a scheme file or the database.
    int IsLoaded() const { return m_loaded; }
    void SetLoaded(int loaded) { m_loaded = loaded; }

    /// Stores a copy under `key`: 1; 0, changing nothing, when the key is taken.
    int AddPosition(long& key, position_options_s& options);
    /// The option under `key`, or null.
    const position_options_s* At(long& key) const;
    /// Takes the source's flags; from a source with options also its task type and the options
    /// this group lacks: 1. 0 for an empty source, whose options are not taken.
    int Clone(CTaskGroup* source);
    /// Options are not edited in place: always 0.
    int UpdatePosition(long& key, CString name, OptionType::Codes type, long border, long limit);

    /// The loaded-flag layout (see above). The reader lets archive exceptions through.
    CArchive& operator>>(CArchive& ar);
    CArchive& operator<<(CArchive& ar);

    /// Reads one block into a scratch group.
    static void SkipLoad(CArchive& ar, configuration_t& configuration);

    /// Reads the block. A damaged block raises CSchemeException* with a context line naming the
    /// position it began at; the options read so far stay and the group is not marked loaded.
    friend QOR_DAT_API CArchive& operator>>(CArchive& ar, CTaskGroup& group);
    friend QOR_DAT_API CArchive& operator<<(CArchive& ar, const CTaskGroup& group);

private:
    void InsertPair(long& key, position_options_s& options);
    /// Reads a count and that many options; returns the count.
    long ReadOptions(CArchive& ar);
    void WriteOptions(CArchive& ar) const;

    long m_taskTypeCode = 0;
    Options m_options;
    int m_empty = 1;
    int m_loaded = 0;
    CString m_text;
};

QOR_DAT_API CArchive& operator>>(CArchive& ar, CTaskGroup& group);
QOR_DAT_API CArchive& operator<<(CArchive& ar, const CTaskGroup& group);

}  // namespace SCHEME
