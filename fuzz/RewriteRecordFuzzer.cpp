// RewriteRecord on any record with any options: the one-pass rewriting must equal the
// step-by-step rule, a dropped record stays as it was, and every failure is the length message.
// The same bytes cut into lines at each LF: every record assembled from them must have the
// layout a parse of it finds, when it is well formed, no value that a reader going by the
// lengths would read into its end marker, and be appended to a buffer as the rule says.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>

#include "AdifTag.h"
#include "ConversionError.h"
#include "FuzzInput.h"
#include "RecordAssembler.h"
#include "RecordRewriting.h"
#include "WellFormedRecord.h"

namespace {

struct TOutcome {
    std::string Result;  // "kept", "dropped" or the failure's text
    std::string Record;
    bool operator==(const TOutcome&) const = default;
};

template <typename Rewriting>
TOutcome Rewrite(Rewriting rewrite, std::string record) {
    const std::string original = record;
    try {
        const bool kept = rewrite(record);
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

// Whether a reader going from field to field by the lengths, as an importer does, reads past
// the record's end marker: its first, in any case. A length beyond an int is no length it can
// go by; it reads on right after that tag.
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
        if (tag->ValueLength > INT_MAX) {
            open = valueBegin - 1;
            continue;
        }
        if (tag->ValueLength > static_cast<std::int64_t>(marker - valueBegin)) {
            return marker != record.size();
        }
        open = valueBegin + static_cast<std::size_t>(tag->ValueLength) - 1;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    corvane::fuzz::FuzzInput input(data, size);
    const corvane::TRewriteOptions options = input.TakeOptions();
    const auto stepByStep = [&](std::string& record) {
        return corvane::RewriteRecordStepByStep(record, options);
    };
    const std::string record(input.Rest());
    if (Rewrite([&](std::string& r) { return corvane::RewriteRecord(r, options); }, record) !=
        Rewrite(stepByStep, record)) {
        std::abort();
    }

    corvane::RecordAssembler assembler([&](const corvane::RecordAssembler::TRecord& record) {
        std::string& assembled = record.Text;
        const corvane::TRecordLayout& layout = record.Layout;
        if (ReadsPastTheMarker(assembled)) {
            std::abort();
        }
        if (layout.WellFormed) {
            corvane::TRecordLayout parsed;
            corvane::ParseRecordLayout(assembled, parsed);
            if (!parsed.WellFormed || parsed.KeyFields != layout.KeyFields ||
                parsed.FieldCount != layout.FieldCount || parsed.Marker != layout.Marker) {
                std::abort();
            }
        }
        // Appended after text already there, which must stay; nothing is appended for a
        // record rewritten in place, a dropped record or a failure.
        const auto withLayout = [&](std::string& r) {
            constexpr std::string_view kBefore = "text before";
            corvane::TextBuffer out;
            out += kBefore;
            auto result = corvane::TRewritten::Dropped;
            try {
                result = corvane::RewriteRecordInto(r, layout, options, out);
            } catch (const corvane::ConversionError&) {
                if (out.View() != kBefore) {
                    std::abort();
                }
                throw;
            }
            const bool appended = result == corvane::TRewritten::Appended;
            if (!out.View().starts_with(kBefore) || (!appended && out.Size() != kBefore.size())) {
                std::abort();
            }
            if (appended) {
                r.assign(out.View().substr(kBefore.size()));
            }
            return result != corvane::TRewritten::Dropped;
        };
        if (Rewrite(withLayout, assembled) != Rewrite(stepByStep, assembled)) {
            std::abort();
        }
    }, [](std::int64_t, std::string_view) {});
    for (std::string_view rest = record; !rest.empty();) {
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        assembler.AddLine(rest.substr(0, end), corvane::LineBreak::LineFeed);
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    assembler.Finish();
    return 0;
}
