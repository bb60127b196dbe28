#pragma once

// Default visibility for what QorControlAC exports; everything else stays inside the library.
#define QOR_CONTROLAC_API __attribute__((visibility("default")))
