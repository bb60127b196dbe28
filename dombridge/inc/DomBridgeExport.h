#pragma once

// Default visibility for what DomBridge exports; everything else stays inside the library.
#define DOMBRIDGE_API __attribute__((visibility("default")))
