#pragma once

#include <map>
#include <string>

#include "QorUtilExport.h"

/// Which menu items a host program shows and enables, unpacked from a scrambled line that carries
/// its own CRC-32. Bit 0 of an item's flags is "shown", bit 1 "enabled".
class QOR_UTIL_API MenuEnable {
public:
    MenuEnable();
    MenuEnable(const MenuEnable& other);
    MenuEnable& operator=(const MenuEnable& other);
    ~MenuEnable();

    /// Adds the items of `line` unscrambled with `key`. An empty line is true and changes nothing;
    /// a line that is malformed or fails its checksum is false and changes nothing.
    bool Init(std::string line, std::string key);

    bool Show(long id) const;
    bool Enable(long id) const;
    /// The same for the identifier (high << 16) | low.
    bool Show(long high, long low) const;
    bool Enable(long high, long low) const;

private:
    bool UnpackLine(const std::string& line, const std::string& key,
                    std::map<long, long>& items) const;
    bool HasFlag(long id, long flag) const;

    std::map<long, long> m_items;
};
