// Fontconfig keeps a cache for the life of the process, which LeakSanitizer reports once the
// window tests have drawn text. The suppression file of the build does not reach discovered
// tests, so the test program names the library itself.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QOR_TESTS_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define QOR_TESTS_ASAN 1
#endif

#ifdef QOR_TESTS_ASAN
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\n";
}
#undef QOR_TESTS_ASAN
#endif
