// The edge cases of every check, run through the plug-ins as the scheme calls them: by file and
// function name, with code page 1251 texts.
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <memory>
#include <string>

#include "PluginLibrary.h"

namespace {

// The host presets the score; a check that matches must overwrite it on every path.
constexpr int32_t kPreset = -777;

// One call and its expected outcome: the plug-in file and exported name to look up, the six
// arguments as the host passes them, and the return and score the call must leave. The score is
// kPreset when the function must not write it.
struct CheckCase {
    const char* plugin;
    const char* function;
    int32_t maxScore;
    int32_t numberParam;
    const char* textParam;
    const char* key;
    const char* answer;
    int32_t result;
    int32_t score;
};

// Loads each plug-in at most once per test, on first use. The library stays loaded for the rest of
// that test because m_libraries belongs to the fixture.
class PluginChecks : public ::testing::Test {
protected:
    // A failed load is reported with the library's path but does not stop the test. The caller's
    // ASSERT_NE on the looked-up function then ends the run.
    check_function_t Function(const char* plugin, const char* function) {
        // operator[] inserts an empty pointer for a new name, which the next lines fill.
        auto& library = m_libraries[plugin];
        if (!library)
            library = std::make_unique<PluginLibrary>(plugin);
        EXPECT_TRUE(library->IsLoaded()) << library->Path();
        return library->Find(function);
    }

    // Every row starts from a fresh kPreset score, so a row expecting kPreset shows the function
    // left the score alone. A null function skips the remaining rows, because ASSERT_NE returns
    // from Run.
    void Run(const CheckCase* begin, const CheckCase* end) {
        for (const CheckCase* c = begin; c != end; ++c) {
            check_function_t f = Function(c->plugin, c->function);
            ASSERT_NE(f, nullptr) << c->plugin << "!" << c->function;
            int32_t score = kPreset;
            const int32_t result =
                f(c->maxScore, c->numberParam, c->textParam, c->key, c->answer, &score);
            EXPECT_EQ(result, c->result) << Describe(*c);
            EXPECT_EQ(score, c->score) << Describe(*c);
        }
    }

    // Deduces the row count from the array, so callers pass a bare array.
    template <size_t N>
    void Run(const CheckCase (&cases)[N]) {
        Run(cases, cases + N);
    }

