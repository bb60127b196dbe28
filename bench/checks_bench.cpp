// Answers judged per second by each check plug-in family, and the spelling comparison's cost per
// word pair. The plug-ins are loaded from the build's binary folder, as the scheme loads them.
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <string>
#include <vector>

#include "../checks/inc/check_function_t.h"
#include "COrfoCheck.h"

namespace {

// A key and the answer given for it, both passed to the check function as text.
struct Answer {
    const char* key;
    const char* answer;
};

// Names the plug-in library and the exported check function. The two parameters are passed
// unchanged to every call of that function.
struct Family {
    const char* plugin;
    const char* function;
    int32_t numberParam;
    const char* textParam;
    std::vector<Answer> answers;
};

// Typical keys and answers of each kind of task, right and wrong ones mixed.
const Family kFamilies[] = {
    {"ProbeA", "CheckDichotomic", 0, "", {{"135", "21"}, {"24", "10"}, {"1", "2"}, {"13", "5"}}},
    {"ProbeA", "CheckPolitomic", 0, "", {{"135", "21"}, {"1234", "15"}, {"2", "3"}, {"9", "0"}}},
    {"ProbeC", "CheckDefault", 0, "", {{"", "3"}, {"", "2"}, {"", "03"}, {"", ""}}},
    {"ProbeB",
     "CheckNumberLetterPair",
     0,
     "",
     {{"1А2Б3В4Г", "1А2Б3В4Г"}, {"1А2Б3В4Г", "4Г3В2Б1А"}, {"1А2Б3В4Г", "1Б2А3В4Г"}}},
    {"ProbeB",
     "CheckSymbolPairNoError",
     0,
     "",
     {{"1357", "1357"}, {"1357", "135"}, {"1357", "13579"}, {"246", "1246"}}},
    {"ProbeB",
     "CheckListPolytomic",
     0,
     "",
     {{"кот,пёс,мышь", "мышь,кот,пёс"}, {"кот,пёс,мышь", "кот"}, {"лев,тигр", "тигр,лев,волк"}}},
    {"ProbeB",
     "CheckNumber",
     0,
     "",
     {{"125", "125"}, {"--17", "-17"}, {"2048", "2084"}, {"7", "007"}}},
    {"ProbeB",
     "CheckFractional",
     0,
     "",
     {{"0,5", "0.5"}, {"3,14", "3,14"}, {"-2,75", "-2.7"}, {"1e-3", "0,001"}}},
    {"ProbeB",
     "CheckInterval",
     0,
     "",
     {{"[1;5]", "3"}, {"(0,5;1,5)", "1,5"}, {"[1;2][4;5]", "4,5"}, {"[10;20)", "25"}}},
    {"ProbeB",
     "CheckOrthography",
     0,
     "",
     {{"молоко", "малако"},
      {"лестница", "лесница"},
      {"дерево", "тирифа"},
      {"подъезд", "подьезд"},
      {"электростанция", "електростанцыя"}}},
    {"ProbeB",
     "CheckCyrCommaOrfo",
     0,
     "",
     {{"молоко,корова,лестница,дерево,касса", "малако,карова,лесница,дерева,каса"},
      {"север,юг,запад,восток,солнце,ветер,дождь", "сивер,юк,запат,васток,сонце,ветир,дошть"}}},
    {"ProbeB",
     "CheckInplaceSymbol",
     0,
     "",
     {{"АБВГД", "АБВГД"}, {"АБВГД", "АБГВД"}, {"31425", "3142"}, {"2413", "24135"}}},
    {"ProbeB",
     "CheckNumberEqualOrLess",
     0,
     "1>1;2>2-3",
     {{"12345", "12345"}, {"12345", "12355"}, {"12345", "123"}, {"12345", "1"}}},
    {"ProbeB",
     "CheckSymbolsRepeated",
     100,
     "",
     {{"123", "3211"}, {"123", "124"}, {"4567", "45"}, {"123", "1234"}}},
    {"ProbeB",
     "CheckMatrix",
     0,
     "2",
     {{R"([{"line":"1","answers":["4","7"]},{"line":"2","answers":["1",""]}])",
       R"([{"line":"2","answers":["1",""]},{"line":"1","answers":["4","7"]}])"},
      {"[1;2;3][4;5;6][7;8;9]", "[1;2;3][4;6;5][7;8;0]"},
      {"[1;2][3;4]", "[3;4][1;2]"}}},
    {"ProbeExtended",
     "CheckRoot",
     0,
     "",
     {{"вод", "водный"}, {"лес", "лесник"}, {"гор", "гар"}, {"мир", "мирный"}}},
    {"ProbeExtended",
     "CheckPolitLetter",
     0,
     "",
     {{"абв", "ввааб"}, {"агд", "аг"}, {"бвг", "абвг"}, {"где", "е"}}},
    {"ProbeExtended",
     "CheckBiologyB7B8",
     0,
     "",
     {{"12345", "12345"}, {"12345", "12354"}, {"112233", "11223"}, {"3124", "4321"}}},
    {"ProbeExtended",
     "CheckCyrCommaOrfo",
     0,
     "",
     {{"корова,молоко,сметана,творог", "малако,карова,смитана,тварох"},
      {"кит,акула,дельфин", "кит,акула,дельфин"}}},
};

// Loads the library from QOR_BIN_DIR, so "ProbeA" becomes <bin>/libProbeA.so. RTLD_NOW resolves
// every symbol at load time, so a broken plug-in fails here rather than during timing. RTLD_LOCAL
// keeps the exports of each library apart, and CheckCyrCommaOrfo exists in both ProbeB and
// ProbeExtended.
void JudgeAnswers(benchmark::State& state, const Family& family) {
    const std::string path = std::string(QOR_BIN_DIR) + "/lib" + family.plugin + ".so";
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        state.SkipWithError(("cannot load " + path).c_str());
        return;
    }
    // A null result means the function is not exported; the handle is closed before the benchmark
    // is skipped.
    auto check = reinterpret_cast<check_function_t>(dlsym(handle, family.function));
    if (!check) {
        state.SkipWithError("function not exported");
        dlclose(handle);
        return;
    }
    for (auto _ : state) {
        for (const Answer& a : family.answers) {
            // The score is reset before every call. Passing the return value and the score to
            // DoNotOptimize keeps the compiler from discarding the calls.
            int32_t score = 2;
            benchmark::DoNotOptimize(
                check(2, family.numberParam, family.textParam, a.key, a.answer, &score));
            benchmark::DoNotOptimize(score);
        }
    }
    // One item is one judged answer. For example, CheckOrthography with its 5 answers over 1,000
    // iterations counts 5,000, so items per second reads as answers per second.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(family.answers.size()));
    dlclose(handle);
}

