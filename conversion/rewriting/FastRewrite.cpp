// The one scan, built once for each instruction set, and the one that the processor runs.
#include "rewriting/FastRewrite.h"

#include "rewriting/RecordScan.h"
#include "rewriting/ScanMasks.h"
#include "rewriting/ScanRecordWriter.h"

namespace corvane {

namespace {

using TOutcome = TFastRecord::TOutcome;

// Runs one scan over record after record and adds up what each took. Three records of 100, 80 and
// 120 bytes, the second dropped by the date filter, then one cut off by the end of the bytes, give
// Size 300, Written 2 and Stop NeedsMore.
template <typename Masks>
TFastRun ScanRecords(std::string_view bytes, bool inputEnded, TextBuffer& out, std::size_t outLimit,
                     TScanShared& shared) {
    // Stop begins as Kept and is set only where a record ends the loop, so a full output, even one
    // full before the first record, is told by Kept.
    TFastRun run{TOutcome::Kept, 0, 0, 0};
    TRecordScan<Masks> scan(bytes, inputEnded, true, out, shared);
    const TRunComment& comment = shared.Comment;
    // The limit is looked at between records only: the last record is written whole and may carry
    // the output past outLimit.
    while (scan.OutSize() < outLimit) {
        // run.Size is both the sum of the bytes taken and the place of the next record. After the
        // last record it may point at the "<" behind the bytes, which the padding after it makes
        // readable.
        const TFastRecord record = scan.Run(bytes.data() + run.Size, comment);
        if (record.Outcome == TOutcome::Kept) {
            ++run.Written;
        } else if (record.Outcome != TOutcome::Dropped && record.Outcome != TOutcome::InputEnded) {
            // NeedsMore or NotTaken: the sizes are not added, as a record's Size counts only for
            // the other outcomes. run.Size thus stays at the start of this record, where the
            // caller can go on with it.
            run.Stop = record.Outcome;
            break;
        }
        run.Size += record.Size;
        run.LineBreaks += record.LineBreaks;
        // Checked after the sums, so that the blanks and line breaks at the input's end are
        // counted as taken too.
        if (record.Outcome == TOutcome::InputEnded) {
            run.Stop = record.Outcome;
            break;
        }
    }
    return run;
}

template <typename Masks>
TFastRecord ScanRecord(std::string_view bytes, bool inputEnded, TextBuffer& out,
                       TScanShared& shared) {
    // The false, where a run of records passes true, leaves out the CR LF after the record.
    return TRecordScan<Masks>(bytes, inputEnded, false, out, shared)
        .Run(bytes.data(), shared.Comment);
}

// Each scan built whole into one function, so that the SSE2 and AVX2 ones are built for their
// instructions throughout.
[[gnu::flatten]] TFastRecord ScanPlain(std::string_view bytes, bool inputEnded, TextBuffer& out,
                                       TScanShared& shared) {
    return ScanRecord<PlainScanMasks>(bytes, inputEnded, out, shared);
}

[[gnu::flatten]] TFastRun ScanRecordsPlain(std::string_view bytes, bool inputEnded, TextBuffer& out,
                                           std::size_t outLimit, TScanShared& shared) {
    return ScanRecords<PlainScanMasks>(bytes, inputEnded, out, outLimit, shared);
}

#if defined(CORVANE_HAS_X86_SCANS)
[[gnu::target("sse2"), gnu::flatten]] TFastRecord ScanSse2(std::string_view bytes, bool inputEnded,
                                                           TextBuffer& out, TScanShared& shared) {
    return ScanRecord<Sse2ScanMasks>(bytes, inputEnded, out, shared);
}

[[gnu::target("sse2"), gnu::flatten]] TFastRun ScanRecordsSse2(std::string_view bytes,
                                                               bool inputEnded, TextBuffer& out,
                                                               std::size_t outLimit,
                                                               TScanShared& shared) {
    return ScanRecords<Sse2ScanMasks>(bytes, inputEnded, out, outLimit, shared);
}

// With AVX2 the bit instructions that came with it build the scan's own steps in fewer
// instructions: shifts by a count in any register, a word's lowest bit cleared in one.
[[gnu::target("avx2,bmi,bmi2"), gnu::flatten]] TFastRecord ScanAvx2(std::string_view bytes,
                                                                    bool inputEnded,
                                                                    TextBuffer& out,
                                                                    TScanShared& shared) {
    return ScanRecord<Avx2ScanMasks>(bytes, inputEnded, out, shared);
}

[[gnu::target("avx2,bmi,bmi2"), gnu::flatten]] TFastRun ScanRecordsAvx2(std::string_view bytes,
                                                                        bool inputEnded,
                                                                        TextBuffer& out,
                                                                        std::size_t outLimit,
                                                                        TScanShared& shared) {
    return ScanRecords<Avx2ScanMasks>(bytes, inputEnded, out, outLimit, shared);
}
#endif

// The scan that this processor runs.
TScanWidth RecordScanWidth() {
#if defined(CORVANE_HAS_X86_SCANS)
    // The AVX2 scans are built with BMI and BMI2 as well. On a processor with AVX2 but without
    // these they could meet an instruction it does not know, so the SSE2 ones run there.
    if (ScanWidth() == TScanWidth::Avx2 && !HasBitInstructions()) {
        return TScanWidth::Sse2;
    }
#endif
    return ScanWidth();
}

}  // namespace

// The members are set up in the order the class declares them, so comment_ and comments_ exist
// before shared_ takes references to them. The width is found once here, and each call only
// switches on it.
FastRewriter::FastRewriter(const TRewriteOptions& options, std::size_t longestTextInFront)
    : comment_(options),
      width_(RecordScanWidth()),
      shared_{comment_, longestTextInFront, comments_} {}

// The scans work on comments_ through shared_, so one FastRewriter serves one call at a time.
TFastRecord FastRewriter::Rewrite(std::string_view bytes, bool inputEnded, TextBuffer& out) {
#if defined(CORVANE_HAS_X86_SCANS)
    switch (width_) {
        case TScanWidth::Avx2:
            return ScanAvx2(bytes, inputEnded, out, shared_);
        case TScanWidth::Sse2:
            return ScanSse2(bytes, inputEnded, out, shared_);
        // Leaves the switch for the plain scan below, which is also the whole function where the
        // x86 scans are not built.
        case TScanWidth::Plain:
            break;
    }
#endif
    return ScanPlain(bytes, inputEnded, out, shared_);
}

// The width is chosen once for the whole run, not for each record. A target added to Rewrite needs
// its case here too, or the two would scan by different instructions.
TFastRun FastRewriter::RewriteRecords(std::string_view bytes, bool inputEnded, TextBuffer& out,
                                      std::size_t outLimit) {
#if defined(CORVANE_HAS_X86_SCANS)
    switch (width_) {
        case TScanWidth::Avx2:
            return ScanRecordsAvx2(bytes, inputEnded, out, outLimit, shared_);
        case TScanWidth::Sse2:
            return ScanRecordsSse2(bytes, inputEnded, out, outLimit, shared_);
        case TScanWidth::Plain:
            break;
    }
#endif
    return ScanRecordsPlain(bytes, inputEnded, out, outLimit, shared_);
}

}  // namespace corvane
