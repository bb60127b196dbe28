#pragma once

// Default visibility for what QorNet exports; everything else stays inside the library.
#define QOR_NET_API __attribute__((visibility("default")))
