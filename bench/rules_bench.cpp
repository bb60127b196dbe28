// One rule's evaluation against muParser evaluating the same arithmetic and comparison, the cost
// of compiling a rule, and the check of a package of 10,000 forms against the demo scheme's rules
// (forms per second). The program ends by printing how many times slower a rule's run is than
// muParser's evaluation, best time against best time over the repetitions (the goal: at most 3).
#include <benchmark/benchmark.h>
#include <muParser.h>

#include <cstdio>

#include "BestTimes.h"
#include "CMacroTree.h"
#include "CScheme.h"
#include "CSheetValue.h"
#include "CSheetValueArray.h"
#include "CSubject.h"
#include "CSubjectArray.h"
#include "CSubjectSheetArray.h"
#include "CTestType.h"
#include "CTestTypeArray.h"
#include "CViewerData.h"
#include "DemoScheme.h"
#include "Notifier.h"

namespace {

// Both sides compute the same: an arithmetic term compared with a bound.
const char* const RuleText = "int a; int b; return a + b * 2 - 3 > 10;";
const char* const ParserText = "a + b * 2 - 3 > 10";

struct Rule {
    Rule() {
        tree.CreateTree(RuleText);
        a = &tree.GetMainParams()->FindVariable("a")->GetValue();
        b = &tree.GetMainParams()->FindVariable("b")->GetValue();
        *b = 4;
    }
    int Run(int value) {
        *a = value;
        tree.Execute(nullptr);
        return tree.GetMainParams()->GetResult().GetBool();
    }
    MACRO::CMacroTree tree;
    MACRO::CArgument* a;
    MACRO::CArgument* b;
};

struct Parser {
    Parser() {
        parser.DefineVar("a", &a);
        parser.DefineVar("b", &b);
        parser.SetExpr(ParserText);
        b = 4;
    }
    int Run(int value) {
        a = value;
        return parser.Eval() != 0;
    }
    mu::Parser parser;
    double a = 0;
    double b = 0;
};

void BM_RuleEvaluation(benchmark::State& state) {
    Rule rule;
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(rule.Run(i++ & 15));
}
BENCHMARK(BM_RuleEvaluation)->Repetitions(5);

void BM_MuParserEvaluation(benchmark::State& state) {
    Parser parser;
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(parser.Run(i++ & 15));
}
BENCHMARK(BM_MuParserEvaluation)->Repetitions(5);

void BM_RuleCompilation(benchmark::State& state) {
    for (auto _ : state) {
        MACRO::CMacroTree tree;
        benchmark::DoNotOptimize(tree.CreateTree(RuleText));
    }
}
BENCHMARK(BM_RuleCompilation);

// The demo sheets carry no image numbers, so every check warns once; nobody reads it here.
struct SilentNotifier : Platform::INotifier {
    int MessageBox(const CString&, const CString&, UINT) override { return IDOK; }
};

// Error-list mode: every form of the package runs every rule of its sheet.
void BM_PackageCheck(benchmark::State& state) {
    SilentNotifier notifier;
    Platform::SetNotifier(&notifier);
    namespace Demo = QorTest::Demo;
    const auto scheme = Demo::MakeScheme();
    const auto subject = scheme->GetTestTypes()
                             ->GetByCode(Demo::UnifiedTestTypeCode)
                             ->GetSubjects()
                             ->GetByCode(Demo::RussianSubjectCode);
    CSheetValueArray package;
    package.Init(scheme.get(), nullptr);
    const long forms = 10000;
    for (long i = 0; i < forms; ++i) {
        _smart_ptr_t<CSheetValue> form(new CSheetValue);
        form->Init(scheme.get(), subject->GetSheets()->Get(static_cast<unsigned long>(i % 2)).get(),
                   nullptr);
        package.Add(form);
    }
    for (auto _ : state) {
        CViewerData errors;
        int ok = 0;
        benchmark::DoNotOptimize(
            package.DoCheck(ok, &errors, nullptr, nullptr, nullptr, nullptr, nullptr));
    }
    state.SetItemsProcessed(state.iterations() * forms);
    Platform::SetNotifier(nullptr);
}
BENCHMARK(BM_PackageCheck)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    QorBench::BestTimes reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto& best = reporter.Best();
    const auto rule = best.find("BM_RuleEvaluation");
    const auto parser = best.find("BM_MuParserEvaluation");
    if (rule != best.end() && parser != best.end())
        std::printf(
            "\nrule %.1f ns, muParser %.1f ns per evaluation: ratio %.2f (goal: at most 3)\n",
            rule->second, parser->second, rule->second / parser->second);
    benchmark::Shutdown();
    return 0;
}
