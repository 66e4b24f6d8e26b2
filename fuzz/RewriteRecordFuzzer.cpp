// RewriteRecord on any record with any options: the one-pass rewriting must equal the
// step-by-step rule, a dropped record stays as it was, and every failure is the length message.
#include <cstdlib>
#include <string>

#include "ConversionError.h"
#include "FuzzInput.h"
#include "RecordRewriting.h"

namespace {

struct TOutcome {
    std::string Result;  // "kept", "dropped" or the failure's text
    std::string Record;
    bool operator==(const TOutcome&) const = default;
};

TOutcome Rewrite(bool (*rewrite)(std::string&, const corvane::TRewriteOptions&), std::string record,
                 const corvane::TRewriteOptions& options) {
    const std::string original = record;
    try {
        const bool kept = rewrite(record, options);
        if (!kept && record != original) {
            std::abort();  // a dropped record is left unchanged
        }
        return {kept ? "kept" : "dropped", record};
    } catch (const corvane::ConversionError& error) {
        const std::string text = error.Text();
        if (!text.ends_with("' is not a valid integer value") || !text.starts_with("'")) {
            std::abort();
        }
        return {text, ""};
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    corvane::fuzz::FuzzInput input(data, size);
    const corvane::TRewriteOptions options = input.TakeOptions();
    const std::string record(input.Rest());
    if (Rewrite(corvane::RewriteRecord, record, options) !=
        Rewrite(corvane::RewriteRecordStepByStep, record, options)) {
        std::abort();
    }
    return 0;
}
