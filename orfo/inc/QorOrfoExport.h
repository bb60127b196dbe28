#pragma once

// Default visibility for what QorOrfo exports; everything else stays inside the library.
#define QOR_ORFO_API __attribute__((visibility("default")))
