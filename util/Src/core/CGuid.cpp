/*
 * CGuid keeps a GUID as its 36-character text in m_text and converts between that text and the
 * GUID structure. ParseText checks the 8-4-4-4-12 hex layout and packs the bytes. _FromText keeps
 * a text only when ParseText accepts it and stores EmptyText otherwise, while _FromGuid writes the
 * text in uppercase hex. AsGuid parses m_text again on every call, and IsNull compares it with
 * EmptyText. New fills a GUID from Boost's random generator and falls back to GuidEmpty when that
 * throws.
 */
#include "CGuid.h"

#include <boost/uuid/random_generator.hpp>
#include <boost/uuid/uuid.hpp>
#include <cstring>
#include <exception>

#include "HexText.h"

namespace {

using Platform::HexDigitValue;

// True at the four offsets that must hold '-' in the 36-character 8-4-4-4-12 form.
bool IsHyphenPosition(size_t i) {
    return i == 8 || i == 13 || i == 18 || i == 23;
}

}  // namespace

// Returns false and leaves guid untouched on a null text, a length other than 36, a misplaced
// hyphen or a character HexDigitValue rejects with a negative value.
bool CGuid::ParseText(const char* text, GUID& guid) {
    if (!text || std::strlen(text) != 36)
        return false;
    // The 16 bytes in text order.
    unsigned char bytes[16] = {};
    size_t n = 0;
    for (size_t i = 0; i < 36; ++i) {
        if (IsHyphenPosition(i)) {
            if (text[i] != '-')
                return false;
            continue;
        }
        const int hi = HexDigitValue(text[i]);
        // Reads the pair's second digit and leaves i on it, so the loop's ++i moves on to the next
        // pair.
        const int lo = HexDigitValue(text[++i]);
        if (hi < 0 || lo < 0 || IsHyphenPosition(i))
            return false;
        bytes[n++] = static_cast<unsigned char>(hi << 4 | lo);
    }
    // Data1 to Data3 read their bytes big-endian, as the text shows them: "01020304-0506-0708-..."
    // gives Data1 0x01020304, Data2 0x0506 and Data3 0x0708, and Data4 takes the last eight bytes
    // as they stand.
    guid.Data1 = static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
                 static_cast<uint32_t>(bytes[2]) << 8 | bytes[3];
    guid.Data2 = static_cast<uint16_t>(bytes[4] << 8 | bytes[5]);
    guid.Data3 = static_cast<uint16_t>(bytes[6] << 8 | bytes[7]);
    std::memcpy(guid.Data4, bytes + 8, 8);
    return true;
}

CGuid::CGuid(const GUID& guid) {
    _FromGuid(guid);
}

CGuid::CGuid(CString text) {
    _FromText(text);
}

CGuid::CGuid(const CGuid& other) : _non_copyable_t(), m_text(other.m_text) {}

CGuid::~CGuid() = default;

CGuid& CGuid::operator=(const GUID& guid) {
    _FromGuid(guid);
    return *this;
}

CGuid& CGuid::operator=(const CGuid& other) {
    m_text = other.m_text;
    return *this;
}

CGuid& CGuid::operator=(CString text) {
    _FromText(text);
    return *this;
}

void CGuid::_FromText(const CString& text) {
    GUID parsed;
    // The length check also refuses a text with NUL bytes inside.
    const bool valid = text.GetLength() == 36 && ParseText(text.GetString(), parsed);
    // An invalid text never stays in m_text: it becomes EmptyText, so IsNull then reports 1.
    m_text = valid ? text : CString(EmptyText);
}

void CGuid::_FromGuid(const GUID& guid) {
    m_text.Format("%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X", guid.Data1,
                  static_cast<unsigned>(guid.Data2), static_cast<unsigned>(guid.Data3),
                  guid.Data4[0], guid.Data4[1], guid.Data4[2], guid.Data4[3], guid.Data4[4],
                  guid.Data4[5], guid.Data4[6], guid.Data4[7]);
}

GUID CGuid::AsGuid() const {
    GUID guid;
    // NullGuid comes back whenever m_text does not parse.
    return ParseText(m_text.GetString(), guid) ? guid : NullGuid;
}

int CGuid::IsNull() const {
    return m_text == EmptyText ? 1 : 0;
}

CGuid CGuid::GuidEmpty() {
    return CGuid(CString(EmptyText));
}

CGuid CGuid::New() {
    try {
        boost::uuids::random_generator generate;
        const boost::uuids::uuid id = generate();
        GUID guid;
        // Boost keeps the bytes in text order.
        guid.Data1 = static_cast<uint32_t>(id.data[0]) << 24 |
                     static_cast<uint32_t>(id.data[1]) << 16 |
                     static_cast<uint32_t>(id.data[2]) << 8 | id.data[3];
        guid.Data2 = static_cast<uint16_t>(id.data[4] << 8 | id.data[5]);
        guid.Data3 = static_cast<uint16_t>(id.data[6] << 8 | id.data[7]);
        std::memcpy(guid.Data4, id.data + 8, 8);
        return CGuid(guid);
    } catch (const std::exception&) {
        return GuidEmpty();
    }
}
