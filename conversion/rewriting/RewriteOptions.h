// What the rewriting of every record of a run needs to know.
#pragma once

#include <string>

namespace corvane {

struct TRewriteOptions {
    bool UseDateFilter = false;
    std::string StartDateText;      // YYYYMMDD, first date kept; read only with the filter on
    std::string EndDateText;        // YYYYMMDD, last date kept; read only with the filter on
    std::string CommentText = " ";  // the comment for all QSOs followed by one blank

    // Whether a comment for all QSOs was given: without one, CommentText is the blank alone.
    bool HasComment() const { return CommentText != " "; }
};

}  // namespace corvane
