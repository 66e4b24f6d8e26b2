// The band table, looked up at once by the whole megahertz.
#include "rewriting/BandTable.h"

#include <array>

namespace corvane {

namespace {

struct TBandRow {
    unsigned Megahertz;
    std::string_view Field;
};

constexpr std::array<TBandRow, 10> kBandTable = {{
    {1, "<BAND:4>160M "},
    {3, "<BAND:3>80M "},
    {7, "<BAND:3>40M "},
    {10, "<BAND:3>30M "},
    {14, "<BAND:3>20M "},
    {18, "<BAND:3>17M "},
    {21, "<BAND:3>15M "},
    {24, "<BAND:3>12M "},
    {28, "<BAND:3>10M "},
    {29, "<BAND:3>10M "},
}};

// The table by megahertz; no field for the rest.
constexpr std::size_t kMegahertzLimit = 100;
constexpr std::array<std::string_view, kMegahertzLimit> MakeBandByMegahertz() {
    std::array<std::string_view, kMegahertzLimit> fields{};
    for (const TBandRow& row : kBandTable) {
        fields[row.Megahertz] = row.Field;
    }
    return fields;
}
constexpr auto kBandByMegahertz = MakeBandByMegahertz();

}  // namespace

std::string_view BandOfFrequency(const TFrequency& frequency) {
    // The megahertz are digits, compared as the number they write where they have one or two:
    // "07" is not the 7 of the table, "144" no row at all.
    const std::string_view megahertz = frequency.Megahertz;
    const auto digit = [&](std::size_t i) { return static_cast<unsigned>(megahertz[i]) - '0'; };
    std::size_t number = kMegahertzLimit;
    if (megahertz.size() == 1) {
        number = digit(0);
    } else if (megahertz.size() == 2 && digit(0) != 0) {
        number = digit(0) * 10 + digit(1);
    }
    return number < kMegahertzLimit ? kBandByMegahertz[number] : std::string_view();
}

}  // namespace corvane
