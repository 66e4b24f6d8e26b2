// Writes the logs that show how a record is read: tags inside values, trailers after the last
// QSO, typed tags, lengths that count UTF-8 characters and headers, each with a few option sets
// in front, in the form corpus-run reads.
// Usage: reading-cases FOLDER
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The options as corpus-run reads them: the filter flags (0x33: on, January to December 2007
// as corpus-run's dates go, here any range that holds 2007-01-15) and the comment.
std::string Options(bool filter, const std::string& comment) {
    return std::string(1, filter ? '\x33' : '\0') + static_cast<char>(comment.size()) + comment;
}

const std::vector<std::string> kOptionSets = {Options(false, ""), Options(false, "contest"),
                                              Options(true, ""), Options(false, "band: 20m net")};

std::vector<std::string> Logs() {
    const std::string header = "ADIF export\r\n<EOH>\r\n";
    std::vector<std::string> logs = {
        // Fields are fields: the examples of the reading.
        header + "<CALL:4>W1AW <COMMENT:16>see <NAME:3>Bob <NAME:4>Hans <EOR>\r\n",
        header + "<NOTES:18>old <FREQ:5>3.500 <FREQ:8>14.08500 <EOR>\r\n",
        header + "<NOTES:9>Freq=28 x <FREQ:7>7.03000 <EOR>\r\n",
        header + "<COMMENT:22>x<QSO_DATE:8>20990101 <QSO_DATE:8>20070115 <EOR>\r\n",
        header + "<FREQ:8>14.08500 <COMMENT:9>band:none <EOR>\r\n",
        header + "<FREQ:8>14.08500 BAND: 20 m <EOR>\r\n",
        header + "<CALL:4>W1AW <NOTES:9><NAME:x>b <EOR>\r\n<CALL:4>K1AB <EOR>\r\n",
        // Trailers after the last QSO.
        header + "<CALL:4>W1AW <EOR>\r\n<EOF>\r\n",
        header + "<CALL:4>W1AW <EOR>\r\n<APP_LoTW_EOF>",
        header + "<CALL:4>W1AW <EOR>\r\n<X:",
        header + "<CALL:4>W1AW <EOR>\r\n-- end of log --\r\n\r\n",
        // Typed tags.
        header + "<MODE:12:>CW <EOR>\r\n<CALL:4>K1AB <EOR>\r\n",
        header + "<MODE:12:S:4>CW <EOR>\r\n",
        header + "<NOTES:4:>a\r\nb <EOR>\r\n<CALL:4>K1AB <EOR>\r\n",
        header + "<QSO_DATE:8:D>20070115 <FREQ:8:N>14.08500 <NAME:4:S>Anna <EOR>\r\n",
        header + "<QSO_DATE:8:d>20070115 <EOR>\r\n",
        // Lengths that count UTF-8 characters, and lengths that count bytes.
        header + "<QTH:9>São Paulo <CALL:6>PY2ABC <EOR>\r\n",
        header + "<NAME:12>Ferenc Tankó <EOR>\r\n",
        header + "<NAME:12>Ferenc Tankó<CALL:4>HA1X<EOR>\n",
        header + "<NAME:13>Ferenc Tankó<CALL:4>HA1X<EOR>\n",
        header + "<QTH:8>TORELLÓ <QTH:18>Kiskunfélegyháza <EOR>\n",
        header + "<A:3>€€€ <B:2>😀x\t<EOR>\n",
        header + "<NAME:5>José\r\nx <EOR>\r\n",
        header + "<NAME:4>Jos\xE9x <EOR>\r\n",
        // Headers: a QSO before a stray header's marker, an end marker in the header's text.
        "<CALL:4>W1AW <EOR>\r\n<EOH>\r\n<CALL:4>K1AB <EOR>\r\n",
        "export, fields end in <EOR>\r\n<EOH>\r\n<CALL:4>K1AB <EOR>\r\n",
        "<CALL:4>W1AW <EOR>\r\n<CALL:4>K1AB <EOR>\r\n",
    };
    return logs;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: reading-cases FOLDER\n");
        return 2;
    }
    int number = 0;
    for (const std::string& log : Logs()) {
        for (const std::string& options : kOptionSets) {
            char name[32];
            std::snprintf(name, sizeof name, "/reading-%03d", number++);
            std::ofstream(std::string(argv[1]) + name, std::ios::binary) << options << log;
        }
    }
    return 0;
}
