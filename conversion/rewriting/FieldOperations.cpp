// Field operations over a record text; every position is found afresh on the current text.
#include "rewriting/FieldOperations.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstring>
#include <span>
#include <vector>

#include "adif/AdifTag.h"
#include "text/ConversionError.h"
#include "text/TextPrimitives.h"
#include "text/WordBytes.h"

namespace corvane {

namespace {

constexpr std::size_t kDigitsThatFit = 9;

// "00" to "99": a length of two digits is written as one pair.
constexpr std::array<char, 200> kDigitPairs = [] {
    std::array<char, 200> pairs{};
    for (std::size_t i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// Where the value of a field lies: from its start, as many characters as its length says, but
// never past the record's end nor into the first end marker after its tag, so that no field
// read or taken out reaches into the marker, whatever its length or a lost ">" claims.
struct TValueSpan {
    std::size_t Begin;
    std::size_t End;
};

TValueSpan ValueSpanOf(std::string_view record, std::size_t tagIndex, const TFieldLength& length) {
    // The value starts at most just past the end.
    const auto begin = static_cast<std::size_t>(length.ValueStart - 1);
    const std::size_t end =
        begin + std::min(static_cast<std::size_t>(length.Length), record.size() - begin);
    // Only a marker that starts before the value's end is in the way: the search goes from one
    // "<" to the next and no further, so taking many fields stays linear.
    const std::size_t marker = FindEndOfRecordBefore(record, tagIndex, end);
    const std::size_t limit = std::min(marker, end);
    return {std::min(begin, limit), limit};
}

struct TLocatedField {
    std::size_t TagIndex;
    TValueSpan Value;
};

std::optional<TLocatedField> LocateField(std::string_view record, std::string_view tag) {
    const TextPosition position = FindTag(record, tag);
    if (position == 0) {
        return std::nullopt;
    }
    const TFieldLength length =
        ReadFieldLength(record, position, static_cast<std::ptrdiff_t>(tag.size()));
    const auto tagIndex = static_cast<std::size_t>(position - 1);
    return TLocatedField{tagIndex, ValueSpanOf(record, tagIndex, length)};
}

// Whether the text around Seam, where taking out a field joined the text around it or an
// insertion met the text after it, forms an end marker across it: the record would then gain a
// second end there.
bool JoinsAMarker(std::string_view text, std::size_t seam) {
    for (std::size_t start = seam > 4 ? seam - 4 : 0; start < seam; ++start) {
        // The "<" first: most seams have none near, and the marker's own test checks its
        // bounds before it looks at the "<".
        if (text[start] == '<' && IsEndOfRecordAt(text, start)) {
            return true;
        }
    }
    return false;
}

// The first "<EOR>" written in capitals, as TextPos finds it; 0 if none. The search in any case
// passes many places at once where a plain search would stop at every "<" of the record.
TextPosition FindCapitalEndOfRecord(std::string_view record) {
    const TagPattern marker(kEndOfRecord);
    for (std::size_t at = marker.FindFrom(record, 0); at != std::string_view::npos;
         at = marker.FindFrom(record, at + 1)) {
        if (record.substr(at, kEndOfRecord.size()) == kEndOfRecord) {
            return static_cast<TextPosition>(at) + 1;
        }
    }
    return 0;
}

// Puts a blank at Seam when the join there forms an end marker; gives whether it did.
bool SeparateJoinedMarker(std::string& record, std::size_t seam) {
    if (!JoinsAMarker(record, seam)) {
        return false;
    }
    record.insert(seam, 1, ' ');
    return true;
}

}  // namespace

TFieldLength ReadLongerFieldLength(std::string_view record, std::size_t lengthStart) {
    const auto digitAt = [&](std::size_t at) {
        return static_cast<unsigned>(static_cast<unsigned char>(record[at])) - unsigned{'0'};
    };
    // A length is still a few digits: a plain walk finds its end sooner than a search call would,
    // and reads them on the way.
    std::size_t lengthEnd = std::min(lengthStart, record.size());
    bool plainDigits = true;
    std::uint64_t value = 0;
    while (lengthEnd < record.size() && record[lengthEnd] != ':' && record[lengthEnd] != '>') {
        const unsigned digit = digitAt(lengthEnd);
        plainDigits = plainDigits && digit <= 9;
        value = value * 10 + digit;
        ++lengthEnd;
    }
    const std::string_view lengthText = record.substr(lengthStart, lengthEnd - lengthStart);
    if (lengthText.empty() || !plainDigits) {
        throw NotAValidInteger(lengthText);
    }
    // Nine digits always fit; more may not, and the general reading tells.
    const std::int32_t length = lengthText.size() <= kDigitsThatFit
                                    ? static_cast<std::int32_t>(value)
                                    : TextToInt(lengthText);

    const auto closingBracket = lengthEnd < record.size() && record[lengthEnd] == '>'
                                    ? lengthEnd
                                    : record.find('>', lengthEnd);
    const auto valueStart =
        closingBracket == std::string_view::npos ? record.size() : closingBracket + 1;
    return TFieldLength{length, static_cast<TextPosition>(valueStart) + 1};
}

std::optional<std::string> ReadField(std::string_view record, std::string_view tag) {
    const auto field = LocateField(record, tag);
    if (!field) {
        return std::nullopt;
    }
    return std::string(record.substr(field->Value.Begin, field->Value.End - field->Value.Begin));
}

std::optional<std::string> TakeField(std::string& record, std::string_view tag,
                                     bool* keptMarkerApart) {
    const auto field = LocateField(record, tag);
    if (!field) {
        return std::nullopt;
    }
    std::string value(record, field->Value.Begin, field->Value.End - field->Value.Begin);
    record.erase(field->TagIndex, field->Value.End - field->TagIndex);
    const bool apart = SeparateJoinedMarker(record, field->TagIndex);
    if (keptMarkerApart != nullptr) {
        *keptMarkerApart = apart;
    }
    return value;
}

namespace {

// The record as a gap buffer: [0, Kept) is searched and kept, [Next, size) is still to search,
// and what lies between has been taken out.
struct TGapRecord {
    std::string& Text;
    std::size_t Kept = 0;
    std::size_t Next = 0;
    // Where kept text was joined to kept text after a field taken out, in order; and whether
    // the next text kept makes such a join.
    std::vector<std::size_t> Seams;
    bool Joining = false;

    // A tag that starts in the last kept characters and runs on into the rest, moved whole
    // into the rest; gives whether there was one.
    bool MoveTagAcrossTheGap(const TagPattern& tag) {
        const std::size_t start = TagAcrossTheGap(tag);
        if (start == Kept) {
            return false;
        }
        const std::size_t moved = Kept - start;
        std::memmove(Text.data() + Next - moved, Text.data() + Kept - moved, moved);
        Kept -= moved;
        Next -= moved;
        while (!Seams.empty() && Seams.back() > Kept) {
            Seams.pop_back();
        }
        return true;
    }

    // Keeps the text up to the next tag in the rest; gives whether there was one.
    bool KeepUpToTag(const TagPattern& tag) {
        const std::size_t found = tag.FindFrom(Text, Next);
        const std::size_t end = found == std::string_view::npos ? Text.size() : found;
        if (Joining && end > Next) {
            if (Seams.empty() || Seams.back() != Kept) {
                Seams.push_back(Kept);
            }
            Joining = false;
        }
        std::memmove(Text.data() + Kept, Text.data() + Next, end - Next);
        Kept += end - Next;
        Next = end;
        return found != std::string_view::npos;
    }

    // Takes out the gap and puts a blank at each seam whose join forms an end marker; gives how
    // many it put. The seams are looked at from the last, each seeing the blanks put in after
    // it, and the blanks go in with one pass over the text, so that many seams cost no more
    // than one. Out of line, as it runs once a record: the loop over the fields is then left
    // small enough to keep its values in registers (2 % fewer instructions where they are many).
    [[gnu::noinline]] std::size_t CloseTheGap() {
        Text.erase(Kept, Next - Kept);
        // The seams that get a blank gather at the end of Seams, in order, so that a record of
        // many seams needs no second list: each seam is read before any is written over it.
        auto firstParted = Seams.end();
        for (auto seam = Seams.rbegin(); seam != Seams.rend(); ++seam) {
            const std::size_t place = *seam;
            if (JoinsAMarkerBeforeBlanks(place, {firstParted, Seams.end()})) {
                *--firstParted = place;
            }
        }
        const std::span<const std::size_t> parted(firstParted, Seams.end());
        if (!parted.empty()) {
            PutBlanksAt(parted);
        }
        return parted.size();
    }

  private:
    // Where the first tag starts among the last kept characters that runs on into the rest, read
    // as if the gap were closed; Kept when none does. This runs for every field taken out.
    std::size_t TagAcrossTheGap(const TagPattern& tag) const {
        constexpr std::size_t kWord = sizeof(std::uint64_t);
        const std::size_t reach = tag.Size() - 1;
        const std::size_t seamStart = Kept > reach ? Kept - reach : 0;
        const auto mayStartTag = [&](char c) { return UpperAscii(c) == tag.Front(); };
        // Mostly a word on each side holds all the tag can span (a tag of nine characters such
        // as "<COMMENT:"): the two are put side by side, and the places that hold the tag's
        // first character are found in one step.
        if (Kept - seamStart == kWord && Text.size() - Next >= kWord) {
            std::array<char, 2 * kWord> joined{};
            std::memcpy(joined.data(), Text.data() + seamStart, kWord);
            std::memcpy(joined.data() + kWord, Text.data() + Next, kWord);
            const std::uint64_t kept = LoadWord(joined.data());
            for (std::uint64_t firsts =
                     EqualBytes(kept, static_cast<unsigned char>(tag.Front())) |
                     EqualBytes(kept, static_cast<unsigned char>(LowerAscii(tag.Front())));
                 firsts != 0; firsts &= firsts - 1) {
                const auto place = static_cast<std::size_t>(std::countr_zero(firsts)) / 8;
                if (tag.StandsAt(joined.data() + place)) {
                    return seamStart + place;
                }
            }
            return Kept;
        }
        // Else place by place, each character read on its side of the gap.
        const std::size_t joinedEnd = Kept + std::min(reach, Text.size() - Next);
        const auto joinedAt = [this](std::size_t at) {
            return at < Kept ? Text[at] : Text[Next + (at - Kept)];
        };
        const auto tagAt = [&](std::size_t start) {
            if (joinedEnd - start < tag.Size()) {
                return false;
            }
            for (std::size_t i = 0; i < tag.Size(); ++i) {
                if (UpperAscii(joinedAt(start + i)) != tag.At(i)) {
                    return false;
                }
            }
            return true;
        };
        std::size_t start = seamStart;
        while (start < Kept && (!mayStartTag(Text[start]) || !tagAt(start))) {
            ++start;
        }
        return start;
    }

    // Whether the join at Seam forms an end marker, the blanks at the seams in Parted, all after
    // it and in order, put in. Mostly none of them lies within a marker's reach, and the text is
    // read as it is.
    bool JoinsAMarkerBeforeBlanks(std::size_t seam, std::span<const std::size_t> parted) const {
        if (parted.empty() || parted.front() >= seam + 4) {
            return JoinsAMarker(Text, seam);
        }
        return JoinsAMarker(TextNear(seam, parted).View(), std::min<std::size_t>(seam, 4));
    }

    // The text that a marker across Seam could span: four characters on each side and the
    // blanks of the few seams after it that lie within them.
    struct TNearText {
        std::array<char, 16> Bytes{};
        std::size_t Size = 0;
        std::string_view View() const { return {Bytes.data(), Size}; }
    };

    // The text near Seam, with blanks at the seams in Parted that lie within it. Seam's place in
    // it is the lesser of Seam and 4. It is built in place: this runs for every seam.
    TNearText TextNear(std::size_t seam, std::span<const std::size_t> parted) const {
        const std::size_t begin = seam - std::min<std::size_t>(seam, 4);
        const std::size_t end = std::min(Text.size(), seam + 4);
        TNearText near;
        near.Size = end - begin;
        std::memcpy(near.Bytes.data(), Text.data() + begin, near.Size);
        // The few seams that lie within reach are Parted's first (at most three, the seams being
        // apart); putting their blanks in from the latest moves none still to put.
        std::size_t within = 0;
        while (within != parted.size() && parted[within] < end) {
            ++within;
        }
        while (within != 0) {
            const std::size_t place = parted[--within] - begin;
            std::memmove(near.Bytes.data() + place + 1, near.Bytes.data() + place,
                         near.Size - place);
            near.Bytes[place] = ' ';
            ++near.Size;
        }
        return near;
    }

    // Puts a blank in front of the character at each of Places, given in order.
    void PutBlanksAt(std::span<const std::size_t> places) {
        const std::size_t oldSize = Text.size();
        Text.resize(oldSize + places.size());
        std::size_t from = oldSize;
        std::size_t to = Text.size();
        for (auto last = places.rbegin(); last != places.rend(); ++last) {
            const std::size_t place = *last;
            const std::size_t moved = from - place;
            to -= moved;
            std::memmove(Text.data() + to, Text.data() + place, moved);
            Text[--to] = ' ';
            from = place;
        }
    }
};

}  // namespace

bool TakeEveryField(std::string& record, std::string_view tag,
                    const std::function<void(std::string_view value)>& onValue,
                    std::size_t* markersKeptApart) {
    TGapRecord gap{record};
    const TagPattern pattern(tag);
    bool tookAny = false;
    while ((tookAny && gap.MoveTagAcrossTheGap(pattern)) || gap.KeepUpToTag(pattern)) {
        const TFieldLength length = ReadFieldLength(record, static_cast<TextPosition>(gap.Next) + 1,
                                                    static_cast<std::ptrdiff_t>(tag.size()));
        const TValueSpan span = ValueSpanOf(record, gap.Next, length);
        onValue(std::string_view(record).substr(span.Begin, span.End - span.Begin));
        gap.Next = span.End;
        gap.Joining = true;
        tookAny = true;
    }
    const std::size_t parted = gap.CloseTheGap();
    if (markersKeptApart != nullptr) {
        *markersKeptApart = parted;
    }
    return tookAny;
}

std::string ComposeField(std::string_view tag, std::string_view value) {
    TextBuffer field;
    {
        TextCursor out(field);
        AppendField(out, tag, value);
    }
    return std::string(field.View());
}

void AppendField(TextCursor& out, std::string_view tag, std::string_view value) {
    AppendTag(out, tag, value.size());
    out += value;
}

void AppendTag(TextCursor& out, std::string_view tag, std::size_t length) {
    // Added fields mostly hold fewer than a hundred characters: their length is written at once.
    if (length < 100) {
        const bool twoDigits = length >= 10;
        char* at = out.Extend(tag.size() + (twoDigits ? 3 : 2));
        text_buffer_detail::CopyText(at, tag);
        at += tag.size();
        if (twoDigits) {
            WriteTwoDigits(at, length);
            at += 2;
        } else {
            *at++ = static_cast<char>('0' + length);
        }
        *at = '>';
        return;
    }
    out += tag;
    std::array<char, 24> lengthText{};
    char* const end = std::to_chars(lengthText.begin(), lengthText.end() - 1, length).ptr;
    *end = '>';
    out += std::string_view(lengthText.begin(), end + 1);
}

void WriteTwoDigits(char* at, std::size_t length) {
    std::memcpy(at, &kDigitPairs[2 * length], 2);
}

bool InsertBeforeEor(std::string& record, std::initializer_list<std::string_view> pieces,
                     bool anyCase) {
    const TextPosition position =
        anyCase ? FindTag(record, kEndOfRecord) : FindCapitalEndOfRecord(record);
    std::size_t added = 0;
    for (const std::string_view piece : pieces) {
        added += piece.size();
    }
    record.reserve(record.size() + added);
    TextPosition at = std::max<TextPosition>(position, 1);
    for (const std::string_view piece : pieces) {
        TextInsert(piece, record, at);
        at += static_cast<TextPosition>(piece.size());
    }
    return SeparateJoinedMarker(record, static_cast<std::size_t>(at - 1));
}

}  // namespace corvane