    // The failure text names plug-in, function, maxScore, numberParam, key and answer. textParam
    // is left out, so rows differing only in it share a description.
    static std::string Describe(const CheckCase& c) {
        return std::string(c.plugin) + "!" + c.function + " M=" + std::to_string(c.maxScore) +
               " N=" + std::to_string(c.numberParam) + " (row " + c.key + " / " + c.answer + ")";
    }

private:
    // Keyed by plug-in name. Each unique_ptr keeps its library alive until the fixture is
    // destroyed.
    std::map<std::string, std::unique_ptr<PluginLibrary>> m_libraries;
};

TEST_F(PluginChecks, DigitMaskAndDefaultChecks) {
    // ProbeA's digit-mask checks and ProbeC's default checks. CheckDefault reads only the answer's
    // leading integer: "03.5" and "3abc" both read 3, "4" fails while the score stays 3, and an
    // empty answer reads 0 and matches a maximum of 0. CheckDichotomic expects the answer to be
    // the mask of the key's digits, and "  +5xyz" shows that leading blanks, a plus sign and
    // trailing text are allowed.
    const CheckCase cases[] = {
        {"ProbeA", "CheckEmpty", 5, 7, "x", "123", "999", 1, 0},
        {"ProbeA", "CheckDichotomic", 2, 0, "", "135", "21", 1, 2},  // bits 0, 2, 4
        {"ProbeA", "CheckDichotomic", 2, 0, "", "135", "135", 0, 2},
        {"ProbeA", "CheckDichotomic", 2, 0, "", "11", "1", 1, 2},  // a repeat sets its bit once
        {"ProbeA", "CheckDichotomic", 2, 0, "", "", "0", 1, 2},
        {"ProbeA", "CheckDichotomic", 2, 0, "", "", "", 1, 2},
        {"ProbeA", "CheckDichotomic", 1, 0, "", "0", "-2147483648", 1, 1},  // '0' is bit 31
        {"ProbeA", "CheckDichotomic", 1, 0, "", "31", "  +5xyz", 1, 1},
        {"ProbeA", "CheckPolitomic", 2, 0, "", "12", "1", 1, 1},
        {"ProbeA", "CheckPolitomic", 2, 0, "", "12", "6", 1, 0},
        {"ProbeA", "CheckPolitomic", 2, 0, "", "0", "0", 1, 1},
        {"ProbeA", "CheckPolitomic", 4, 0, "", "123", "7", 1, 4},
        {"ProbeA", "CheckPolitomic", 0, 0, "", "1", "1", 1, 0},
        {"ProbeC", "CheckEmpty", 5, 7, "x", "123", "999", 1, 0},
        {"ProbeC", "CheckDefault", 3, 0, "", "", "3", 1, 3},
        {"ProbeC", "CheckDefault", 3, 0, "", "", "03.5", 1, 3},
        {"ProbeC", "CheckDefault", 3, 0, "", "", "3abc", 1, 3},
        {"ProbeC", "CheckDefault", 3, 0, "", "", "4", 0, 3},
        {"ProbeC", "CheckDefault", 0, 0, "", "", "", 1, 0},
    };
    Run(cases);
}

TEST_F(PluginChecks, ItemSetChecks) {
    // Set-based checks. CheckNumberLetterPair ignores order and repeats ("2Б1А", "1А1А2Б") but
    // fails an extra pair, and "1АБ" splits into 1А and 1Б. CheckList compares items exactly, so a
    // blank after the comma or a capital letter fails. The Polytomic rows give partial scores. The
    // NoMore rows show textParam "4" raising the score for the same answer from 1 to 2. An empty
    // key keeps the maximum.
    const CheckCase cases[] = {
        {"ProbeB", "CheckNumberLetterPair", 2, 0, "", "1А2Б", "2Б1А", 1, 2},
        {"ProbeB", "CheckNumberLetterPair", 2, 0, "", "1А2Б", "1А1А2Б", 1, 2},
        {"ProbeB", "CheckNumberLetterPair", 2, 0, "", "1А2Б", "1А2Б3В", 0, 2},
        {"ProbeB", "CheckNumberLetterPair", 2, 0, "", "1АБ", "1Б1А", 1, 2},
        {"ProbeB", "CheckSymbolPair", 1, 0, "", "135", "531", 1, 1},
        {"ProbeB", "CheckSymbolPair", 1, 0, "", "135", "1353", 1, 1},
        {"ProbeB", "CheckSymbolPair", 1, 0, "", "135", "13", 0, 1},
        {"ProbeB", "CheckList", 1, 0, "", "кот,пёс", "пёс,кот", 1, 1},
        {"ProbeB", "CheckList", 1, 0, "", "кот,пёс", "пёс, кот", 0, 1},
        {"ProbeB", "CheckList", 1, 0, "", "кот,пёс", "Кот,пёс", 0, 1},
        {"ProbeB", "CheckListPolytomic", 3, 0, "", "а,б,в", "а,г", 1, 1},
        {"ProbeB", "CheckListPolytomic", 3, 0, "", "а,б,в", "в,а,б,г,д", 1, 3},
        {"ProbeB", "CheckSymbolPairPolytomic", 1, 0, "", "123", "", 1, 0},
        {"ProbeB", "CheckNumberLetterPairPolytomic", 2, 0, "", "1А2Б3В", "1А2Г", 1, 0},
        {"ProbeB", "CheckSymbolPairNoMore", 3, 0, "4", "123", "12345", 1, 2},
        {"ProbeB", "CheckSymbolPairNoMore", 3, 0, "", "123", "12345", 1, 1},
        {"ProbeB", "CheckSymbolPairNoMore", 3, 0, "", "123", "1", 1, 1},
        {"ProbeB", "CheckSymbolPairNoError", 3, 0, "", "123", "1245", 1, 0},
        {"ProbeB", "CheckSymbolPairNoError", 3, 0, "", "123", "124", 1, 1},
        {"ProbeB", "CheckListNoError", 3, 0, "", "а,б", "а,б", 1, 3},
        // A key of at most N items against an answer of more keeps M, whatever the items.
        {"ProbeB", "CheckSymbolPairNoMore", 3, 3, "", "123", "6789", 1, 3},
        {"ProbeB", "CheckSymbolPairNoError", 3, 3, "", "123", "6789", 1, 3},
        {"ProbeB", "CheckListNoMore", 2, 3, "", "а,б,в", "г,д,е,ж", 1, 2},
        {"ProbeB", "CheckNumberLetterPairNoError", 2, 3, "", "1А2Б3В", "4Г5Д6Е7Ж", 1, 2},
        {"ProbeB", "CheckSymbolPairNoMore", 3, 0, "", "", "9", 1, 3},
        {"ProbeB", "CheckListNoError", 3, 0, "", "", "x", 1, 3},
        {"ProbeB", "CheckNumberLetterPairNoMore", 2, 0, "", "", "1А", 1, 2},
    };
    Run(cases);
}

TEST_F(PluginChecks, ValueChecks) {
    // CheckNumber compares 64-bit leading integers. CheckFractional turns commas into points and
    // reads "0x10" as 0, so that answer equals key "0" but not "16"; the rows put 0.0000001 inside
    // the tolerance and 0.000001 outside it. CheckSignFractional covers a sign-only key, a signed
    // key and an unsigned key that ignores the answer's sign. CheckInterval covers each bracket
    // kind at both ends, '{' with '#', comma decimals, several intervals and the shifted pairing
    // after ';'. "nan" reads 0, so it lies in [0;1].
    const CheckCase cases[] = {
        {"ProbeB", "CheckEmpty", 4, 1, "t", "к", "о", 1, 0},
        {"ProbeB", "CheckAlphabet", 1, 0, "", "абв", "абв", 1, 1},
        {"ProbeB", "CheckAlphabet", 1, 0, "", "абв", "АБВ", 0, 1},
        {"ProbeB", "CheckAlphabet", 1, 0, "", "абв", "абв ", 0, 1},
        {"ProbeB", "CheckNumber", 1, 0, "", "--5", "-5", 1, 1},
        {"ProbeB", "CheckNumber", 1, 0, "", "12", "12abc", 1, 1},
        {"ProbeB", "CheckNumber", 1, 0, "", "12", "+12", 1, 1},
        {"ProbeB", "CheckNumber", 1, 0, "", "007", "7", 1, 1},
        {"ProbeB", "CheckNumber", 1, 0, "", "5", "-5", 0, 1},
        {"ProbeB", "CheckNumber", 1, 0, "", "4294967296", "0", 0, 1},  // 64-bit, no wrap
        {"ProbeB", "CheckFractional", 1, 0, "", "0,5", ".5", 1, 1},
        {"ProbeB", "CheckFractional", 1, 0, "", "0,5", "0.5000001", 1, 1},
        {"ProbeB", "CheckFractional", 1, 0, "", "0,5", "0.500001", 0, 1},
        {"ProbeB", "CheckFractional", 1, 0, "", "--1,25", "-1.25", 1, 1},
        {"ProbeB", "CheckFractional", 1, 0, "", "16", "0x10", 0, 1},  // reads 0, not 16
        {"ProbeB", "CheckFractional", 1, 0, "", "0", "0x10", 1, 1},
        {"ProbeB", "CheckSignFractional", 1, 0, "", "-2,5", "-2.5", 1, 1},
        {"ProbeB", "CheckSignFractional", 1, 0, "", "-2,5", "2.5", 0, 1},
        {"ProbeB", "CheckSignFractional", 1, 0, "", "2,5", "2,5", 1, 1},
        {"ProbeB", "CheckSignFractional", 1, 0, "", "2,5", "-2,5", 1, 1},
        {"ProbeB", "CheckSignFractional", 1, 0, "", "+", "+17", 1, 1},
        {"ProbeB", "CheckSignFractional", 1, 0, "", "+", "17", 0, 1},
        {"ProbeB", "CheckSignFractional", 1, 0, "", "+2", "+2,0", 1, 1},
        {"ProbeB", "CheckSignFractional", 1, 0, "", "", "", 1, 1},
        {"ProbeB", "CheckInterval", 2, 0, "", "[1;5]", "5", 1, 2},
        {"ProbeB", "CheckInterval", 2, 0, "", "[1;5]", "1", 1, 2},
        {"ProbeB", "CheckInterval", 2, 0, "", "(1;5)", "5", 0, 0},
        {"ProbeB", "CheckInterval", 2, 0, "", "(1;5)", "4,99", 1, 2},
        {"ProbeB", "CheckInterval", 2, 0, "", "[1;5)", "5", 0, 0},
        {"ProbeB", "CheckInterval", 2, 0, "", "(1;5]", "5", 1, 2},
        {"ProbeB", "CheckInterval", 2, 0, "", "(1;5]", "1", 0, 0},
        {"ProbeB", "CheckInterval", 2, 0, "", "{1#5}", "1", 1, 2},
        {"ProbeB", "CheckInterval", 2, 0, "", "[1,5;2,5]", "2,5", 1, 2},
        {"ProbeB", "CheckInterval", 2, 0, "", "[1;2][4;5]", "4,5", 1, 2},
        {"ProbeB", "CheckInterval", 2, 0, "", "[1;2],[4;5]", "4,5", 1, 2},
        {"ProbeB", "CheckInterval", 2, 0, "", "[1;2];[4;5]", "3", 1, 2},  // pairs [0;4]
        {"ProbeB", "CheckInterval", 2, 0, "", "[1;2];[4;5]", "4,5", 0, 0},
        {"ProbeB", "CheckInterval", 2, 0, "", "[-5;5]", "-5", 0, 0},  // read as [5;5]
        {"ProbeB", "CheckInterval", 2, 0, "", "[-5;5]", "5", 1, 2},
        {"ProbeB", "CheckInterval", 2, 0, "", "1;5", "3", 0, 0},  // no bracket, no interval
        {"ProbeB", "CheckInterval", 2, 0, "", "[5;20]", "0x10", 0, 0},
        {"ProbeB", "CheckInterval", 2, 0, "", "[0;1]", "nan", 1, 2},
        {"ProbeB", "CheckInterval", 2, 0, "", "", "0", 0, 0},
        {"ProbeB", "CheckLibrary", 2, 0, "", "", "", 1, 18001},
        {"ProbeB", "CheckLibrary", 0, 3, "x", "", "", 1, 991},
        {"ProbeB", "CheckLibrary", -4, -1, "", "", "", 1, 1},
        {"ProbeB", "CheckOrthography", 2, 0, "", "молоко", "малако", 1, 2},
        {"ProbeB", "CheckOrthography", 2, 0, "", "дерево", "тирифа", 0, 2},
        {"ProbeB", "CheckOrthography", 2, 0, "", "Ёлка", "елка", 1, 2},
        {"ProbeB", "CheckCyrCommaOrfo", 1, 0, "", "молоко,корова", "карова,малако", 1, 1},
        {"ProbeB", "CheckCyrCommaOrfo", 1, 0, "", "молоко,корова", "карова", 0, 1},
        {"ProbeB", "CheckCyrCommaOrfo", 1, 0, "", "молоко,корова", "карова,малако,кот", 0, 1},
        {"ProbeB", "CheckCyrCommaOrfo", 1, 0, "", "молоко,корова", "молоко,тирифа", 0, 1},
    };
    Run(cases);
}

TEST_F(PluginChecks, SubjectChecks) {
    // CheckEnglish and CheckPolitLetter may score below zero: "абвг" against "д" gives 1 - 4 + 0 =
    // -3. For CheckBiologyB7B8, "12354" swaps two digits, two differences, one point. "54321"
    // differs in four places and scores 0. "123$$" equals "123" once the key is padded with '$'.
    // CheckCyrCommaOrfo accepts "корова,молоко," because a trailing comma adds no item.
    const CheckCase cases[] = {
        {"ProbeExtended", "CheckRoot", 1, 0, "", "вод", "вода", 1, 1},
        {"ProbeExtended", "CheckRoot", 1, 0, "", "вод", "водный", 1, 1},
        {"ProbeExtended", "CheckRoot", 1, 0, "", "вод", "во", 0, 1},
        {"ProbeExtended", "CheckRoot", 1, 0, "", "вод", "вад", 0, 1},
        {"ProbeExtended", "CheckRoot", 1, 0, "", "", "всё", 1, 1},
        {"ProbeExtended", "CheckEnglish", 1, 0, "", "cat", "cut", 1, 0},
        {"ProbeExtended", "CheckEnglish", 1, 0, "", "cat", "dog", 1, -2},
        {"ProbeExtended", "CheckEnglish", 1, 0, "", "cat", "cats", 1, 1},
        {"ProbeExtended", "CheckPolitLetter", 3, 0, "", "абв", "ввааб", 1, 3},
        {"ProbeExtended", "CheckPolitLetter", 3, 0, "", "абв", "аг", 1, 1},
        {"ProbeExtended", "CheckPolitLetter", 3, 0, "", "абв", "абвг", 1, 0},
        {"ProbeExtended", "CheckPolitLetter", 1, 0, "", "абвг", "д", 1, -3},
        {"ProbeExtended", "CheckCyrCommaOrfo", 1, 0, "", "корова,молоко", "малако,карова", 1, 1},
        {"ProbeExtended", "CheckCyrCommaOrfo", 1, 0, "", "корова,молоко", "корова", 0, 1},
        {"ProbeExtended", "CheckCyrCommaOrfo", 1, 0, "", "корова,молоко", "корова,молоко,", 1, 1},
        {"ProbeExtended", "CheckCyrCommaOrfo", 1, 0, "", "корова,молоко", "корова,тирифа", 0, 1},
        {"ProbeExtended", "CheckCyrCommaOrfo", 1, 0, "", "x1,y2", "y2,x1", 1, 1},
        {"ProbeExtended", "CheckBiologyB7B8", 2, 0, "", "12345", "12345", 1, 2},
        {"ProbeExtended", "CheckBiologyB7B8", 2, 0, "", "12345", "12355", 1, 1},
        {"ProbeExtended", "CheckBiologyB7B8", 2, 0, "", "12345", "12354", 1, 1},
        {"ProbeExtended", "CheckBiologyB7B8", 2, 0, "", "12345", "54321", 1, 0},
        {"ProbeExtended", "CheckBiologyB7B8", 2, 0, "", "12345", "1234", 1, 1},
        {"ProbeExtended", "CheckBiologyB7B8", 2, 0, "", "12345", "123456", 1, 1},
        {"ProbeExtended", "CheckBiologyB7B8", 2, 0, "", "123", "123$$", 1, 2},
        {"ProbeExtended", "CheckBiologyB7B8", 2, 0, "", "12345", "", 1, 0},
        // The stub never matches and leaves the host's preset score.
        {"ProbeExtended", "CheckInterval", 2, 0, "", "[1;5]", "3", 0, kPreset},
        {"ProbeExtended", "CheckMatrix", 2, 0, "", "[1;2]", "[1;2]", 0, kPreset},
    };
    Run(cases);
}

TEST_F(PluginChecks, PositionalChecks) {
    // Positional checks. CheckInplaceSymbol gives 2 of 3 for one letter missing or extra, and 1
    // for "ВБА", where only "Б" keeps its place. CheckNumberEqualOrLess reads its rules from
    // textParam; with an empty textParam the row expects no match yet a score of 2.
    const CheckCase cases[] = {
        {"ProbeB", "CheckInplaceSymbol", 3, 0, "", "АБВ", "АБВ", 1, 3},
        {"ProbeB", "CheckInplaceSymbol", 3, 0, "", "АБВ", "АБ", 1, 2},
        {"ProbeB", "CheckInplaceSymbol", 3, 0, "", "АБВ", "АБВГ", 1, 2},
        {"ProbeB", "CheckInplaceSymbol", 3, 0, "", "АБВ", "ВБА", 1, 1},
        {"ProbeB", "CheckInplaceList", 3, 0, "", "1,2,3", "1,2,3,4", 1, 3},
        {"ProbeB", "CheckInplaceList", 3, 0, "", "1,2,3", "1,3", 1, 1},
        {"ProbeB", "CheckInplaceSymbolEx", 3, 0, "", "1,2,3", "1 2 3", 1, 3},
        {"ProbeB", "CheckInplaceSymbolEx", 3, 0, "", "1,2,3", "1234", 1, 0},
        {"ProbeB", "CheckInplaceSymbolEx", 3, 0, "", "1,2,3", "132,", 1, 1},
        {"ProbeB", "CheckInplaceListEx", 3, 0, "", "А,Б,В", "А,БВ", 1, 3},
        {"ProbeB", "CheckInplaceListEx", 3, 0, "", "А,Б,В", "АВ", 1, 1},
        {"ProbeB", "CheckSymbolSequence", 3, 0, "", "АБВ", "АБГД", 1, 2},
        {"ProbeB", "CheckListSequence", 3, 0, "", "а,б,в", "а,в", 1, 1},
        {"ProbeB", "CheckInplaceSymbolWithLength", 2, 3, "", "АБВГ", "АБВД", 1, 1},
        {"ProbeB", "CheckInplaceSymbolWithLength", 2, 3, "", "АБВГ", "АДЕЖ", 1, 0},
        {"ProbeB", "CheckInplaceSymbolWithLength", 2, 3, "", "АБВГ", "АБВГ", 1, 2},
        {"ProbeB", "CheckInplaceSymbolWithLength", 5, 3, "", "АБВГ", "АДЕЖ", 1, 3},  // e = 3
        {"ProbeB", "CheckInplaceSymbolWithLength", 5, 3, "", "АБВ", "ГДЕ", 1, 2},    // e = lk first
        {"ProbeB", "CheckInplaceSymbolWithLength", 5, 3, "", "АБВГ", "Б", 1, 1},     // e > 3
        {"ProbeB", "CheckInplaceSymbolWithLength", 2, 7, "", "АБВГ", "АБВГ", 1, 0},
        {"ProbeB", "CheckInplaceSymbolWithLength", 3, 0, "", "АБВГ", "АБ", 1, 1},
        {"ProbeB", "CheckInplaceSymbolWithLength", 3, 100, "", "АБВ", "АБВГ", 1, 0},
        {"ProbeB", "CheckInplaceSymbolWithLength", 3, 100, "", "АБВ", "АБ", 1, 2},
        {"ProbeB", "CheckNumberInplace", 2, 0, "", "12 345", "12345", 1, 2},
        {"ProbeB", "CheckNumberInplace", 2, 0, "", "12 345", "12346", 1, 1},
        {"ProbeB", "CheckNumberInplace", 2, 0, "", "12 345", "123456", 1, 1},
        {"ProbeB", "CheckNumberInplace", 2, 0, "", "12 345", "99999", 1, 0},
        {"ProbeB", "CheckNumberInplace", 2, 0, "", "12 345", "1234", 1, 1},
        {"ProbeB", "CheckNumberInplace", 3, 0, "", "12 345", "12999", 1, 1},
        {"ProbeB", "CheckSequence", 3, 0, "", "314", "3141", 1, 3},
        {"ProbeB", "CheckSequence", 3, 0, "", "314", "31", 0, 3},
        {"ProbeB", "CheckSequence", 3, 1, "", "314", "314", 1, 3},
        {"ProbeB", "CheckSequence", 3, 1, "", "314", "315", 1, 2},
        {"ProbeB", "CheckSequence", 3, 1, "", "314", "3145", 1, 1},
        {"ProbeB", "CheckSequence", 3, 1, "", "314", "999", 1, 0},
        {"ProbeB", "CheckSequence", 3, 1, "", "314", "3", 1, 0},  // padded with '*': 2 > 1
        {"ProbeB", "CheckOrderedSequenceNoExtra", 3, 0, "", "АБВ", "АБ", 0, 0},
        {"ProbeB", "CheckOrderedSequenceNoExtra", 3, 0, "", "АБВ", "АБВГ", 1, 2},
        {"ProbeB", "CheckOrderedSequenceNoExtra", 3, 0, "", "АБВ", "ВБА", 1, 1},
        {"ProbeB", "CheckUnorderedSequenceNoExtra", 3, 0, "", "1-2-3", "3,2,1", 1, 3},
        {"ProbeB", "CheckUnorderedSequenceNoExtra", 3, 0, "", "1-2-3", "1,2,3,4", 0, 0},
        {"ProbeB", "CheckUnorderedSequenceNoExtra", 3, 0, "", "1-2-3", "1,1", 1, 2},
        {"ProbeB", "CheckUnorderedSequenceNoExtra", 3, 0, "", "1-2-3", "4", 1, 0},
        {"ProbeB", "CheckNumberEqualOrLess", 3, 0, "1>1;2>2-3", "12345", "12355", 1, 2},
        {"ProbeB", "CheckNumberEqualOrLess", 3, 0, "1>1;2>2-3", "12345", "123", 1, 1},
        {"ProbeB", "CheckNumberEqualOrLess", 3, 0, "1>1;2>2-3", "12345", "1", 0, 0},
        {"ProbeB", "CheckNumberEqualOrLess", 3, 0, "1>1;2>2-3", "12345", "123456", 1, 0},
        {"ProbeB", "CheckNumberEqualOrLess", 3, 0, "1>1;2>2-3", "12345", "12345", 1, 3},
        {"ProbeB", "CheckNumberEqualOrLess", 3, 0, "", "12345", "12355", 0, 2},
        {"ProbeB", "CheckNumberEqualOrLess", 3, 0, "1>1;", "12345", "12", 0, 0},     // rule closed
        {"ProbeB", "CheckNumberEqualOrLess", 3, 0, "=1>2", "12345", "12300", 1, 3},  // '1' dropped
        {"ProbeB", "CheckNumberEqualOrLess", 3, 0, "5>1", "12345", "12340", 1, 0},
    };
    Run(cases);
}

TEST_F(PluginChecks, RepeatedSymbolAndPairChecks) {
    // For CheckSymbolsRepeated, "124" against "123" scores 1 under numberParam 0, 1 and 100, since
    // one foreign character replaces one missing one before any numberParam rule. "12" scores 0, 1
    // and 2 - 1 = 1. "1234" scores 1 only when numberParam equals its one foreign character. For
    // CheckSequencePairsCombinations, "АВБГ" finds one character in each half, t = 2, score 0.
    // "АБВ" is one short with a complete first half and scores 1.
    const CheckCase cases[] = {
        {"ProbeB", "CheckSymbolsRepeated", 2, 0, "", "123", "3211", 1, 2},
        {"ProbeB", "CheckSymbolsRepeated", 2, 0, "", "123", "123", 1, 2},
        {"ProbeB", "CheckSymbolsRepeated", 2, 0, "", "123", "124", 1, 1},
        {"ProbeB", "CheckSymbolsRepeated", 2, 1, "", "123", "124", 1, 1},
        {"ProbeB", "CheckSymbolsRepeated", 2, 100, "", "123", "124", 1, 1},
        {"ProbeB", "CheckSymbolsRepeated", 2, 0, "", "123", "12", 1, 0},
        {"ProbeB", "CheckSymbolsRepeated", 2, 1, "", "123", "12", 1, 1},
        {"ProbeB", "CheckSymbolsRepeated", 2, 100, "", "123", "12", 1, 1},
        {"ProbeB", "CheckSymbolsRepeated", 2, 0, "", "123", "1234", 1, 0},
        {"ProbeB", "CheckSymbolsRepeated", 2, 1, "", "123", "1234", 1, 1},
        {"ProbeB", "CheckSymbolsRepeated", 2, 100, "", "123", "1234", 1, 0},
        {"ProbeB", "CheckSymbolsRepeated", 2, 0, "", "123", "45", 1, 0},
        {"ProbeB", "CheckSymbolsRepeated", 2, 1, "", "123", "45", 1, 0},
        {"ProbeB", "CheckSymbolsRepeated", 2, 100, "", "123", "45", 1, 0},
        {"ProbeB", "CheckSequencePairsCombinations", 2, 0, "", "АБВГ", "БАГВ", 1, 2},
        {"ProbeB", "CheckSequencePairsCombinations", 2, 0, "", "АБВГ", "АБГД", 1, 1},
        {"ProbeB", "CheckSequencePairsCombinations", 2, 0, "", "АБВГ", "АВБГ", 1, 0},
        {"ProbeB", "CheckSequencePairsCombinations", 2, 0, "", "АБВГ", "АБВ", 1, 1},
        {"ProbeB", "CheckSequencePairsCombinations", 2, 0, "", "АБВГ", "АБ", 1, 0},
        {"ProbeB", "CheckSequencePairsCombinations", 2, 0, "", "АБВГ", "АБВГД", 1, 1},
        {"ProbeB", "CheckSequencePairsCombinations", 2, 0, "", "АБВ", "БАВ", 0, 0},
        {"ProbeB", "CheckSequencePairsCombinations", 2, 0, "", "АБВГ#БАВГ", "БАВГ", 1, 2},
        {"ProbeB", "CheckSequencePairsCombinations", 2, 0, "", "#АБВГ", "ВГАБ", 0,
         0},  // a leading '#' stays: odd
    };
    Run(cases);
}

// Key lines 1 (4, 7) and 2 (1, empty), as the task check passes structured answers.
constexpr const char* kJsonKey =
    R"([{"line":"1","answers":["4","7"]},{"line":"2","answers":["1",""]}])";

// Rows that must hold in every mode. Equal and reordered JSON entries match, and the bracket form
// equals the same values written as JSON. An empty or malformed answer, or a key without numbers,
// gives no match with score 0.
TEST_F(PluginChecks, MatrixEqualityAndParsing) {
    // The entries of kJsonKey in the opposite order.
    const char* reordered = R"([{"line":"2","answers":["1",""]},{"line":"1","answers":["4","7"]}])";
    // The entry whose line is "1" with its second answer "8" instead of "7".
    const char* differing = R"([{"line":"1","answers":["4","8"]},{"line":"2","answers":["1",""]}])";
    // A single entry whose answers are both empty.
    const char* allEmpty = R"([{"line":"1","answers":["",""]}])";
    // The same values as "[1;2][3;4]", so bracket and JSON forms can be compared.
    const char* bracketKey =
        R"([{"line":"1","answers":["1","2"]},{"line":"2","answers":["3","4"]}])";
    // Modes 0 to 4 and 9 all run the same rows. Mode 9 treats a differing answer unlike the
    // others, as the separate rows after the loop show.
    for (int32_t mode : {0, 1, 2, 3, 4, 9}) {
        const CheckCase cases[] = {
            {"ProbeB", "CheckMatrix", 2, mode, "", kJsonKey, kJsonKey, 1, 2},
            {"ProbeB", "CheckMatrix", 2, mode, "", kJsonKey, reordered, 1, 2},
            {"ProbeB", "CheckMatrix", 2, mode, "", bracketKey, "[1;2][3;4]", 1, 2},
            {"ProbeB", "CheckMatrix", 2, mode, "", "[1;2][3;4]", "{1#2}(3;4)", 1, 2},
            {"ProbeB", "CheckMatrix", 2, mode, "", kJsonKey, "", 0, 0},
            {"ProbeB", "CheckMatrix", 2, mode, "", "нет чисел", "[1;2]", 0, 0},
            // Not an array of objects with a "line" string and an "answers" array of strings.
            {"ProbeB", "CheckMatrix", 2, mode, "", kJsonKey, R"({"line":"1","answers":["4"]})", 0,
             0},
            {"ProbeB", "CheckMatrix", 2, mode, "", kJsonKey, R"([{"line":1,"answers":["4"]}])", 0,
             0},
            {"ProbeB", "CheckMatrix", 2, mode, "", kJsonKey, R"([{"line":"1","answers":[4]}])", 0,
             0},
            {"ProbeB", "CheckMatrix", 2, mode, "", kJsonKey, R"([{"line":"1","answers":["4")", 0,
             0},
            {"ProbeB", "CheckMatrix", 2, mode, "", kJsonKey, R"([{"line":"1"}])", 0, 0},
        };
        // Describe prints numberParam as N=, so a failing row names its mode.
        Run(cases);
    }
    // Only modes 3 and 4 are run against a differing cell and an all-empty answer, each rejecting
    // with score 0. Mode 9 returns 0 but keeps the maximum score 2 for the differing answer.
    const CheckCase notEqual[] = {
        {"ProbeB", "CheckMatrix", 2, 3, "", kJsonKey, differing, 0, 0},
        {"ProbeB", "CheckMatrix", 2, 4, "", kJsonKey, differing, 0, 0},
        {"ProbeB", "CheckMatrix", 2, 3, "", kJsonKey, allEmpty, 0, 0},
        {"ProbeB", "CheckMatrix", 2, 9, "", kJsonKey, differing, 0, 2},  // unknown mode
    };
    Run(notEqual);
}

// Worked through the row-matching rules by hand: the pair codes, row codes and counters each
// mode reads.
TEST_F(PluginChecks, MatrixRowMatchingModes) {
    // Each group runs one key and answer through several modes and textParam values. textParam
    // bounds how many errors a row may carry, so the same answer matches under one limit and fails
    // under a smaller one.
    const CheckCase cases[] = {
        // One cell wrong in line 2. Strict: codes 0 then 8 (C[0] = 1, C[6] = 1), E = -1.
        {"ProbeB", "CheckMatrix", 2, 0, "1", "[1;2][3;4]", "[1;2][3;5]", 1, 1},
        {"ProbeB", "CheckMatrix", 2, 0, "", "[1;2][3;4]", "[1;2][3;5]", 0, 0},   // limit 0
        {"ProbeB", "CheckMatrix", 2, 1, "1", "[1;2][3;4]", "[1;2][3;5]", 0, 0},  // V = {8}
        // Loose: codes 0 then 2 (C[0] = 1, C[3] = 1), E = 1 raised to 2.
        {"ProbeB", "CheckMatrix", 2, 2, "1", "[1;2][3;4]", "[1;2][3;5]", 1, 1},
        {"ProbeB", "CheckMatrix", 2, 2, "2", "[1;2][3;4]", "[1;2][3;5]", 1, 1},
        // Lines swapped: both rows match shifted, C[4] = 2, S2 = 2, Q = 1.
        {"ProbeB", "CheckMatrix", 3, 0, "2", "[1;2][3;4]", "[3;4][1;2]", 1, 1},
        {"ProbeB", "CheckMatrix", 3, 0, "1", "[1;2][3;4]", "[3;4][1;2]", 0, 0},
        {"ProbeB", "CheckMatrix", 3, 1, "2", "[1;2][3;4]", "[3;4][1;2]", 1, 2},
        // A surplus answer row: code 8 in phase 3, C[6] = 1 = number of key rows.
        {"ProbeB", "CheckMatrix", 2, 0, "1", "[1;2]", "[1;2][5;6]", 0, 0},
        {"ProbeB", "CheckMatrix", 2, 2, "1", "[1;2]", "[1;2][5;6]", 1, 0},
        // An empty answer row leaves the strict matching: C[5] = 1, Z = 1, E = 1.
        {"ProbeB", "CheckMatrix", 2, 0, "1", "[1;2][3;4]", "[1;2][;]", 1, 1},
    };
    Run(cases);
}

// maxScore 1 gives 9001 and numberParam 1 adds 900. So 9901 shows that the null text added nothing
// and was not read.
TEST_F(PluginChecks, CheckLibraryAcceptsNullTextParameter) {
    check_function_t f = Function("ProbeB", "CheckLibrary");
    ASSERT_NE(f, nullptr);
    int32_t score = kPreset;
    EXPECT_EQ(f(1, 1, nullptr, "", "", &score), 1);
    EXPECT_EQ(score, 9901);
}

// '(c - 49) mod 32' on a signed byte goes negative for '0' and every byte above 0x7F; the mask
// must still be the one bit the modulo rule names, with no undefined shift.
TEST_F(PluginChecks, DigitMaskShiftDefinedForEveryByte) {
    check_function_t f = Function("ProbeA", "CheckDichotomic");
    ASSERT_NE(f, nullptr);
    // Starts at 1 because byte 0 would end the key text at once.
    for (int byte = 1; byte <= 255; ++byte) {
        // The value the byte has as a signed char.
        const int signedCode = byte < 128 ? byte : byte - 256;
        // Adding 32 and taking the remainder again maps negative remainders into 0 to 31. '0' (48)
        // gives -1, then 31. Byte 192 gives -64 - 49 = -113, remainder -17, then 15.
        const int bit = ((signedCode - 49) % 32 + 32) % 32;
        // Bit 31 is the 32-bit mask with only its top bit set, which as a signed number is
        // INT32_MIN. Every other bit is a plain power of two.
        const int64_t mask = bit == 31 ? INT32_MIN : (int64_t{1} << bit);
        const char key[2] = {static_cast<char>(byte), '\0'};
        int32_t score = kPreset;
        // Only the match is checked. The answer text is the decimal form of the mask.
        EXPECT_EQ(f(1, 0, "", key, std::to_string(mask).c_str(), &score), 1) << byte;
    }
}

// M × 9000 leaves the 32-bit range for a large M; the report wraps as the host's integers do
// instead of overflowing.
TEST_F(PluginChecks, CheckLibraryLargeScoreWrapsInsteadOfOverflowing) {
    check_function_t f = Function("ProbeB", "CheckLibrary");
    ASSERT_NE(f, nullptr);
    int32_t score = kPreset;
    EXPECT_EQ(f(INT32_MAX, 1, "x", "", "", &score), 1);
    // Unsigned arithmetic wraps modulo 2^32, keeping the same low 32 bits WrapScore keeps after
    // each step. The conversion then reads those bits as a signed value.
    const uint32_t expected = static_cast<uint32_t>(INT32_MAX) * 9000u + 1u + 900u + 90u;
    EXPECT_EQ(score, static_cast<int32_t>(expected));
}

}  // namespace
