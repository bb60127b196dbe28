#pragma once

// Text hashes, number lists and conversions between UTF-8 and the code page.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "CString.h"
#include "QorUtilExport.h"

namespace Text {

/// The sorted numbers written as ranges ("1-3,5-7"); `numbers` is not changed.
QOR_UTIL_API CString Range(const std::vector<long>& numbers);
/// The most numbers a range text may stand for; one standing for more is damaged, not expanded.
inline constexpr size_t kMostRangeNumbers = 100000;
/// The numbers of a range text into `numbers`, in the order written; a falling range adds nothing.
/// False, with `numbers` empty, when the text stands for more than kMostRangeNumbers numbers.
[[nodiscard]] QOR_UTIL_API bool Range(const CString& text, std::vector<long>& numbers);

/// The digest of package control sums and stored password digests: 32 upper-case hex digits of
/// MD5 as it has always been computed here. For a text of L bytes with r = L mod 64 it is the MD5
/// of bytes [0, L - r) followed by bytes [0, r), which equals the standard MD5 only when L < 64
/// or r = 0. Use CSimpleCRC::CountArrayCRC with CALG_MD5 for the standard digest.
QOR_UTIL_API CString HashS(const CString& text);

/// HashS of a text handed in piece by piece: Result() is HashS of all pieces added since the
/// start or the last Reset, joined, without the joined text ever being built.
class QOR_UTIL_API HashSStream {
public:
    HashSStream();
    ~HashSStream();
    HashSStream(const HashSStream&) = delete;
    HashSStream& operator=(const HashSStream&) = delete;

    void Reset();
    void Add(std::string_view piece);
    void Add(const CString& piece) { Add(std::string_view(piece.str())); }
    CString Result() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};
/// 32-bit FNV-1a of the bytes, zero-extended.
QOR_UTIL_API int64_t HashN(const CString& text);

/// Converts UTF-8 `text` to the code page `codePage` (0, 3 and 1251 give code page 1251; 65001
/// gives UTF-8) into `result`. 0, with `result` unchanged, for invalid UTF-8 or another code
/// page. Characters the code page lacks become "?".
QOR_UTIL_API int MultiByteToUtf8(CString& text, CString& result, unsigned codePage);
/// The reverse: `text` in the code page `codePage` to UTF-8 in `result`.
QOR_UTIL_API int Utf8ToMultiByte(CString& text, CString& result, unsigned codePage);
/// UTF-8 to code page 1251 ("?" for characters it lacks); throws std::range_error
/// "bad conversion" on invalid UTF-8.
QOR_UTIL_API std::string utf8_to_utf16(const std::string& text);

}  // namespace Text
