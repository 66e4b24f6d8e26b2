// Cutting the value that runs into the end marker: the marker ends the record, whatever a
// length before it claims.
#include "reading/ValueCut.h"

#include <climits>

#include "adif/AdifTag.h"
#include "text/TextPrimitives.h"

namespace corvane {

std::optional<TValueCut> CutValueAtMarker(std::string& record, std::size_t marker) {
    const std::string_view text(record);
    for (std::size_t open = text.find('<'); open < marker;) {
        const auto tag = AdifTagAt(text, open);
        if (!tag) {
            open = text.find('<', open + 1);
            continue;
        }
        // A tag holds no "<", so it ends before the marker.
        const std::size_t valueBegin = open + tag->Size;
        const auto room = static_cast<std::int64_t>(marker - valueBegin);
        if (tag->ValueLength <= room) {
            open = text.find('<', valueBegin + static_cast<std::size_t>(tag->ValueLength));
            continue;
        }
        // No value is passed over for a length beyond an int: the fields after its tag may
        // still reach past the marker.
        if (tag->ValueLength > INT_MAX) {
            open = text.find('<', valueBegin);
            continue;
        }
        const std::size_t digitsBegin = open + 1 + tag->Name.size() + 1;
        std::size_t digitsEnd = digitsBegin;
        while (text[digitsEnd] >= '0' && text[digitsEnd] <= '9') {
            ++digitsEnd;
        }
        TValueCut cut{std::string(tag->Name),
                      std::string(text.substr(digitsBegin, digitsEnd - digitsBegin)),
                      static_cast<std::size_t>(room)};
        record.replace(digitsBegin, digitsEnd - digitsBegin, IntToText(room));
        return cut;
    }
    return std::nullopt;
}

}  // namespace corvane
