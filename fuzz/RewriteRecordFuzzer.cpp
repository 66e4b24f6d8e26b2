// One record's bytes with any options. The step-by-step rule leaves a dropped record as it was
// and fails only with the length message. The fast scan, with either byte scan and wherever a
// block ends, takes a record only as record assembly and that rule would write it. No record
// assembled from the bytes keeps a value that a reader going by the lengths would read into its
// end marker.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "FirstRecord.h"
#include "FuzzInput.h"
#include "adif/AdifTag.h"
#include "reading/RecordAssembler.h"
#include "rewriting/RecordRewriting.h"
#include "text/ConversionError.h"
#include "text/ProcessorFeatures.h"

namespace {

using corvane::first_record::TFirstRecord;
using corvane::first_record::TOutcome;

// The rule on Record as one record; a failure must be the length message.
void RewriteStepByStep(std::string record, const corvane::TRewriteOptions& options) {
    const std::string original = record;
    try {
        if (!corvane::RewriteRecord(record, options) && record != original) {
            std::abort();  // a dropped record is left unchanged
        }
    } catch (const corvane::ConversionError& error) {
        const std::string& text = error.Text();
        if (!text.ends_with("' is not a valid integer value") || !text.starts_with("'")) {
            std::abort();
        }
    }
}

// Whether a reader going from field to field by the lengths, as an importer does, reads past
// the record's end marker: its first, in any case. A length that is no number, or beyond an int,
// is no length it can go by; it reads on right after that tag.
bool ReadsPastTheMarker(std::string_view record) {
    std::size_t marker = 0;
    while (marker < record.size() && !corvane::IsEndOfRecordAt(record, marker)) {
        ++marker;
    }
    for (std::size_t open = record.find('<'); open < marker; open = record.find('<', open + 1)) {
        const auto tag = corvane::AdifTagAt(record, open);
        if (!tag) {
            continue;
        }
        const std::size_t valueBegin = open + tag->Size;
        if (tag->ValueSize() > marker - valueBegin) {
            return marker != record.size();
        }
        open = valueBegin + tag->ValueSize() - 1;
    }
    return false;
}

// Assembles every record of Bytes, split into lines at each LF.
void CheckAssembledRecords(std::string_view bytes) {
    corvane::RecordAssembler assembler(
        [](const corvane::RecordAssembler::TRecord& record) {
            if (ReadsPastTheMarker(record.Text)) {
                std::abort();
            }
        },
        [](std::int64_t, std::string_view) {});
    for (std::string_view rest = bytes; !rest.empty();) {
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        for (std::string_view line = rest.substr(0, end);;) {
            const std::size_t next = assembler.AddLine(line, corvane::LineBreak::LineFeed, 1);
            if (next == corvane::RecordAssembler::kRecordGoesOn || next == line.size()) {
                break;
            }
            line.remove_prefix(next);
        }
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    assembler.Finish();
}

// The fast scan of the first record, with the byte scan of Width.
TFirstRecord ScannedWith(corvane::TScanWidth width, std::string_view bytes, bool inputEnded,
                         const corvane::TRewriteOptions& options) {
    corvane::LimitScanWidth(width);
    TFirstRecord scanned = corvane::first_record::Scanned(bytes, inputEnded, options);
    corvane::LimitScanWidth(corvane::TScanWidth::Avx2);
    return scanned;
}

void CheckFastScan(std::string_view bytes, const corvane::TRewriteOptions& options,
                   std::size_t blockEnd) {
    const TFirstRecord whole = ScannedWith(corvane::TScanWidth::Avx2, bytes, true, options);
    for (const corvane::TScanWidth width :
         {corvane::TScanWidth::Sse2, corvane::TScanWidth::Plain}) {
        if (ScannedWith(width, bytes, true, options) != whole) {
            std::abort();
        }
    }
    if (whole.Outcome == TOutcome::NotTaken) {
        return;
    }
    TFirstRecord expected{};
    try {
        expected = corvane::first_record::Assembled(bytes, options);
    } catch (const corvane::ConversionError&) {
        std::abort();  // the scan took a record that the rule fails on
    }
    if (whole != expected) {
        std::abort();
    }
    // A block that ends within the record: more bytes are asked for, or the same record is
    // taken when the bytes at hand show it whole.
    const TFirstRecord cut =
        ScannedWith(corvane::TScanWidth::Avx2, bytes.substr(0, blockEnd), false, options);
    if (cut.Outcome != TOutcome::NeedsMore && cut != whole) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    corvane::fuzz::FuzzInput input(data, size);
    const corvane::TRewriteOptions options = input.TakeOptions();
    const std::size_t blockEnd = input.TakeByte();
    const std::string_view bytes = input.Rest();
    RewriteStepByStep(std::string(bytes), options);
    CheckAssembledRecords(bytes);
    CheckFastScan(bytes, options, std::min(blockEnd, bytes.size()));
    return 0;
}
