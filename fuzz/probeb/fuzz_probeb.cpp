// Input: one byte choosing the check, four bytes each of maximum score and number parameter, then
// the text parameter, key and answer separated by NUL bytes (missing ones are empty).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "ProbeB.h"

namespace {

// The first input byte picks a check by its index modulo the table's 36 entries, so the order sets
// which byte reaches which check: byte 37 gives index 1, CheckAlphabet.
const check_function_t kChecks[] = {
    CheckEmpty,
    CheckAlphabet,
    CheckOrthography,
    CheckNumber,
    CheckFractional,
    CheckNumberInplace,
    CheckNumberLetterPair,
    CheckNumberLetterPairPolytomic,
    CheckNumberLetterPairNoMore,
    CheckNumberLetterPairNoError,
    CheckSymbolPair,
    CheckSymbolPairPolytomic,
    CheckSymbolPairNoMore,
    CheckSymbolPairNoError,
    CheckList,
    CheckListPolytomic,
    CheckListNoMore,
    CheckListNoError,
    CheckSignFractional,
    CheckInplaceSymbol,
    CheckInplaceList,
    CheckSequence,
    CheckCyrCommaOrfo,
    CheckSymbolSequence,
    CheckListSequence,
    CheckInplaceSymbolEx,
    CheckInplaceListEx,
    CheckOrderedSequenceNoExtra,
    CheckUnorderedSequenceNoExtra,
    CheckSymbolsRepeated,
    CheckSequencePairsCombinations,
    CheckInplaceSymbolWithLength,
    CheckInterval,
    CheckMatrix,
    CheckNumberEqualOrLess,
    CheckLibrary,
};

// memcpy reads four bytes at an offset that may be unaligned, in host byte order.
int32_t ReadInt32(const uint8_t* data) {
    uint32_t value;
    std::memcpy(&value, data, sizeof value);
    return static_cast<int32_t>(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Nine bytes cover the selector and the two four-byte integers; shorter inputs are skipped.
    if (size < 9)
        return 0;
    const check_function_t check = kChecks[data[0] % std::size(kChecks)];
    const int32_t maxScore = ReadInt32(data + 1);
    const int32_t numberParam = ReadInt32(data + 5);
    const std::string rest(reinterpret_cast<const char*>(data + 9), size - 9);
    std::string texts[3];
    size_t start = 0;
    for (std::string& text : texts) {
        // Once a piece has ended at the end of the text, start is past it, and substr would throw;
        // the remaining texts stay empty. For "ab" the key and answer are empty.
        if (start > rest.size())
            break;
        const size_t end = std::min(rest.find('\0', start), rest.size());
        text = rest.substr(start, end - start);
        start = end + 1;
    }
    // The score starts at the maximum and is passed for the check to change.
    int32_t score = maxScore;
    const int32_t result =
        check(maxScore, numberParam, texts[0].c_str(), texts[1].c_str(), texts[2].c_str(), &score);
    // Any result other than 0 or 1 stops the run.
    if (result != 0 && result != 1)
        __builtin_trap();
    return 0;
}
