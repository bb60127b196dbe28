/*
 * Builds character sets from alphabet strings, and turns sorted number lists into range text and
 * back again. WriteRanges and ReadRanges are the two halves used by Text::Range. ReadInt clamps
 * each bound to the int range, so the size of any one range stays small.
 */
#include "TextSupport.h"

#include <climits>
#include <cstdint>
#include <cstdlib>

namespace QorUtil::Internal::TextSupport {

bool BuildCharacterSet(const std::string& alphabet, CharacterSet& set) {
    set.reset();
    const size_t n = alphabet.size();
    // Example "-0-9": the leading '-' is set, then "0-9" sets the ten digits. "a-" fails, because
    // its '-' has nothing after it and is not leading.
    for (size_t i = 0; i < n;) {
        const char c = alphabet[i];
        if (c == '-') {
            if (i != 0)
                return false;
            set['-'] = true;
            ++i;
            continue;
        }
        if (i + 2 < n && alphabet[i + 1] == '-') {
            // Signed codes keep the Latin part and the Cyrillic block 0xC0..0xFF each in order.
            const int from = static_cast<int8_t>(c);
            const int to = static_cast<int8_t>(alphabet[i + 2]);
            set[static_cast<unsigned char>(c)] = true;
            for (int v = from + 1; v <= to; ++v)
                set[static_cast<unsigned char>(static_cast<int8_t>(v))] = true;
            i += 3;
            continue;
        }
        set[static_cast<unsigned char>(c)] = true;
        ++i;
    }
    return true;
}

CString WriteRanges(const std::vector<long long>& numbers, bool asInt32) {
    CString text;
    auto number = [&](long long v) {
        // asInt32 keeps the low 32 bits, so 4294967295 prints as -1.
        if (asInt32)
            text.AppendFormat("%d", static_cast<int32_t>(static_cast<uint32_t>(v)));
        else
            text.AppendFormat("%lld", v);
    };
    auto run = [&](long long first, long long last) {
        if (!text.IsEmpty())
            text += ',';
        number(first);
        if (last != first) {
            text += '-';
            number(last);
        }
    };
    // Empty input gives empty text.
    if (numbers.empty())
        return text;
    // Example {1,2,3,5}: the gaps are 1, 1 and 2, so the run 1-3 closes at 5, and the last run is
    // written after the loop, giving "1-3,5".
    long long start = numbers[0];
    for (size_t i = 1; i < numbers.size(); ++i) {
        // Sorted, so the gap is never negative; unsigned, it cannot overflow for far-apart numbers.
        const unsigned long long gap = static_cast<unsigned long long>(numbers[i]) -
                                       static_cast<unsigned long long>(numbers[i - 1]);
        if (gap > 1) {
            run(start, numbers[i - 1]);
            start = numbers[i];
        }
    }
    run(start, numbers.back());
    return text;
}

namespace {

// atoi without its undefined overflow: leading white space, a sign, then digits; clamped.
long long ReadInt(const std::string& text) {
    // strtoll stops at the first non-digit and gives 0 when there are no digits, so "12abc" reads
    // 12 and "" reads 0. An out-of-range text saturates in strtoll and is then clamped.
    long long v = std::strtoll(text.c_str(), nullptr, 10);
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return v;
}

}  // namespace

bool ReadRanges(const std::string& text, size_t most, const std::function<void(long long)>& add) {
    size_t count = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t comma = text.find(',', pos);
        const std::string piece =
            text.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
        // A trailing comma ends the loop without an empty last piece.
        pos = comma == std::string::npos ? text.size() : comma + 1;
        // The piece splits at its first '-', so "3-7" gives 3 to 7.
        const size_t dash = piece.find('-');
        const long long first = ReadInt(dash == std::string::npos ? piece : piece.substr(0, dash));
        const long long last = dash == std::string::npos ? first : ReadInt(piece.substr(dash + 1));
        // A falling range adds nothing, but the pieces after it are still read.
        if (last < first)
            continue;
        // Both ends lie in 32 bits, so the piece's size cannot overflow; count never passes most.
        const unsigned long long size = static_cast<unsigned long long>(last - first) + 1;
        // The check comes before any number of the piece is added. With most set to 10, "1-5,6-12"
        // adds 1 to 5, then returns false at 6-12, whose 7 numbers exceed the 5 that are left.
        if (size > most - count)
            return false;
        count += static_cast<size_t>(size);
        for (long long v = first; v <= last; ++v)
            add(v);
    }
    return true;
}

}  // namespace QorUtil::Internal::TextSupport
