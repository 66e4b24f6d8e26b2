// What the processor offers beyond the build's own instruction set, asked once.
#pragma once

namespace corvane {

#if defined(__x86_64__) || defined(__i386__)
// The wide scans are built for AVX2 alongside the plain ones and taken only where it runs.
#define CORVANE_HAS_AVX2_SCANS 1
#endif

namespace processor_detail {

inline bool& WideScansAllowed() {
    static bool allowed = true;
    return allowed;
}

}  // namespace processor_detail

// Whether the scans take 32 places at a time: where the processor runs AVX2, unless turned off.
inline bool UseWideScans() {
#if defined(CORVANE_HAS_AVX2_SCANS)
    static const bool hasAvx2 = __builtin_cpu_supports("avx2") != 0;
    return hasAvx2 && processor_detail::WideScansAllowed();
#else
    return false;
#endif
}

// Turns the wide scans off, or on again where the processor has them: so the tests check the
// plain scans on any processor.
inline void AllowWideScans(bool allowed) {
    processor_detail::WideScansAllowed() = allowed;
}

}  // namespace corvane
