// The merged COMMENT values that the comment for all QSOs gives, worked out once.
#include "rewriting/RunComment.h"

#include "rewriting/CommentMerge.h"
#include "text/TextBuffer.h"

namespace corvane {

namespace {

// The merged COMMENT value of Text alone, as the merge gives it after a " ".
std::string MergedAlone(std::string_view text) {
    TextBuffer joinedText;
    TextCursor joined(joinedText);
    joined += ' ';
    joined += text;
    return std::string(MergedCommentValue(joined));
}

}  // namespace

TRunComment::TRunComment(const TRewriteOptions& options)
    : Options(options),
      Given(options.HasComment()),
      AloneMerged(Given ? MergedAlone(options.CommentText) : std::string()),
      // A frequency text holds no two blanks side by side and ends in a letter, so the merge
      // leaves it as it is and shrinks only what follows it.
      AfterFrequency(Given ? MergedAlone(" " + options.CommentText) : std::string()),
      AfterBlank(Given ? " " + options.CommentText : std::string()) {}

}  // namespace corvane
