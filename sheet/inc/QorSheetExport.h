#pragma once

// Default visibility for what QorSheet exports; everything else stays inside the library.
#define QOR_SHEET_API __attribute__((visibility("default")))
