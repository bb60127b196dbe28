#pragma once

// Default visibility for what QorViewer exports; everything else stays inside the library.
#define QOR_VIEWER_API __attribute__((visibility("default")))
