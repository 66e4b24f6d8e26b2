// What the processor offers beyond the build's own instruction set, asked once.
#pragma once

namespace corvane {

#if defined(__x86_64__) || defined(__i386__)
// The wide scans are built for AVX2 alongside the plain ones and taken only where it runs.
#define CORVANE_HAS_AVX2_SCANS 1

inline bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2") != 0;
    return has;
}
#endif

}  // namespace corvane
