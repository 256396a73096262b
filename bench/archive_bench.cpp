/** @file archive_bench.cpp
 * Read throughput of a large archive member, packed and stored, through the
 * data-file operations, against a plain file read of the same bytes in the
 * same run.
 */
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "archive/archive_writer.h"
#include "media/datafile.h"
#include "media/window.h"

namespace {

// 32 MiB per member, read in 64 KiB chunks, so one pass is 33554432 / 65536 = 512 reads.
constexpr size_t kMemberSize = 32u << 20;
constexpr size_t kChunk = 64u << 10;

// Absolute path of the scratch directory that set_up makes; every benchmark and the clean-up in
// main build their paths from it.
std::string g_dir;

/// Picture-like bytes: runs and repeated rows with some noise, which pack
/// to about a third.
std::vector<uint8_t> member_bytes() {
    // The fixed seed makes every run write the same bytes, so archive sizes and rates can be
    // compared across runs.
    std::mt19937 gen(1);
    std::vector<uint8_t> v;
    v.reserve(kMemberSize);
    std::vector<uint8_t> row(1024);
    while (v.size() < kMemberSize) {
        // One row in four is rewritten: each byte becomes random with a chance of 1 in 8,
        // otherwise the previous value plus one (wrapping at 255). The other rows repeat the last
        // one unchanged.
        if (gen() % 4 == 0)
            for (uint8_t& b : row) b = static_cast<uint8_t>(gen() % 8 == 0 ? gen() : b + 1);
        v.insert(v.end(), row.begin(), row.end());
    }
    v.resize(kMemberSize);
    return v;
}

void write_file(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    // Any open or write failure stops the run, since the benchmarks need the file whole.
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) std::abort();
    std::fclose(f);
}

void set_up() {
    // mkdtemp fills in the XXXXXX in place, relative to the working directory; the cwd is prefixed
    // below so that g_dir stays valid as an absolute path.
    char pattern[] = "bench_archiveXXXXXX";
    if (!mkdtemp(pattern)) std::abort();
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd)) std::abort();
    g_dir = std::string(cwd) + "/" + pattern;
    std::vector<uint8_t> data = member_bytes();
    write_file(g_dir + "/plain.bin", data);
    // The same member goes into two archives: format 1 is written as stored.dat and format 3 as
    // packed.dat. Both use the key "bench", which SetArchiveKey repeats below.
    for (int version : {1, 3}) {
        ArchiveNode root;
        root.is_directory = true;
        ArchiveNode member;
        member.name = "member.bin";
        member.data = data;
        root.children.push_back(member);
        std::vector<uint8_t> bytes;
        std::string error;
        if (!BuildArchive(root, version, "bench", &bytes, &error)) std::abort();
        write_file(g_dir + (version == 1 ? "/stored.dat" : "/packed.dat"), bytes);
        std::printf("%s archive: %zu bytes for a %zu-byte member\n", version == 1 ? "stored" : "packed",
                    bytes.size(), data.size());
    }
    // These data-file settings are made after both archives exist. read_member names an archive by
    // its bare name ("stored", "packed"), and the extension "dat" is set here.
    SetArchiveLookup(1);
    SetArchiveExtension("dat");
    SetArchiveKey("bench");
}

void BM_PlainFileRead(benchmark::State& state) {
    std::vector<uint8_t> buf(kChunk);
    // The file is reopened on every iteration, so the open cost is counted just as it is in
    // read_member.
    for (auto _ : state) {
        FILE* f = std::fopen((g_dir + "/plain.bin").c_str(), "rb");
        size_t total = 0, n;
        while ((n = std::fread(buf.data(), 1, buf.size(), f)) > 0) total += n;
        std::fclose(f);
        if (total != kMemberSize) state.SkipWithError("short read");
        benchmark::DoNotOptimize(buf.data());
    }
    // This sets the bytes_per_second counter that RatioReporter collects.
    state.SetBytesProcessed(int64_t(state.iterations()) * kMemberSize);
}

void read_member(benchmark::State& state, const char* archive) {
    std::vector<uint8_t> buf(kChunk);
    std::string path = g_dir + "/" + archive + "/member.bin";
    for (auto _ : state) {
        DataFileHandle h = OpenDataFile(path.c_str());
        size_t total = 0, n;
        while ((n = ReadDataFile(buf.data(), 1, buf.size(), h)) > 0) total += n;
        CloseDataFile(h);
        if (total != kMemberSize) state.SkipWithError("short read");
        benchmark::DoNotOptimize(buf.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kMemberSize);
}

void BM_StoredMemberRead(benchmark::State& state) { read_member(state, "stored"); }
void BM_PackedMemberRead(benchmark::State& state) { read_member(state, "packed"); }

BENCHMARK(BM_PlainFileRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoredMemberRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PackedMemberRead)->Unit(benchmark::kMillisecond);

/// Console output, plus each run's throughput kept for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // The rate is stored before the console output. Runs without a rate counter are left out of
    // the map.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            auto it = r.counters.find("bytes_per_second");
            if (it != r.counters.end()) rates[r.benchmark_name()] = it->second;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> rates;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    set_up();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // If the plain run was filtered out, operator[] gives 0 and the plain > 0 check skips every
    // ratio. For example, a stored rate of 400e6 against a plain rate of 800e6 prints 0.50.
    double plain = reporter.rates["BM_PlainFileRead"];
    for (const char* name : {"BM_StoredMemberRead", "BM_PackedMemberRead"}) {
        if (plain > 0 && reporter.rates.count(name))
            std::printf("%s: %.0f MB/s, %.2f x the plain file read (%.0f MB/s)\n", name, reporter.rates[name] / 1e6,
                        reporter.rates[name] / plain, plain / 1e6);
    }
    // rmdir only removes an empty directory, so all three files are unlinked first.
    for (const char* f : {"/plain.bin", "/stored.dat", "/packed.dat"}) unlink((g_dir + f).c_str());
    rmdir(g_dir.c_str());
    return 0;
}
