#pragma once

// A zip container held in memory, entry by entry in the stored order. Reading refuses what a
// hostile file could use against us: too many entries, entries too large in total or alone,
// encrypted or duplicated entries, and data that inflates past its declared size.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "QorSheetExport.h"

namespace QorSheet::Internal {

struct ZipLimits {
    size_t maxEntries = 4096;
    // Ample for any template or copy of ours; a sheet part this size already parses into
    // hundreds of megabytes of nodes.
    size_t maxEntrySize = 16u << 20;
    size_t maxTotalSize = 64u << 20;
};

using ZipEntries = std::vector<std::pair<std::string, std::string>>;

/// The entries of the zip in `bytes`; throws SheetFailure on a damaged or refused container.
QOR_SHEET_API ZipEntries ReadZip(std::string_view bytes, const ZipLimits& limits = ZipLimits());

/// A zip whose directory is read and checked at once and whose entries are inflated only when
/// asked for: a workbook never needs the sheets it does not touch. `bytes` must outlive it.
class QOR_SHEET_API ZipReader {
public:
    /// Throws SheetFailure on a damaged or refused container.
    explicit ZipReader(std::string_view bytes, const ZipLimits& limits = ZipLimits());
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    const std::vector<std::string>& Names() const { return m_names; }
    /// The bytes of entry `index`; throws SheetFailure when they are damaged or not as declared.
    std::string Read(size_t index) const;
    /// Whether `text` comes in entry `index` before `end` does, inflating no further than that.
    bool FindsBefore(size_t index, std::string_view text, std::string_view end) const;

private:
    struct Archive;
    std::unique_ptr<Archive> m_archive;
    std::vector<std::string> m_names;
    std::vector<uint64_t> m_sizes;
};
/// One entry to write: new bytes, or entry `copyOf` of the source archive taken as it is stored
/// there (an unchanged part is neither inflated nor deflated again).
struct ZipPart {
    std::string_view name;
    std::string_view data;
    int64_t copyOf = -1;
};

/// A deflated zip of `entries` in their order.
QOR_SHEET_API std::string WriteZip(const ZipEntries& entries);
/// A zip of `parts` in their order; `source` holds the archive the copied entries come from and
/// must be one ReadZip accepted.
QOR_SHEET_API std::string WriteZip(const std::vector<ZipPart>& parts, std::string_view source);

}  // namespace QorSheet::Internal
