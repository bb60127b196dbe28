#pragma once

// Default visibility for what QorUtil exports; everything else stays inside the library.
#define QOR_UTIL_API __attribute__((visibility("default")))
