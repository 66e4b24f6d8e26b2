// The baseline: only the I/O of a conversion, each source line written with CR LF.
// Usage: copy-lines SOURCE OUTPUT
#include <cstdio>
#include <string>

#include "LineReader.h"
#include "platform/Files.h"
#include "text/ConversionError.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: copy-lines SOURCE OUTPUT\n");
        return 2;
    }
    try {
        corvane::SourceFile source = corvane::SourceFile::Open(argv[1]);
        corvane::OutputFile output = corvane::OutputFile::Create(argv[2]);
        corvane::LineReader lines(source);
        std::string line;
        corvane::LineBreak lineBreak{};
        while (lines.ReadLine(line, lineBreak)) {
            output.WriteLine(line);
        }
        output.Close();
    } catch (const corvane::ConversionError& error) {
        std::fprintf(stderr, "copy-lines: %s\n", error.what());
        return 1;
    }
    return 0;
}
