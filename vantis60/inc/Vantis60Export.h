#pragma once

// Default visibility for what Vantis60 exports; everything else stays inside the library.
#define VANTIS60_API __attribute__((visibility("default")))
