#pragma once

// The one calling interface of every answer-check function. Plug-ins export their checks by plain
// C name; the scheme library finds them with dlsym and calls them through this type. Texts are
// zero-terminated code page 1251 bytes, never null; the host sets *score to the maximum score
// before the call.
#include <cstdint>

extern "C" {

/// Returns 1 when `answer` belongs to the category of `key` (one "#"-separated piece of the
/// category value), else 0; writes the points earned to `score`.
typedef int32_t (*check_function_t)(int32_t maxScore, int32_t numberParam, const char* textParam,
                                    const char* key, const char* answer, int32_t* score);
}

/// Marks a check function a plug-in exports.
#define QOR_CHECK_API extern "C" __attribute__((visibility("default")))

/// Declares an exported check function with exactly the calling interface's signature.
#define QOR_DECLARE_CHECK(name)                                                              \
    QOR_CHECK_API int32_t name(int32_t maxScore, int32_t numberParam, const char* textParam, \
                               const char* key, const char* answer, int32_t* score)
