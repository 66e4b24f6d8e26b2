// Where a run writes and how its summary names the file.
#pragma once

#include <string>
#include <string_view>

namespace corvane {

struct TOutputNames {
    std::string OutputPath;
    std::string SummaryFileName;  // the output's name without its folder, as the summary shows it
};

// The source path cut before the first "." of its file name, then "_new.adi".
TOutputNames DerivedOutputNames(std::string_view sourcePath);
// An output path the user chose.
TOutputNames ChosenOutputNames(std::string_view outputPath);
// The chosen output when there is one (not empty), else the name derived from the source.
TOutputNames OutputNamesFor(std::string_view sourcePath, std::string_view chosenOutputPath);

}  // namespace corvane
