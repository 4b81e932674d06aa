#pragma once
// A property that must hold for every input: on failure it names the check
// and aborts, which libFuzzer reports as a crash and keeps the input.

#include <cstdio>
#include <cstdlib>

#define KRV_FUZZ_CHECK(cond)                                                         \
    do {                                                                             \
        if (!(cond)) {                                                               \
            std::fprintf(stderr, "%s:%d: property failed: %s\n", __FILE__, __LINE__, \
                         #cond);                                                     \
            std::abort();                                                            \
        }                                                                            \
    } while (0)
