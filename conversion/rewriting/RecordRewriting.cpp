// The five rewriting steps, each searching the record as the step before left it.
#include "rewriting/RecordRewriting.h"

#include "adif/Mends.h"
#include "rewriting/FieldOperations.h"
#include "rewriting/RewriteRules.h"
#include "text/TextBuffer.h"
#include "text/TextPrimitives.h"

namespace corvane {

namespace {

std::optional<std::string_view> AsView(const std::optional<std::string>& text) {
    return text ? std::optional<std::string_view>(*text) : std::nullopt;
}

void AddFrequencyComment(std::string& record, const TRewriteOptions& options) {
    TextBuffer comment;
    TextCursor out(comment);
    if (AppendFrequencyComment(out, AsView(ReadField(record, "<FREQ:")), options)) {
        InsertBeforeEor(record, {ComposeField("<COMMENT:", out.View())}, false);
    }
}

void AddBand(std::string& record) {
    if (FindTag(record, "BAND:") != 0) {
        return;
    }
    const TextPosition frequencyText = FindTag(record, "FREQ=");
    if (frequencyText == 0) {
        return;
    }
    if (const auto band = BandField(TextCopy(record, frequencyText + 5, 4))) {
        InsertBeforeEor(record, {*band}, true);
    }
}

// Takes out the first field with Tag, noting a marker kept apart by the field's name.
std::optional<std::string> TakeNoting(std::string& record, std::string_view tag,
                                      std::string_view name, TMends* mends) {
    bool apart = false;
    auto value = TakeField(record, tag, &apart);
    if (apart && mends != nullptr) {
        mends->push_back({MarkerKeptApartMend(name)});
    }
    return value;
}

void MoveNameAndQthToNotes(std::string& record, TMends* mends) {
    const auto name = TakeNoting(record, "<NAME:", "NAME", mends);
    const auto qth = TakeNoting(record, "<QTH:", "QTH", mends);
    TextBuffer notes;
    TextCursor out(notes);
    AppendNotesField(out, AsView(name), AsView(qth));
    if (out.Size() != 0) {
        InsertBeforeEor(record, {out.View()}, true);
    }
}

void MergeComments(std::string& record, TMends* mends) {
    // The values, a blank before each, take no more room than their fields: room for them is
    // made at once, so that a record of many comments is not copied again as the text grows.
    TextBuffer joinedText;
    joinedText.Reserve(record.size());
    TextCursor joined(joinedText);
    std::size_t parted = 0;
    const bool hasComments = TakeEveryField(
        record, "<COMMENT:",
        [&](std::string_view comment) {
            joined += ' ';
            joined += comment;
        },
        &parted);
    if (mends != nullptr && parted != 0) {
        mends->push_back({MarkerKeptApartMend("COMMENT"), parted});
    }
    if (hasComments) {
        // The tag and the value go in apart, so that a huge value is not copied once more.
        const std::string_view value = MergedCommentValue(joined);
        TextBuffer tagText;
        TextCursor tag(tagText);
        AppendTag(tag, "<COMMENT:", value.size());
        if (InsertBeforeEor(record, {tag.View(), value}, true) && mends != nullptr) {
            // Written into the mend in place: GCC 12 takes a move of this long text for a read
            // past a short string's room.
            mends->emplace_back().Text = kMergedCommentKeptApartMend;
        }
    }
}

}  // namespace

bool RewriteRecord(std::string& record, const TRewriteOptions& options, TMends* mends) {
    if (options.UseDateFilter &&
        !PassesDateFilter(AsView(ReadField(record, "<QSO_DATE:")), options)) {
        return false;
    }
    AddFrequencyComment(record, options);
    AddBand(record);
    MoveNameAndQthToNotes(record, mends);
    MergeComments(record, mends);
    return true;
}

}  // namespace corvane
