#include <bit>

#include "NumberText.h"
#include "ProbeA.h"

using namespace Checks::Internal;

namespace {

// Each character of the key sets one bit: its code as a signed byte, minus 49, modulo 32, so
// '1'..'9' are bits 0..8 and '0' is bit 31. The mask keeps the shift defined for every byte.
uint32_t DigitMask(const char* key) {
    uint32_t mask = 0;
    for (; *key; ++key)
        mask |= 1u << ((static_cast<int8_t>(*key) - 49) & 31);
    return mask;
}

}  // namespace

int32_t CheckEmpty(int32_t, int32_t, const char*, const char*, const char*, int32_t* score) {
    *score = 0;
    return 1;
}

int32_t CheckDichotomic(int32_t maxScore, int32_t, const char*, const char* key, const char* answer,
                        int32_t* score) {
    *score = maxScore;
    return static_cast<uint32_t>(ReadLong(answer)) == DigitMask(key) ? 1 : 0;
}

int32_t CheckPolitomic(int32_t maxScore, int32_t, const char*, const char* key, const char* answer,
                       int32_t* score) {
    *score = maxScore;
    const int differing = std::popcount(static_cast<uint32_t>(ReadLong(answer)) ^ DigitMask(key));
    *score = FlooredScore(maxScore, differing);
    return 1;
}
