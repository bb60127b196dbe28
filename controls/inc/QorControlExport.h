#pragma once

// Default visibility for what QorControl exports; everything else stays inside the library.
#define QOR_CONTROL_API __attribute__((visibility("default")))
