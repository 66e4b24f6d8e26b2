// Joins source lines into records, following the fields so that breaks inside values stay.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "AdifTag.h"
#include "LineReader.h"
#include "RecordLayout.h"

namespace corvane {

// A record ends right after its "<EOR>" (any case); text after it on the line starts the next
// record, unless it is only blanks and tabs, which stay with the record they follow.
// A line break inside a field's value stays in the record; breaks between fields are dropped.
// Each record comes with its layout, found while assembling it.
class RecordAssembler {
  public:
    using RecordHandler = std::function<void(std::string& record, const TRecordLayout& layout)>;

    explicit RecordAssembler(RecordHandler onRecord) : onRecord_(std::move(onRecord)) {
        StartRecord();
    }

    void AddLine(std::string_view line, LineBreak lineBreak);
    // Hands over what is left at the end of the input, if anything.
    void Finish();

  private:
    void AddField(const TAdifTag& tag, std::size_t begin);
    void CompleteRecord();
    void StartRecord();

    RecordHandler onRecord_;
    std::string record_;
    // Well formed so far; the end marker completes it.
    TRecordLayout layout_;
    // Characters of the last field's value that lie beyond the lines read so far.
    std::int64_t valueOwed_ = 0;
};

}  // namespace corvane
