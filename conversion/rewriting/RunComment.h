// What the comment for all QSOs means for every record of a run, worked out once.
#pragma once

#include <string>

#include "rewriting/RewriteOptions.h"

namespace corvane {

struct TRunComment {
    explicit TRunComment(const TRewriteOptions& options);

    const TRewriteOptions& Options;
    bool Given;                  // a comment for all QSOs was given
    std::string AloneMerged;     // the merged COMMENT value of a record with no other comment
    std::string AfterFrequency;  // what follows the frequency text in such a merged value
    std::string AfterBlank;      // the comment for all QSOs after a blank; empty without one
};

}  // namespace corvane
