// Writes a log's QSOs again and again behind its header, for the benchmarks of real exports.
// The header is every line up to the one that holds "<EOH>", where that marker comes before the
// first "<EOR>"; a log without one has none. Prints the QSOs written (the "<EOR>" markers).
// Usage: repeat-log LOG MEGABYTES OUTPUT
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::size_t FindMarker(const std::string& text, const char* marker, std::size_t from = 0) {
    std::string capitals = text;
    std::transform(capitals.begin(), capitals.end(), capitals.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return capitals.find(marker, from);
}

// Where the QSOs start: after the line that holds the header's "<EOH>", if there is one.
std::size_t RecordsStart(const std::string& log) {
    const std::size_t header = FindMarker(log, "<EOH>");
    if (header == std::string::npos || FindMarker(log, "<EOR>") < header) {
        return 0;
    }
    const std::size_t lineEnd = log.find_first_of("\r\n", header);
    if (lineEnd == std::string::npos) {
        return log.size();
    }
    return lineEnd + (log.compare(lineEnd, 2, "\r\n") == 0 ? 2 : 1);
}

std::size_t CountMarkers(const std::string& text) {
    std::size_t count = 0;
    for (std::size_t at = FindMarker(text, "<EOR>"); at != std::string::npos;
         at = FindMarker(text, "<EOR>", at + 1)) {
        ++count;
    }
    return count;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: repeat-log LOG MEGABYTES OUTPUT\n");
        return 2;
    }
    std::ifstream input(argv[1], std::ios::binary);
    const std::string log((std::istreambuf_iterator<char>(input)),
                          std::istreambuf_iterator<char>());
    const std::size_t start = RecordsStart(log);
    const std::string records = log.substr(start);
    const std::size_t perCopy = CountMarkers(records);
    if (perCopy == 0) {
        std::fprintf(stderr, "%s holds no QSO\n", argv[1]);
        return 1;
    }
    const auto target = std::strtoull(argv[2], nullptr, 10) * 1'000'000;
    std::ofstream output(argv[3], std::ios::binary | std::ios::trunc);
    output << log.substr(0, start);
    std::size_t written = start;
    std::size_t qsos = 0;
    while (written < target) {
        output << records;
        written += records.size();
        qsos += perCopy;
    }
    std::printf("%zu\n", qsos);
    return output ? 0 : 1;
}
