// Google Benchmark figures for the inner steps: one record rewritten, lines read.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "LineReader.h"
#include "platform/Files.h"
#include "rewriting/RecordRewriting.h"

namespace {

const std::string kTypicalRecord =
    "<CALL:6>DL1ABC <QSO_DATE:8>20070115 <TIME_ON:4>1230 <TIME_OFF:4>1234 <FREQ:8>14.08500 "
    "<MODE:5>PSK31 <RST_SENT:3>599 <RST_RCVD:3>599 <NAME:4>Hans <QTH:7>Hamburg "
    "<COMMENT:7>tnx QSO <EOR>";

std::string RecordWithComments(int count) {
    std::string record = "<CALL:6>DL1ABC <FREQ:8>14.08500 ";
    for (int i = 0; i < count; ++i) {
        record += "<COMMENT:7>tnx QSO ";
    }
    return record + "<EOR>";
}

void RewriteTypicalRecord(benchmark::State& state) {
    corvane::TRewriteOptions options;
    options.CommentText = "CQ WW ";
    for (auto _ : state) {
        std::string record = kTypicalRecord;
        benchmark::DoNotOptimize(corvane::RewriteRecord(record, options));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kTypicalRecord.size()));
}
BENCHMARK(RewriteTypicalRecord);

void RewriteRecordWithManyComments(benchmark::State& state) {
    const std::string source = RecordWithComments(static_cast<int>(state.range(0)));
    corvane::TRewriteOptions options;
    for (auto _ : state) {
        std::string record = source;
        benchmark::DoNotOptimize(corvane::RewriteRecord(record, options));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(source.size()));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(RewriteRecordWithManyComments)->RangeMultiplier(10)->Range(10, 100'000)->Complexity();

void ReadLines(benchmark::State& state) {
    const auto path = std::filesystem::temp_directory_path() / "corvane-bench-lines.adi";
    {
        std::ofstream file(path, std::ios::binary);
        for (int i = 0; i < 100'000; ++i) {
            file << kTypicalRecord << "\r\n";
        }
    }
    const auto bytes = static_cast<std::int64_t>(std::filesystem::file_size(path));
    corvane::SourceFile source = corvane::SourceFile::Open(path.string());
    corvane::LineReader reader(source);
    std::string line;
    corvane::LineBreak lineBreak{};
    for (auto _ : state) {
        reader.Restart();
        while (reader.ReadLine(line, lineBreak)) {
            benchmark::DoNotOptimize(line.data());
        }
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    std::filesystem::remove(path);
}
BENCHMARK(ReadLines);

}  // namespace

BENCHMARK_MAIN();
