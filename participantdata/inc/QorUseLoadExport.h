#pragma once

// Default visibility for what QorUseLoad exports; everything else stays inside the library.
#define QOR_USELOAD_API __attribute__((visibility("default")))
