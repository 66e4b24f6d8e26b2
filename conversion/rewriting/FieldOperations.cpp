// Field operations over a record text, at places read beforehand.
#include "rewriting/FieldOperations.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <vector>

#include "adif/AdifTag.h"

namespace corvane {

namespace {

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

// Puts a blank at Seam when the join there forms an end marker; gives whether it did.
bool SeparateJoinedMarker(std::string& record, std::size_t seam) {
    if (!JoinsAMarker(record, seam)) {
        return false;
    }
    record.insert(seam, 1, ' ');
    return true;
}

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

    // Keeps the rest's text up to End.
    void KeepUpTo(std::size_t end) {
        if (Joining && end > Next) {
            if (Seams.empty() || Seams.back() != Kept) {
                Seams.push_back(Kept);
            }
            Joining = false;
        }
        std::memmove(Text.data() + Kept, Text.data() + Next, end - Next);
        Kept += end - Next;
        Next = end;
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

TEdit PutIn(std::string& record, std::size_t at, std::initializer_list<std::string_view> pieces) {
    std::size_t added = 0;
    for (const std::string_view piece : pieces) {
        added += piece.size();
    }
    record.reserve(record.size() + added + 1);
    std::size_t end = at;
    for (const std::string_view piece : pieces) {
        record.insert(end, piece);
        end += piece.size();
    }
    const bool apart = SeparateJoinedMarker(record, end);
    return {static_cast<std::ptrdiff_t>(added + (apart ? 1 : 0)), apart};
}

TEdit TakeOut(std::string& record, const TFieldSpan& field) {
    record.erase(field.Begin, field.ValueEnd - field.Begin);
    const bool apart = SeparateJoinedMarker(record, field.Begin);
    return {static_cast<std::ptrdiff_t>(apart ? 1 : 0) -
                static_cast<std::ptrdiff_t>(field.ValueEnd - field.Begin),
            apart};
}

std::size_t TakeOutEvery(std::string& record, const std::deque<TFieldPlace>& places,
                         const std::function<void(std::string_view value)>& onValue) {
    TGapRecord gap{record};
    for (const TFieldPlace& place : places) {
        gap.KeepUpTo(place.Begin);
        // The kept text moved before the field, never the field: its tag stands where it was.
        const std::size_t valueBegin = place.Begin + AdifTagAt(record, place.Begin)->Size;
        onValue(std::string_view(record).substr(valueBegin, place.ValueEnd - valueBegin));
        gap.Next = place.ValueEnd;
        gap.Joining = true;
    }
    gap.KeepUpTo(record.size());
    return gap.CloseTheGap();
}

}  // namespace corvane
