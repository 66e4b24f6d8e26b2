// Writes the broken sources that must still convert in linear time, for the benchmarks.
// Usage: hostile-log KIND MEGABYTES OUTPUT, KIND one of:
//   comments  one record on one line with a COMMENT field every 100 bytes
//   oneline   records with no line break at all
//   noeor     one record without <EOR> over lines of 20 bytes
//   blanks    one record whose COMMENT values are all blanks
//   nolt      one line with no "<" at all
//   header    lines of header text and no "<EOH>", then nothing
//   split     one record of COMMENT fields each inside a marker's letters: taking each out
//             would join "<E" and "OR>"
// and small shapes of damage that cost much per byte, each repeated:
//   lts       one record of nothing but "<"
//   markers   QSOs of nothing but "<EOR>"
//   cutqsos   QSOs of nothing but an "<EOR>" cut by two line breaks, each going step by step
//   letters   QSOs of nothing but an "<EOR>" whose letters stand on three lines
//   lines     one record over empty lines
//   commentlines  one record of a COMMENT field on each line
// and logs whose memory must stay small, after one whole QSO:
//   nulpad    NUL bytes, as a padded file ends
//   endlines  "-- end of log --" on every line
//   longlength  QSOs whose NAME claims 99999999 bytes, each cut at its <EOR>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// What stands in front of the chunks.
enum class TLead {
    QsoStart,  // a header and the start of a QSO
    WholeQso,  // a header and a whole QSO
    None,
};

struct TKind {
    const char* Name;
    std::string Chunk;  // written again and again
    TLead Lead = TLead::QsoStart;
    bool Ended = true;  // by an "<EOR>"
};

const std::array<TKind, 16> kKinds = {{
    {"comments", "<COMMENT:88>" + std::string(88, 'c')},
    {"oneline", "<CALL:4>DL1A<FREQ:8>14.08500<NAME:4>Anna<COMMENT:2>hi<QSO_DATE:8>20070115" +
                    std::string(26, ' ') + "<EOR>"},
    {"noeor", "<CALL:4>DL1A <X:1>y\r\n", TLead::QsoStart, false},
    {"blanks", "<COMMENT:1000000>" + std::string(1'000'000, ' ')},
    {"nolt", std::string(100, 'f')},
    {"header", std::string(98, 'h') + "\r\n", TLead::None, false},
    {"split", "<E<COMMENT:1>xOR>"},
    {"lts", "<"},
    {"markers", "<EOR>"},
    {"cutqsos", "<EO\r\n\r\nR>"},
    {"letters", "<E\r\nO\r\nR>\r\n"},
    {"lines", "\r\n"},
    {"commentlines", "<COMMENT:1>x\r\n"},
    {"nulpad", std::string(4096, '\0'), TLead::WholeQso, false},
    {"endlines", "-- end of log --\r\n", TLead::WholeQso, false},
    {"longlength", "<CALL:4>W1AW <NAME:99999999>x <EOR>\r\n", TLead::WholeQso, false},
}};

std::string LeadOf(TLead lead) {
    switch (lead) {
        case TLead::QsoStart:
            return "hostile\r\n<EOH>\r\n<FREQ:8>14.08500";
        case TLead::WholeQso:
            return "hostile\r\n<EOH>\r\n<CALL:4>DL1A <FREQ:8>14.08500 <EOR>\r\n";
        case TLead::None:
            break;
    }
    return "";
}

const TKind* KindNamed(const std::string& name) {
    const auto kind = std::find_if(kKinds.begin(), kKinds.end(),
                                   [&](const TKind& each) { return each.Name == name; });
    return kind == kKinds.end() ? nullptr : &*kind;
}

}  // namespace

int main(int argc, char** argv) {
    const TKind* const kind = argc == 4 ? KindNamed(argv[1]) : nullptr;
    if (kind == nullptr) {
        std::string names;
        for (const TKind& each : kKinds) {
            names += names.empty() ? "" : "|";
            names += each.Name;
        }
        std::fprintf(stderr, "usage: hostile-log %s MEGABYTES OUTPUT\n", names.c_str());
        return 2;
    }
    const std::string& chunk = kind->Chunk;
    const std::uint64_t target = std::strtoull(argv[2], nullptr, 10) * 1'000'000;
    std::FILE* output = std::fopen(argv[3], "wb");
    if (output == nullptr) {
        std::perror(argv[3]);
        return 1;
    }
    const std::string header = LeadOf(kind->Lead);
    std::fwrite(header.data(), 1, header.size(), output);
    for (std::uint64_t written = header.size(); written < target; written += chunk.size()) {
        std::fwrite(chunk.data(), 1, chunk.size(), output);
    }
    std::fputs(kind->Ended ? "<EOR>\r\n" : "", output);
    return std::fclose(output) == 0 ? 0 : 1;
}
