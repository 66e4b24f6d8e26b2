// Output paths and summary names; the folder separators are the platform's.
#include "run/OutputNaming.h"

namespace corvane {

namespace {

#ifdef _WIN32
constexpr std::string_view kPathSeparators = "\\/";
#else
constexpr std::string_view kPathSeparators = "/";
#endif

std::size_t FileNameStart(std::string_view path) {
    const auto separator = path.find_last_of(kPathSeparators);
    return separator == std::string_view::npos ? 0 : separator + 1;
}

// The last component: the text back to the nearest separator before the last character,
// so a base ending in a separator gives the folder's name with that separator.
std::string_view LastComponent(std::string_view base) {
    if (base.size() < 2) {
        return base;
    }
    const auto separator = base.find_last_of(kPathSeparators, base.size() - 2);
    return separator == std::string_view::npos ? base : base.substr(separator + 1);
}

}  // namespace

TOutputNames DerivedOutputNames(std::string_view sourcePath) {
    const auto dot = sourcePath.find('.', FileNameStart(sourcePath));
    const std::string_view base = sourcePath.substr(0, dot);
    return TOutputNames{std::string(base) + "_new.adi",
                        std::string(LastComponent(base)) + "_new.adi"};
}

TOutputNames ChosenOutputNames(std::string_view outputPath) {
    return TOutputNames{std::string(outputPath),
                        std::string(outputPath.substr(FileNameStart(outputPath)))};
}

TOutputNames OutputNamesFor(std::string_view sourcePath, std::string_view chosenOutputPath) {
    return chosenOutputPath.empty() ? DerivedOutputNames(sourcePath)
                                    : ChosenOutputNames(chosenOutputPath);
}

}  // namespace corvane
