// The records of a source from where its header ends, read in one pass over its blocks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "adif/Mends.h"
#include "platform/Files.h"
#include "reading/RecordAssembler.h"
#include "reading/SourceWindow.h"
#include "rewriting/FastRewrite.h"
#include "rewriting/RewriteOptions.h"

namespace corvane {

// How a run reads its source. Every run reads the same way; tests and fuzz targets change it
// to show that the result does not depend on it.
struct TReadSettings {
    // Bytes read at a time. A record that runs on past the bytes at hand is scanned again once
    // it is held whole: at most a block of it is scanned in vain.
    std::size_t BlockSize = std::size_t{1} << 16;
    // A record is held whole for the one scan up to this size. A longer one is no QSO that a
    // logger wrote: it goes to assembly, which holds it once, and the bytes held for it are let go.
    std::size_t LongestScannedRecord = std::size_t{1} << 26;
    // Text in front of a record's first "<" longer than this is left out (adif/Mends.h).
    std::size_t LongestTextInFront = kLongestTextInFront;
    bool FastScan = true;  // false: every record by assembly and the step-by-step rule
};

// What the pass tells as it reads: how far it got, and the mends of broken records.
class RecordPassReport {
  public:
    virtual ~RecordPassReport() = default;
    // The pass has read Lines lines and Bytes bytes of the source.
    virtual void Read(std::int64_t lines, std::int64_t bytes) = 0;
    // Line: the source's line where the mended record starts.
    virtual void Mended(std::int64_t line, std::string_view mend) = 0;
};

// Each record goes by the one scan where it takes it, else it is assembled from its lines and
// rewritten step by step; the next record goes by the scan again. Both give the same bytes.
class RecordPass {
  public:
    RecordPass(SourceWindow& window, OutputFile& output, const TRewriteOptions& options,
               RecordPassReport& report, const TReadSettings& reading);

    // Reads the records from Start, which lies on the source's line numbered Line; gives the
    // number written.
    std::int64_t Run(std::int64_t start, std::int64_t line);
    // The lines read once the input has ended: the last counts only if it holds a byte.
    std::int64_t LinesRead() const;

  private:
    std::int64_t ScanFast(std::int64_t at);
    bool ReadToRecordEnd(std::int64_t at);
    std::optional<std::int64_t> Assemble(std::int64_t at);
    void Rewrite(const RecordAssembler::TRecord& record);

    SourceWindow& window_;
    OutputFile& output_;
    const TRewriteOptions& options_;
    RecordPassReport& report_;
    const bool fastScan_;
    const std::int64_t longestScanned_;
    const std::int64_t longestTextInFront_;
    FastRewriter fast_;
    RecordAssembler assembler_;
    TMends mends_;
    std::int64_t line_ = 1;  // the source's line where the reading stands
    std::int64_t written_ = 0;
};

}  // namespace corvane
