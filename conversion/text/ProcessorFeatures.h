// What the processor offers beyond the build's own instruction set, asked once.
#pragma once

namespace corvane {

#if defined(__x86_64__) || defined(__i386__)
// The SSE2 and AVX2 scans are built alongside the plain ones and taken only where they run: the
// 32-bit build assumes no SSE2, though every x86 processor since 2003 has it.
#define CORVANE_HAS_X86_SCANS 1
#endif

// How many bytes the scans look at in one step.
enum class TScanWidth { Plain, Sse2, Avx2 };

namespace processor_detail {

inline TScanWidth& WidestAllowed() {
    static TScanWidth widest = TScanWidth::Avx2;
    return widest;
}

inline TScanWidth WidestRun() {
#if defined(CORVANE_HAS_X86_SCANS)
    if (__builtin_cpu_supports("avx2")) {
        return TScanWidth::Avx2;
    }
    return __builtin_cpu_supports("sse2") ? TScanWidth::Sse2 : TScanWidth::Plain;
#else
    return TScanWidth::Plain;
#endif
}

}  // namespace processor_detail

// The widest scans the processor runs, as far as LimitScanWidth allows.
inline TScanWidth ScanWidth() {
    static const TScanWidth widestRun = processor_detail::WidestRun();
    const TScanWidth allowed = processor_detail::WidestAllowed();
    return widestRun < allowed ? widestRun : allowed;
}

#if defined(CORVANE_HAS_X86_SCANS)
// Whether the processor has the bit instructions that came with AVX2 (BMI1 and BMI2).
inline bool HasBitInstructions() {
    static const bool has = __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2");
    return has;
}
#endif

// Whether the scans take 32 places at a time.
inline bool UseWideScans() {
    return ScanWidth() == TScanWidth::Avx2;
}

// Limits the scans to Widest, or lifts the limit again: so the tests check the narrower scans
// on any processor.
inline void LimitScanWidth(TScanWidth widest) {
    processor_detail::WidestAllowed() = widest;
}

}  // namespace corvane
