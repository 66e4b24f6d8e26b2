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
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string Chunk(const std::string& kind) {
    if (kind == "comments") {
        return "<COMMENT:88>" + std::string(88, 'c');
    }
    if (kind == "oneline") {
        return "<CALL:4>DL1A<FREQ:8>14.08500<NAME:4>Anna<COMMENT:2>hi<QSO_DATE:8>20070115" +
               std::string(26, ' ') + "<EOR>";
    }
    if (kind == "noeor") {
        return "<CALL:4>DL1A <X:1>y\r\n";
    }
    if (kind == "blanks") {
        return "<COMMENT:1000000>" + std::string(1'000'000, ' ');
    }
    if (kind == "nolt") {
        return std::string(100, 'f');
    }
    if (kind == "split") {
        return "<E<COMMENT:1>xOR>";
    }
    if (kind == "header") {
        return std::string(98, 'h') + "\r\n";
    }
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    const std::string chunk = argc == 4 ? Chunk(argv[1]) : std::string();
    if (chunk.empty()) {
        std::fprintf(stderr,
                     "usage: hostile-log comments|oneline|noeor|blanks|nolt|header|split MEGABYTES "
                     "OUTPUT\n");
        return 2;
    }
    const std::uint64_t target = std::strtoull(argv[2], nullptr, 10) * 1'000'000;
    std::FILE* output = std::fopen(argv[3], "wb");
    if (output == nullptr) {
        std::perror(argv[3]);
        return 1;
    }
    const std::string kind = argv[1];
    const std::string header = kind == "header" ? "" : "hostile\r\n<EOH>\r\n<FREQ:8>14.08500";
    std::fwrite(header.data(), 1, header.size(), output);
    for (std::uint64_t written = header.size(); written < target; written += chunk.size()) {
        std::fwrite(chunk.data(), 1, chunk.size(), output);
    }
    std::fputs(kind == "noeor" || kind == "header" ? "" : "<EOR>\r\n", output);
    return std::fclose(output) == 0 ? 0 : 1;
}
