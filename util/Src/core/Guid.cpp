/*
 * Guid holds a GUID as 16 raw bytes in text order. It fills them with Boost's string_generator,
 * from a text or from a CGuid's text, and compares them bytewise with memcmp. A null or empty text
 * gives all zero bytes, which is what is_nil tests. Converting back writes two hex digits per
 * byte, with hyphens before bytes 4, 6, 8 and 10, and a CGuid is built from that text, so CGuid's
 * own text check applies to it.
 */
#include "Guid.h"
#include "HexText.h"

#include <algorithm>
#include <boost/uuid/string_generator.hpp>
#include <boost/uuid/uuid.hpp>
#include <cstring>

namespace {

void Parse(const char* text, unsigned char (&data)[16]) {
    if (!text || !*text) {
        std::fill(std::begin(data), std::end(data), 0);
        return;
    }
    // If Boost cannot read the text, string_generator throws, and the exception leaves the
    // constructor or assignment.
    const boost::uuids::uuid id = boost::uuids::string_generator()(text);
    std::copy(id.begin(), id.end(), data);
}

}  // namespace

Guid::Guid(const char* text) {
    Parse(text, data);
}

Guid::Guid(const CGuid& guid) {
    Parse(guid.GetString(), data);
}

Guid& Guid::operator=(const CGuid& guid) {
    Parse(guid.GetString(), data);
    return *this;
}

Guid& Guid::operator=(const char* text) {
    Parse(text, data);
    return *this;
}

bool Guid::operator==(const Guid& other) const {
    return std::memcmp(data, other.data, sizeof data) == 0;
}

bool Guid::operator<(const Guid& other) const {
    return std::memcmp(data, other.data, sizeof data) < 0;
}

bool Guid::is_nil() const {
    return std::all_of(std::begin(data), std::end(data), [](unsigned char b) { return b == 0; });
}

Guid::operator std::string() const {
    std::string text;
    text.reserve(36);
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text += '-';
        text += Platform::HexDigitChar(data[i] >> 4);
        text += Platform::HexDigitChar(data[i]);
    }
    return text;
}

Guid::operator CString() const {
    return CString(static_cast<std::string>(*this));
}

Guid::operator CGuid() const {
    return CGuid(static_cast<CString>(*this));
}
