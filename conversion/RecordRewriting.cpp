// The five rewriting steps, each searching the record as the step before left it.
#include "RecordRewriting.h"

#include "FieldOperations.h"
#include "RewriteRules.h"
#include "TextPrimitives.h"
#include "WellFormedRecord.h"

namespace corvane {

namespace {

std::optional<std::string_view> AsView(const std::optional<std::string>& text) {
    return text ? std::optional<std::string_view>(*text) : std::nullopt;
}

void AddFrequencyComment(std::string& record, const TRewriteOptions& options) {
    TextBuffer comment;
    if (AppendFrequencyComment(comment, AsView(ReadField(record, "<FREQ:")), options)) {
        InsertBeforeEor(record, {ComposeField("<COMMENT:", comment.View())}, false);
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

void MoveNameAndQthToNotes(std::string& record) {
    const auto name = TakeField(record, "<NAME:");
    const auto qth = TakeField(record, "<QTH:");
    TextBuffer notes;
    AppendNotesField(notes, AsView(name), AsView(qth));
    if (notes.Size() != 0) {
        InsertBeforeEor(record, {notes.View()}, true);
    }
}

void MergeComments(std::string& record) {
    // The values, a blank before each, take no more room than their fields: room for them is
    // made at once, so that a record of many comments is not copied again as the text grows.
    TextBuffer joined;
    joined.Reserve(record.size());
    const bool hasComments = TakeEveryField(record, "<COMMENT:", [&](std::string_view comment) {
        joined += ' ';
        joined += comment;
    });
    if (hasComments) {
        // The tag and the value go in apart, so that a huge value is not copied once more.
        const std::string_view value = MergedCommentValue(joined);
        TextBuffer tag;
        AppendTag(tag, "<COMMENT:", value.size());
        InsertBeforeEor(record, {tag.View(), value}, true);
    }
}

}  // namespace

bool RewriteRecordStepByStep(std::string& record, const TRewriteOptions& options) {
    if (options.UseDateFilter &&
        !PassesDateFilter(AsView(ReadField(record, "<QSO_DATE:")), options)) {
        return false;
    }
    AddFrequencyComment(record, options);
    AddBand(record);
    MoveNameAndQthToNotes(record);
    MergeComments(record);
    return true;
}

bool RewriteRecord(std::string& record, const TRewriteOptions& options) {
    thread_local TRecordLayout layout;
    thread_local TextBuffer rewritten;
    ParseRecordLayout(record, layout);
    rewritten.Clear();
    const TRewritten result = RewriteRecordInto(record, layout, options, rewritten);
    if (result == TRewritten::Appended) {
        record.assign(rewritten.View());
    }
    return result != TRewritten::Dropped;
}

TRewritten RewriteRecordInto(std::string& record, const TRecordLayout& layout,
                             const TRewriteOptions& options, TextBuffer& out) {
    if (const auto kept = RewriteWellFormedRecord(record, layout, options, out)) {
        return *kept ? TRewritten::Appended : TRewritten::Dropped;
    }
    return RewriteRecordStepByStep(record, options) ? TRewritten::InPlace : TRewritten::Dropped;
}

}  // namespace corvane
