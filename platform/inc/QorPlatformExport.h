#pragma once

// Default visibility for what QorPlatform exports; everything else stays inside the library.
#define QOR_PLATFORM_API __attribute__((visibility("default")))
