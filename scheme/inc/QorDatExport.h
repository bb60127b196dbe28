#pragma once

// Default visibility for what QorDat exports; everything else stays inside the library.
#define QOR_DAT_API __attribute__((visibility("default")))
