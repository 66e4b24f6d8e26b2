// A record read as fields: text inside a value is never a field, a "<" that opens no tag is text,
// and the end marker ends the record wherever it stands.
#include "adif/FieldWalk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace corvane {
namespace {

// Each field as "NAME=value", then "|" and the text from the marker on, or "|-" for none.
std::string Walk(std::string_view record) {
    std::string fields;
    for (std::size_t at = 0;;) {
        const TNextField next = NextField(record, at);
        if (!next.Field) {
            return fields + "|" +
                   (next.Marker == std::string_view::npos
                        ? "-"
                        : std::string(record.substr(next.Marker)));
        }
        const TFieldSpan& field = *next.Field;
        fields += std::string(field.Tag.Name) + "=" +
                  std::string(record.substr(field.ValueBegin, field.ValueEnd - field.ValueBegin)) +
                  " ";
        at = field.ValueEnd;
    }
}

TEST(NextField, ReadsEachFieldByItsLength) {
    struct Case {
        std::string_view record, fields;
    };
    const Case cases[] = {
        {"<CALL:4>W1AW <NAME:3>Bob <EOR>", "CALL=W1AW NAME=Bob |<EOR>"},
        // Text inside a value is never a field.
        {"<COMMENT:16>see <NAME:3>Bob <NAME:4>Hans <EOR>",
         "COMMENT=see <NAME:3>Bob  NAME=Hans |<EOR>"},
        {"<NOTES:18>old <FREQ:5>3.500 <FREQ:8>14.08500 <EOR>",
         "NOTES=old <FREQ:5>3.500  FREQ=14.08500 |<EOR>"},
        // A "<" that opens no tag is text; so is what follows it up to the next "<".
        {"< <A:1>x<B <C:1>y<EOR>", "A=x C=y |<EOR>"},
        {"<<A:1>x<EOR>", "A=x |<EOR>"},
        // The marker ends the record wherever it stands, in a value too, which it cuts.
        {"<A:9>ab<eor>cd <B:1>x", "A=ab |<eor>cd <B:1>x"},
        {"<A:4>ab<EO<EOR>", "A=ab<E |<EOR>"},
        {"<A:1>x<EOR><B:1>y", "A=x |<EOR><B:1>y"},
        // A length that is no number gives a field with no value: the next starts after it.
        {"<A:x>ab<B:1>y<EOR>", "A= B=y |<EOR>"},
        {"<A:3000000000>ab<B:1>y<EOR>", "A= B=y |<EOR>"},
        // A value may run to the text's end; a record may have no marker.
        {"<A:9>ab", "A=ab |-"},
        {"text only", "|-"},
        {"", "|-"},
        // Typed tags, an empty type and one with a ":" in it.
        {"<A:2:S>ab<B:1:>c<C:1:S:4>d<EOR>", "A=ab B=c C=d |<EOR>"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Walk(c.record), c.fields) << c.record;
    }
}

}  // namespace
}  // namespace corvane
