// Writes random small logs, most of them damaged in the ways real logs are, each with random
// options in front, in the form corpus-run reads. Deterministic: the same COUNT gives the same
// files.
// Usage: broken-logs COUNT FOLDER
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "Random.h"

namespace {

using corvane::bench::Random;

const std::vector<std::string> kBreaks = {"\r\n", "\n", "\r"};

// Fields as MixW and other programs write them, and as damage leaves them.
const std::vector<std::string> kFields = {
    "<CALL:4>DL1A",
    "<call:5>OK1XY",
    "<QSO_DATE:8>20070115",
    "<qso_date:8:d>20070131",
    "<QSO_DATE:8:D>20070101",
    "<QSO_DATE:8>20070201",
    "<QSO_DATE:6>200701",
    "<TIME_ON:4>1230",
    "<FREQ:8>14.08500",
    "<freq:7>7.03800",
    "<FREQ:5>3.550",
    "<FREQ:9>144.30000",
    "<FREQ:8>14.0850 ",
    "<FREQ:4>7.0 ",
    "<FREQ:3>abc",
    "<FREQ:0>",
    "<FREQ:10>28.1200000",
    "<MODE:3>SSB",
    "<MODE:4>RTT",
    "<NAME:4>Hans",
    "<name:0>",
    "<NAME:9>Bob",
    "<QTH:7>Hamburg",
    "<qth:4>Oslo",
    "<COMMENT:5>hello",
    "<comment:11>first  part",
    "<COMMENT:0>",
    "<COMMENT:9>band:none",
    "<COMMENT:12>x",
    "<NOTES:8>FREQ=7 0",
    "<BAND:3>20M",
    "<MY_BAND:2>2m",
    "<COMMENT:3:S>x<y",
    "<NAME:x>bad",
    "<NAME:5:S>Bruno",
    "<A:99999999999>z",
    "<QSL_VIA:9:S>W1AW",
    "<COMMENT:4>a=b:",
    "<X=Y:1>z",
    "<E<COMMENT:1>xOR>",
    "<EO<NAME:1>yR>",
    "<NOTES:3>a\r\nb",
};

// Text that may stand between fields or around them.
const std::vector<std::string> kBetween = {
    " ",
    " ",
    " ",
    "",
    "",
    "\t",
    "  ",
    "loose text ",
    "FREQ=21 0",
    "BAND:",
    "<",
    ">",
    std::string(1, '\0'),
};

// Puts 0 to 8 fields together, with stray text, line breaks and an end marker each left to chance.
// With 0 fields a record can be a bare marker or even empty.
std::string Record(Random& random) {
    std::string record;
    if (random.OneIn(10)) {
        record += random.Pick(kBetween);
    }
    for (std::uint32_t n = random.Next(9); n > 0; --n) {
        // A copy, because the cut below changes the field and the table has to stay whole for
        // later records.
        std::string field = random.Pick(kFields);
        if (random.OneIn(25)) {  // a tag or value cut by a line break
            // The + 1 lets the break also fall behind the last byte: "<CALL:4>DL1A" has 12 bytes,
            // so the position runs from 0 to 12.
            field.insert(random.Next(static_cast<std::uint32_t>(field.size()) + 1),
                         random.Pick(kBreaks));
        }
        record += field;
        record += random.Pick(kBetween);
        if (random.OneIn(4)) {
            record += random.Pick(kBreaks);
        }
    }
    // Pick gives each entry the same chance, so the repeated "<EOR>" makes the plain marker more
    // frequent: 3 of 11. The others vary its case, add blanks or spread its letters over lines.
    const std::vector<std::string> markers = {
        "<EOR>",          "<eor>",    "<Eor>",         "<EO\r\nR>",
        "<EO\nR>",        "<EOR> \t", "<E\r\n\r\nOR>", "<\nE\rO\r\nR\r\n>",
        "<EO\r\n \r\nR>", "<EOR>",    "<EOR>"};
    // One record in fifteen gets no marker and runs into whatever follows it.
    if (!random.OneIn(15)) {
        record += random.Pick(markers);
    }
    if (!random.OneIn(6)) {
        record += random.Pick(kBreaks);
    }
    return record;
}

// One header in eight is empty, so that such a log starts straight with its records; the others
// vary the marker's case, the line breaks and the text around it.
std::string Header(Random& random) {
    const std::vector<std::string> headers = {"MixW ADIF export\r\n<ADIF_VER:4>1.00\r\n<EOH>\r\n",
                                              "<EOH>\r\n",
                                              "export<eoh>\n",
                                              "h\r<EOH>\r",
                                              "",
                                              "export <EOH> ",
                                              "<adif_ver:5>3.0.8\n<EOH> \n\n",
                                              "<EOH> end of header\r\n"};
    return random.Pick(headers);
}

// The layout is one byte of flags with any value, one byte with the comment's length, then the
// comment: "contest" gives the flags, 7 and the seven letters. A comment added here must keep its
// length within one byte; the longest now has 9.
std::string Options(Random& random) {
    std::string options(1, static_cast<char>(random.Next(256)));
    const std::vector<std::string> comments = {"",  "",       "contest",   "CQ WW",
                                               " ", "band:x", "<NAME:1>x", "Freq=7 0"};
    const std::string& comment = random.Pick(comments);
    options += static_cast<char>(comment.size());
    return options + comment;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: broken-logs COUNT FOLDER\n");
        return 2;
    }
    // One generator runs on through all the files, so a larger COUNT only adds files: the first 10
    // of 100 equal those of a run with 10. An added or removed draw changes everything after it.
    Random random(1907);
    const int count = std::atoi(argv[1]);
    for (int i = 0; i < count; ++i) {
        std::string log = Options(random) + Header(random);
        for (std::uint32_t n = random.Next(6); n > 0; --n) {
            log += Record(random);
        }
        if (random.OneIn(8)) {
            log += random.OneIn(2) ? "-- end of log --\r\n" : "\r\n  \r\n";
        }
        // Byte 26 ends the input for a line reader, so this cuts a log short at a random place.
        // The options already stand in front, so at position 0 or 1 the byte shifts them instead.
        if (random.OneIn(20)) {
            log.insert(random.Next(static_cast<std::uint32_t>(log.size()) + 1), "\x1a");
        }
        char name[32];
        // Five digits with leading zeros keep the order of the names, by which corpus-run sorts,
        // equal to the order of writing up to 99999.
        std::snprintf(name, sizeof name, "/broken-%05d", i);
        // The folder has to exist, since a stream creates no folders. The temporary stream closes
        // at the end of the statement, so each file is complete before the next begins.
        std::ofstream(std::string(argv[2]) + name, std::ios::binary) << log;
    }
    return 0;
}
