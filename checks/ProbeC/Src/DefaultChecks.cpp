/*
 * Two checks: CheckEmpty accepts anything with score 0, and CheckDefault matches when the answer's
 * leading integer, clamped to 32 bits, equals the maximum score.
 */
#include "NumberText.h"
#include "ProbeC.h"

int32_t CheckEmpty(int32_t, int32_t, const char*, const char*, const char*, int32_t* score) {
    *score = 0;
    return 1;
}

int32_t CheckDefault(int32_t maxScore, int32_t, const char*, const char*, const char* answer,
                     int32_t* score) {
    *score = maxScore;
    return Checks::Internal::ReadLong(answer) == maxScore ? 1 : 0;
}
