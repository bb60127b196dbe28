#pragma once

// Default visibility for what QorAC exports; everything else stays inside the library.
#define QOR_AC_API __attribute__((visibility("default")))
