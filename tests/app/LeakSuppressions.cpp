// Points LeakSanitizer at tests/lsan.supp for this test binary in sanitizer builds (only LSan
// reads the hook; other builds ignore it). The list names GL driver and SDL libraries only.
extern "C" const char* __lsan_default_options() {
    return "suppressions=" SKY_LSAN_SUPPRESSIONS;
}
