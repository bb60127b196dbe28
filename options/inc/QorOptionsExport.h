#pragma once

// Default visibility for what QorOptions exports; everything else stays inside the library.
#define QOR_OPTIONS_API __attribute__((visibility("default")))
