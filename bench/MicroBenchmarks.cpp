// Google Benchmark figures for the inner steps: one record rewritten by the one-scan rewriting
// and by the step-by-step rule, lines read by the line reader that the baseline uses.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "LineReader.h"
#include "platform/Files.h"
#include "rewriting/FastRewrite.h"
#include "rewriting/RecordRewriting.h"

namespace {

const std::string kTypicalRecord =
    "<CALL:6>DL1ABC <QSO_DATE:8>20070115 <TIME_ON:4>1230 <TIME_OFF:4>1234 <FREQ:8>14.08500 "
    "<MODE:5>PSK31 <RST_SENT:3>599 <RST_RCVD:3>599 <NAME:4>Hans <QTH:7>Hamburg "
    "<COMMENT:7>tnx QSO <EOR>";

// Each comment field adds 19 bytes, so the record's size grows linearly with Count: 100,000
// comments make about 1.9 MB.
std::string RecordWithComments(int count) {
    std::string record = "<CALL:6>DL1ABC <FREQ:8>14.08500 ";
    for (int i = 0; i < count; ++i) {
        record += "<COMMENT:7>tnx QSO ";
    }
    return record + "<EOR>";
}

// The record as the one-scan rewriting finds it in a block: the "<" and the padding after it.
std::string InBlock(const std::string& record) {
    // The record must come first: the caller's view starts at the block's first byte and takes the
    // record and its CR LF, leaving the "<" and the padding readable just behind it.
    return record + "\r\n<" + std::string(corvane::kScanPadding, '\0');
}

corvane::TRewriteOptions CommentOptions() {
    corvane::TRewriteOptions options;
    options.CommentText = "CQ WW ";
    return options;
}

// The view points into the block, which therefore has to live as long as the loop runs.
void ScanTypicalRecord(benchmark::State& state) {
    const std::string block = InBlock(kTypicalRecord);
    const std::string_view bytes(block.data(), kTypicalRecord.size() + 2);
    const corvane::TRewriteOptions options = CommentOptions();
    corvane::FastRewriter rewriter(options);
    corvane::TextBuffer out;
    // A trial outside the timing: if the rewriter turned the record down, the loop would measure
    // the refusal and report it as a rewriting. The return keeps the loop from starting after the
    // error.
    if (rewriter.Rewrite(bytes, false, out).Outcome != corvane::TFastRecord::TOutcome::Kept) {
        state.SkipWithError("the one-scan rewriting did not take the record");
        return;
    }
    for (auto _ : state) {
        // Without this the output of every pass would pile up in the same buffer, and its growth
        // would be timed too.
        out.Clear();
        benchmark::DoNotOptimize(rewriter.Rewrite(bytes, false, out));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(ScanTypicalRecord);

void RewriteTypicalRecord(benchmark::State& state) {
    const corvane::TRewriteOptions options = CommentOptions();
    for (auto _ : state) {
        // Each pass starts from a fresh copy, so a change the call makes to its record cannot
        // reach the next pass. The copying is part of the measured time.
        std::string record = kTypicalRecord;
        benchmark::DoNotOptimize(corvane::RewriteRecord(record, options));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kTypicalRecord.size()));
}
BENCHMARK(RewriteTypicalRecord);

// Shows how the cost grows with the number of comments in one record. The sizes run from 10 to
// 100,000 in steps of ten, and Complexity fits a growth curve to the times, with the comment count
// as N.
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

// Reads a file of 100,000 equal lines from start to end in each pass. Writing and opening it
// happen outside the timed loop.
void ReadLines(benchmark::State& state) {
    const auto path = std::filesystem::temp_directory_path() / "corvane-bench-lines.adi";
    {
        // The inner scope closes the stream, which writes out its last buffered bytes; the size
        // taken below and the reader would otherwise miss them.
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
        // The reader stays at the end of its input once it has got there, so without going back
        // every pass after the first would read no line.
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
