#pragma once

// Builds B2P bytes by hand for the reader tests, independent of the writer under test.
#include <cstdint>
#include <string>

namespace B2PBytes {

inline std::string Int(int32_t value) {
    std::string bytes;
    for (int i = 0; i < 4; ++i)
        bytes += char(uint32_t(value) >> (8 * i) & 0xFF);
    return bytes;
}

/// A text with its length prefix (lengths below 0xFFFE only).
inline std::string Text(const std::string& text) {
    std::string bytes;
    if (text.size() < 255) {
        bytes += char(text.size());
    } else {
        bytes += char(0xFF);
        bytes += char(text.size() & 0xFF);
        bytes += char(text.size() >> 8 & 0xFF);
    }
    return bytes + text;
}

/// CRC-32 as zip computes it, bit by bit.
inline uint32_t Crc32(const std::string& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

/// Header items 18 to 25.
inline std::string Tail(int region = 77, const std::string& name = "pack") {
    return Int(region) + Text(name) + Text("7701") + Int(1) + Int(2) + Int(3) + Text("0101") +
           Text("2025.06.05");
}

/// A whole extended header from a library of `version`, with kind 3 and condition 19.
inline std::string Extended(const std::string& version = "14.2.140.01",
                            const std::string& name = "pack") {
    return Text("MQorPck.QorXml.QzPackage") + Text(version) + Text("HASH") +
           std::string("\xFD\x02\x01\x00", 4) + Int(3) + Int(1) + Int(2) + Int(202601) + Int(1) +
           Text("14.2.140.1") + Int(19) + std::string(1, '\x01') + Int(0) + Int(1) + Tail(77, name);
}

}  // namespace B2PBytes
