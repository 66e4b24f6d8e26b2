// Writes a deterministic MixW-style log of about the given size, for the benchmarks.
// Usage: generate-log MEGABYTES OUTPUT
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Random.h"

namespace {

using corvane::bench::Random;

const char* const kCalls[] = {"DL1ABC", "OK1XY", "G4ABCD", "F5XYZ", "SM5ABC", "JA1QRP",
                              "W1AW",   "VK2DX", "UA3ABC", "PY2XX", "ZL1AA",  "EA7ZZ"};
const char* const kModes[] = {"SSB", "CW", "RTTY", "PSK31", "FT8", "BPSK63"};
// The accented letters here and in kQths are single bytes above 127, so the length that Field
// writes counts each of them once: "Jos\xE9" gets 4.
const char* const kNames[] = {"Hans",        "Pavel",    "Lars", "Anna", "Jos\xE9",
                              "Fran\xE7ois", "Bj\xF6rn", "Mike", "Taro", "Olga"};
const char* const kQths[] = {"Hamburg", "Praha",  "London", "Stockholm", "M\xFCnchen",
                             "Tokyo",   "Sydney", "Moscow", "Lyon",      "Sevilla"};
const char* const kComments[] = {"tnx QSO", "first QSO  !", "QSL via bureau", "contest", "73"};
const int kBandsKhz[] = {1830, 3580, 7038, 10140, 14085, 18100, 21070, 24920, 28120, 29600};

// The length counts the value's bytes alone; the closing blank lies outside it: CALL with OK1XY
// gives "<CALL:5>OK1XY ".
std::string Field(const std::string& name, const std::string& value) {
    return "<" + name + ":" + std::to_string(value.size()) + ">" + value + " ";
}

// Adds 0 to 39 kHz to a band's entry and writes the sum in MHz with five decimals: 7038 + 7 = 7045
// becomes "7.04500". Without the padding to three digits, 7038 would come out as 7.38.
std::string Frequency(Random& random) {
    const int khz = random.Pick(kBandsKhz) + static_cast<int>(random.Next(40));
    char text[16];
    std::snprintf(text, sizeof text, "%d.%03d00", khz / 1000, khz % 1000);
    return text;
}

std::string Record(Random& random, int number) {
    // Each buffer holds exactly its digits and the closing NUL. Days stop at 28, so every month
    // has them: number 29 gives month 6, day 2.
    char date[9], on[5], off[5];
    std::snprintf(date, sizeof date, "2007%02d%02d", 1 + number % 12, 1 + number % 28);
    std::snprintf(on, sizeof on, "%02d%02d", number % 24, number % 60);
    std::snprintf(off, sizeof off, "%02d%02d", number % 24, (number + 3) % 60);
    std::string record = Field("CALL", random.Pick(kCalls)) + Field("QSO_DATE", date) +
                         Field("TIME_ON", on) + Field("TIME_OFF", off);
    // One record in three goes on in a second line after its times, so a reader cannot take a line
    // for a record.
    if (random.Next(3) == 0) {
        record += "\r\n";
    }
    record += Field("FREQ", Frequency(random)) + Field("MODE", random.Pick(kModes)) +
              Field("RST_SENT", "599") + Field("RST_RCVD", "579");
    if (random.Next(4) != 0) {
        record += Field("NAME", random.Pick(kNames)) + Field("QTH", random.Pick(kQths));
    }
    // The count is drawn once, before the loop: a record gets 0, 1 or 2 comments, each with its
    // own chance of a line break in front.
    for (std::uint32_t c = random.Next(3); c > 0; --c) {
        if (random.Next(3) == 0) {
            record += "\r\n";
        }
        record += Field("COMMENT", random.Pick(kComments));
    }
    record += random.Next(20) == 0 ? "<eor>\r\n" : "<EOR>\r\n";
    return record;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: generate-log MEGABYTES OUTPUT\n");
        return 2;
    }
    // Megabytes are decimal: 2 means 2,000,000 bytes. Text that is no number counts as 0 and
    // leaves a file with the header alone.
    const std::uint64_t target = std::strtoull(argv[1], nullptr, 10) * 1'000'000;
    std::FILE* output = std::fopen(argv[2], "wb");
    if (output == nullptr) {
        std::perror(argv[2]);
        return 1;
    }
    Random random(2007);
    const std::string header = "MixW ADIF export\r\n<ADIF_VER:4>1.00\r\n<EOH>\r\n";
    std::fwrite(header.data(), 1, header.size(), output);
    std::uint64_t written = header.size();
    // Records are written whole, so the file ends at a record's end and passes the target by less
    // than one record.
    for (int number = 0; written < target; ++number) {
        const std::string record = Record(random, number);
        std::fwrite(record.data(), 1, record.size(), output);
        written += record.size();
    }
    return std::fclose(output) == 0 ? 0 : 1;
}
