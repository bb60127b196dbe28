/*
 * Provides text utilities on CString: number lists written as ranges, MD5 and 32-bit hashes
 * written as text, and conversions between UTF-8 and code page 1251 chosen by a code-page number.
 * Range work goes through TextSupport, digests through the LegacyMd5 functions and
 * Platform::HexText, and conversions through CodePage.
 */
#include "Text.h"

#include <algorithm>
#include <stdexcept>

#include "CodePage.h"
#include "Md5.h"
#include "TextSupport.h"
#include "HexText.h"

namespace Text {

namespace {

constexpr unsigned kAnsiCodePage = 0;
constexpr unsigned kThreadAnsiCodePage = 3;
constexpr unsigned kUtf8CodePage = 65001;

// kAnsiCodePage and kThreadAnsiCodePage count as 1251 too. The converters refuse any other page
// except UTF-8.
bool IsCp1251(unsigned codePage) {
    return codePage == kAnsiCodePage || codePage == kThreadAnsiCodePage || codePage == 1251;
}

}  // namespace

// Sorts a copy, so input order does not matter and repeated numbers join one run: {3,1,2,2,7}
// gives "1-3,7".
CString Range(const std::vector<long>& numbers) {
    std::vector<long long> sorted(numbers.begin(), numbers.end());
    std::sort(sorted.begin(), sorted.end());
    return QorUtil::Internal::TextSupport::WriteRanges(sorted, false);
}

// On refusal, such as a text standing for more than kMostRangeNumbers numbers, the numbers already
// added are cleared, so the caller gets either the full list or an empty one.
bool Range(const CString& text, std::vector<long>& numbers) {
    numbers.clear();
    if (QorUtil::Internal::TextSupport::ReadRanges(text.str(), kMostRangeNumbers, [&](long long v) {
            numbers.push_back(static_cast<long>(v));
        }))
        return true;
    numbers.clear();
    return false;
}

CString HashS(const CString& text) {
    unsigned char digest[16];
    QorUtil::Internal::Digest::LegacyMd5(reinterpret_cast<const unsigned char*>(text.str().data()),
                                         text.str().size(), digest);
    return CString(Platform::HexText(digest, sizeof digest));
}

struct HashSStream::State {
    QorUtil::Internal::Digest::LegacyMd5Stream md5;
};

HashSStream::HashSStream() : m_state(std::make_unique<State>()) {}
HashSStream::~HashSStream() = default;

void HashSStream::Reset() {
    m_state->md5.Reset();
}

void HashSStream::Add(std::string_view piece) {
    m_state->md5.Add(reinterpret_cast<const unsigned char*>(piece.data()), piece.size());
}

CString HashSStream::Result() const {
    unsigned char digest[16];
    m_state->md5.Finish(digest);
    return CString(Platform::HexText(digest, sizeof digest));
}

// Computes 32-bit FNV-1a over the raw bytes and returns it widened, so the result always lies in
// 0..4294967295.
int64_t HashN(const CString& text) {
    uint32_t hash = 2166136261u;
    for (char c : text.str()) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return static_cast<int64_t>(hash);
}

// The input must be valid UTF-8. For code page 65001 it is copied, and for the 1251 pages it is
// converted to 1251 with '?' for characters 1251 lacks. Any other page returns 0.
int MultiByteToUtf8(CString& text, CString& result, unsigned codePage) {
    const std::string& utf8 = text.str();
    if (!CodePage::IsValidUtf8(utf8))
        return 0;
    if (codePage == kUtf8CodePage) {
        result = utf8;
        return 1;
    }
    if (!IsCp1251(codePage))
        return 0;
    result = CodePage::Utf8ToCp1251(utf8, '?');
    return 1;
}

// For 65001 the input must be valid UTF-8 and is copied. For the 1251 pages the input is read as
// 1251 and converted to UTF-8 without a validity check.
int Utf8ToMultiByte(CString& text, CString& result, unsigned codePage) {
    if (codePage == kUtf8CodePage) {
        if (!CodePage::IsValidUtf8(text.str()))
            return 0;
        result = text;
        return 1;
    }
    if (!IsCp1251(codePage))
        return 0;
    result = CodePage::Cp1251ToUtf8(text.str());
    return 1;
}

// Throws std::range_error on invalid UTF-8, and otherwise returns the text converted to 1251 with
// '?' for characters it lacks.
std::string utf8_to_utf16(const std::string& text) {
    if (!CodePage::IsValidUtf8(text))
        throw std::range_error("bad conversion");
    return CodePage::Utf8ToCp1251(text, '?');
}

}  // namespace Text
