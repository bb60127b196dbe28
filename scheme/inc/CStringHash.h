#pragma once

// Hash of a text key for the model's look-up indexes: 32-bit FNV-1a over the text's bytes.
#include <cstddef>
#include <cstdint>

template <class S>
struct CStringHash {
    size_t operator()(const S& text) const {
        uint32_t hash = 2166136261u;
        const char* bytes = text.GetString();
        for (int i = 0, n = text.GetLength(); i < n; ++i) {
            hash ^= static_cast<unsigned char>(bytes[i]);
            hash *= 16777619u;
        }
        return hash;
    }
};
