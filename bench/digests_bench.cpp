// Throughput of the checksum and digest wrappers against the libraries they call, on 64 MiB, and
// of the control sum of a package's forms (Text::HashS, an MD5) on many short texts. After the
// usual table it prints, per algorithm, our best time over the library's best time: the goal is
// 1.05 or less.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "BestTimes.h"
#include "CSimpleCRC.h"
#include "Text.h"

namespace {

constexpr size_t kSize = size_t(64) << 20;

const std::vector<char>& Data() {
    static const std::vector<char> data = [] {
        std::vector<char> bytes(kSize);
        uint32_t state = 12345;
        for (char& b : bytes) {
            state = state * 1103515245u + 12345u;
            b = static_cast<char>(state >> 24);
        }
        return bytes;
    }();
    return data;
}

template <class F>
void Run(benchmark::State& state, F digest) {
    const std::vector<char>& data = Data();
    for (auto _ : state)
        digest(data);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kSize));
}

void Crc32_Ours(benchmark::State& state) {
    Run(state, [](const std::vector<char>& d) {
        benchmark::DoNotOptimize(CSimpleCRC::GetCrc32(d.data(), static_cast<unsigned>(d.size())));
    });
}

void Crc32_Zlib(benchmark::State& state) {
    Run(state, [](const std::vector<char>& d) {
        benchmark::DoNotOptimize(
            crc32_z(0, reinterpret_cast<const Bytef*>(d.data()), static_cast<z_size_t>(d.size())));
    });
}

void OpenSslDigest(const EVP_MD* md, const std::vector<char>& d) {
    unsigned char value[EVP_MAX_MD_SIZE];
    unsigned size = 0;
    EVP_Digest(d.data(), d.size(), value, &size, md, nullptr);
    benchmark::DoNotOptimize(value);
}

void Sha1_Ours(benchmark::State& state) {
    Run(state, [](const std::vector<char>& d) {
        benchmark::DoNotOptimize(CSimpleCRC::GetSha1(d.data(), static_cast<unsigned>(d.size())));
    });
}

void Sha1_OpenSsl(benchmark::State& state) {
    Run(state, [](const std::vector<char>& d) { OpenSslDigest(EVP_sha1(), d); });
}

void Sha256_Ours(benchmark::State& state) {
    Run(state, [](const std::vector<char>& d) {
        benchmark::DoNotOptimize(CSimpleCRC::GetSha256(d.data(), static_cast<unsigned>(d.size())));
    });
}

void Sha256_OpenSsl(benchmark::State& state) {
    Run(state, [](const std::vector<char>& d) { OpenSslDigest(EVP_sha256(), d); });
}

void Md5_Ours(benchmark::State& state) {
    const CString text(std::string(Data().data(), Data().size()));
    Run(state, [&](const std::vector<char>&) { benchmark::DoNotOptimize(Text::HashS(text)); });
}

void Md5_OpenSsl(benchmark::State& state) {
    Run(state, [](const std::vector<char>& d) { OpenSslDigest(EVP_md5(), d); });
}

// A form's control sum is taken of a text of a few hundred bytes.
constexpr size_t kFormText = 300;
constexpr size_t kForms = 20000;

void RunForms(benchmark::State& state, void (*digest)(const CString&)) {
    std::vector<CString> texts;
    for (size_t i = 0; i < kForms; ++i)
        texts.emplace_back(std::string(Data().data() + i * kFormText, kFormText - i % 64));
    for (auto _ : state)
        for (const CString& text : texts)
            digest(text);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * int64_t(kForms));
}

void Md5Forms_Ours(benchmark::State& state) {
    RunForms(state, [](const CString& text) { benchmark::DoNotOptimize(Text::HashS(text)); });
}

// The wrapper's context lives on its stack, nothing allocated or looked up per form; the library's
// side likewise fetches its algorithm once and reuses one context, instead of EVP_Digest's context
// made and freed, and algorithm looked up, per form.
void Md5Forms_OpenSsl(benchmark::State& state) {
    static EVP_MD* const md5 = EVP_MD_fetch(nullptr, "MD5", nullptr);
    static EVP_MD_CTX* const context = EVP_MD_CTX_new();
    RunForms(state, [](const CString& text) {
        unsigned char value[EVP_MAX_MD_SIZE];
        unsigned size = 0;
        EVP_DigestInit_ex(context, md5, nullptr);
        EVP_DigestUpdate(context, text.GetString(), size_t(text.GetLength()));
        EVP_DigestFinal_ex(context, value, &size);
        benchmark::DoNotOptimize(value);
    });
}

}  // namespace

int main(int argc, char** argv) {
    Data();
    const std::pair<const char*, void (*)(benchmark::State&)> benchmarks[] = {
        {"Crc32_Ours", Crc32_Ours},       {"Crc32_Zlib", Crc32_Zlib},
        {"Sha1_Ours", Sha1_Ours},         {"Sha1_OpenSsl", Sha1_OpenSsl},
        {"Sha256_Ours", Sha256_Ours},     {"Sha256_OpenSsl", Sha256_OpenSsl},
        {"Md5_Ours", Md5_Ours},           {"Md5_OpenSsl", Md5_OpenSsl},
        {"Md5Forms_Ours", Md5Forms_Ours}, {"Md5Forms_OpenSsl", Md5Forms_OpenSsl},
    };
    for (const auto& [name, function] : benchmarks)
        benchmark::RegisterBenchmark(name, function)->Unit(benchmark::kMillisecond)->Repetitions(5);
    benchmark::Initialize(&argc, argv);
    QorBench::BestTimes reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const auto& best = reporter.Best();
    std::printf("\nOur wrapper / library, best of the repetitions (goal: 1.05 or less)\n");
    for (const char* algorithm : {"Crc32", "Sha1", "Sha256", "Md5", "Md5Forms"}) {
        const std::string ours = std::string(algorithm) + "_Ours";
        const std::string library =
            std::string(algorithm) + (std::string(algorithm) == "Crc32" ? "_Zlib" : "_OpenSsl");
        if (!best.count(ours) || !best.count(library))
            continue;
        std::printf("  %-7s %.3f\n", algorithm, best.at(ours) / best.at(library));
    }
    benchmark::Shutdown();
    return 0;
}
