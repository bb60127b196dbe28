#pragma once

// Default visibility for what Unpacker exports; everything else stays inside the library.
#define QOR_UNPACKER_API __attribute__((visibility("default")))
