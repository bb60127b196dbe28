#pragma once

// Default visibility for what QorAppealsManager exports; everything else stays inside the library.
#define QOR_APPEALS_MANAGER_API __attribute__((visibility("default")))