// A new COrfoCheck is built for every pair, so the cost per pair includes constructing it. With
// eight pairs, each iteration counts 8 items.
void OrfoWordPair(benchmark::State& state) {
    const Answer pairs[] = {
        {"молоко", "малако"},
        {"дерево", "тирифа"},
        {"касса", "кассса"},
        {"лестница", "лесница"},
        {"ёлка", "ЕЛКА"},
        {"кот", "кто"},
        {"электростанция", "електростанцыя"},
        {"подъезд", "подьезд"},
    };
    for (auto _ : state) {
        for (const Answer& p : pairs) {
            COrfoCheck check;
            benchmark::DoNotOptimize(check.Check(p.key, p.answer, 3));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(std::size(pairs)));
}

// Runs during static initialisation, before the main that BENCHMARK_MAIN defines. It registers one
// benchmark per family under names such as "JudgeAnswers/ProbeB/CheckNumber", then the word-pair
// benchmark.
const bool kRegistered = [] {
    for (const Family& family : kFamilies) {
        const std::string name =
            std::string("JudgeAnswers/") + family.plugin + "/" + family.function;
        benchmark::RegisterBenchmark(name.c_str(), JudgeAnswers, family);
    }
    benchmark::RegisterBenchmark("OrfoWordPair", OrfoWordPair);
    return true;
}();

}  // namespace

// Defines main, which parses the command-line flags and runs every benchmark registered above.
BENCHMARK_MAIN();
