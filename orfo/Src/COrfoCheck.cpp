#include "COrfoCheck.h"

#include <cmath>
#include <string_view>

#include "Notifier.h"

namespace {

struct SkeletonRule {
    const char* fragment;
    const char* replacement;
    int weight;
};

// Applied in this order, each to the result of the rows before it: iotated vowels, vowels,
// voiced consonants. Written as 1251 bytes so every compiler produces the same table.
const SkeletonRule kSkeletonRules[] = {
    {"\xE8\xE0", "\xFF", 0},  // иа -> я
    {"\xE8\xE5", "\xFD", 1},  // ие -> э
    {"\xE8\xEE", "\xE5", 2},  // ио -> е
    {"\xE8\xF3", "\xFE", 3},  // иу -> ю
    {"\xFD", "\xE5", 6},      // э -> е
    {"\xEE", "\xE0", 7},      // о -> а
    {"\xFF", "\xE0", 8},      // я -> а
    {"\xE5", "\xE8", 9},      // е -> и
    {"\xFB", "\xE8", 10},     // ы -> и
    {"\xFE", "\xF3", 11},     // ю -> у
    {"\xE4", "\xF2", 15},     // д -> т
    {"\xE6", "\xF8", 16},     // ж -> ш
    {"\xE7", "\xF1", 17},     // з -> с
    {"\xE1", "\xEF", 18},     // б -> п
    {"\xE2", "\xF4", 19},     // в -> ф
    {"\xE3", "\xEA", 20},     // г -> к
    {"\xF5", "\xEA", 21},     // х -> к
    {"\xF7", "\xF9", 22},     // ч -> щ
};

constexpr int kDoublingWeight = 40;
constexpr int kPairedWeight = 30;

std::string_view View(const CString& text) {
    return text.str();
}

int LongestRun(const std::string& word, char letter) {
    int longest = 0;
    int run = 0;
    for (char c : word) {
        run = c == letter ? run + 1 : 0;
        if (run > longest)
            longest = run;
    }
    return longest;
}

}  // namespace

COrfoCheck::~COrfoCheck() = default;

int COrfoCheck::Check(const CString& key, const CString& answer, int tolerance) {
    const double budget =
        std::floor(static_cast<double>(tolerance) * 0.1111111111111111 * key.GetLength() + 1.0);

    // A checker used again must not count what an earlier comparison left on its stacks.
    _KeyStack = COrfoStack();
    _AnswerStack = COrfoStack();
    _Key = key;
    _Answer = answer;
    _Key.MakeLower();
    _Answer.MakeLower();
    _Tolerance = tolerance;

    CatchExceptions(_Answer);
    CatchExceptions(_Key);
    int errors = 0;

    FillStack(_AnswerStack, _Answer);
    FillStack(_KeyStack, _Key);

    if (_Key != _Answer)
        errors += GetShortageWeight(_KeyStack, _AnswerStack, _Key, _Answer);
    if (_Key != _Answer)
        return 0;

    COrfoChange a;
    COrfoChange k;
    while (!_AnswerStack.IsEmpty() && !_KeyStack.IsEmpty()) {
        _AnswerStack.pop(a);
        _KeyStack.pop(k);
        if (k == a) {
            // Both words made the same substitution at the same place: it costs nothing.
            SingleReverseChange(_Answer, a);
            SingleReverseChange(_Key, k);
        } else if (k.Weight < kPairedWeight && a.Weight < kPairedWeight) {
            ++errors;
            if (a > k)
                _KeyStack.push(k);
            else
                _AnswerStack.push(a);
        } else if (k.Weight < kDoublingWeight && a.Weight < kDoublingWeight) {
            _KeyStack.push(k);
            _AnswerStack.push(a);
            errors += _ReconcilePaired();
        } else if (k.Weight == kDoublingWeight || a.Weight == kDoublingWeight) {
            if (k > a) {
                errors += _KeyStack.CutDoublingChange(k, 1);
                _AnswerStack.push(a);
            } else {
                errors += _AnswerStack.CutDoublingChange(a, 1);
                _KeyStack.push(k);
            }
        } else {
            // No row of the skeleton table gives such a pair of weights. The text is spelled in
            // 1251 escapes so that every compiler gives the same bytes.
            AfxMessageBox(CString("\xC3\xEB\xFE\xEA \xE2 \xEF\xF0\xEE\xE2\xE5\xF0\xEA\xE5 "
                                  "\xEE\xF0\xF4\xEE\xE3\xF0\xE0\xF4\xE8\xE8.") +
                          " \xD1\xF0\xEE\xF7\xED\xEE \xEE\xE1\xF0\xE0\xF2\xE8\xF2\xE5\xF1\xFC "
                          "\xEA \xF0\xE0\xE7\xF0\xE0\xE1\xEE\xF2\xF7\xE8\xEA\xE0\xEC" +
                          "\r\n" + answer + " " + key);
        }
    }
    errors += _AnswerStack.GetCount() + _KeyStack.GetCount();
    _AnswerStack = COrfoStack();
    _KeyStack = COrfoStack();

    return static_cast<double>(errors) <= budget ? 1 : 0;
}

int COrfoCheck::CatchExceptions(CString& word) {
    word.Replace('\xB8', '\xE5');  // ё -> е
    word.Replace('\xE9', '\xE8');  // й -> и
    word.Replace('\xFA', '\xFC');  // ъ -> ь
    return 1;
}

int COrfoCheck::FillStack(COrfoStack& stack, CString& word) {
    for (const SkeletonRule& rule : kSkeletonRules)
        SingleForwardChange(stack, word, rule.fragment, rule.replacement, rule.weight);

    // Doubled small Cyrillic letters, 'а' to 'я' in code order; longer runs go first, and none
    // can be longer than the longest run there is.
    for (int code = 0xE0; code <= 0xFF; ++code) {
        const char letter = static_cast<char>(code);
        for (int n = LongestRun(word.str(), letter); n >= 2; --n) {
            const CString run(letter, n);
            if (word.Find(run) >= 0)
                SingleForwardChange(stack, word, run, CString(letter), kDoublingWeight);
        }
    }
    return 1;
}

int COrfoCheck::SingleForwardChange(COrfoStack& stack, CString& word, const CString& fragment,
                                    const CString& replacement, int weight) {
    const int fragmentLength = fragment.GetLength();
    if (fragmentLength == 0)
        return 1;
    std::string& text = word.str();
    // The first occurrence is taken each time; nothing before it changes, so a new one can only
    // start where it overlaps the replacement just made.
    int from = 0;
    for (int p; (p = word.Find(fragment, from)) >= 0;) {
        text.replace(static_cast<size_t>(p), static_cast<size_t>(fragmentLength),
                     replacement.str());
        stack.push(COrfoChange(p, fragment, replacement, weight));
        from = std::max(0, p - fragmentLength + 1);
    }
    return 1;
}

int COrfoCheck::SingleReverseChange(CString& word, const COrfoChange& change) {
    word = word.Left(change.Position) + change.Fragment +
           word.Mid(change.Position + change.Replacement.GetLength());
    return 1;
}

int COrfoCheck::GetShortageWeight(COrfoStack& keyStack, COrfoStack& answerStack, CString& key,
                                  CString& answer) {
    const std::string_view k = View(key);
    const std::string_view a = View(answer);

    // Inserting letter p of the longer word into the shorter one at p gives the longer word.
    auto insertionPoint = [](std::string_view longer, std::string_view shorter) {
        for (size_t p = 0; p <= shorter.size(); ++p) {
            if (longer.substr(0, p) != shorter.substr(0, p))
                break;
            if (longer.substr(p + 1) == shorter.substr(p))
                return static_cast<int>(p);
        }
        return -1;
    };

    if (k.size() == a.size() + 1) {
        const int p = insertionPoint(k, a);
        if (p < 0)
            return 0;
        const int weight = 2 * keyStack.GetPrototypeLength(p);
        keyStack.DeleteLetter(p);
        key = answer;
        return weight;
    }
    if (a.size() == k.size() + 1) {
        const int p = insertionPoint(a, k);
        if (p < 0)
            return 0;
        const int weight = 2 * answerStack.GetPrototypeLength(p);
        answerStack.DeleteLetter(p);
        answer = key;
        return weight;
    }
    if (a.size() == k.size()) {
        for (size_t p = 0; p < k.size(); ++p) {
            if (k.substr(0, p) != a.substr(0, p))
                break;
            if (k.substr(p + 1) != a.substr(p + 1))
                continue;
            const int i = static_cast<int>(p);
            const int weight =
                2 * std::min(keyStack.GetPrototypeLength(i), answerStack.GetPrototypeLength(i));
            keyStack.DeleteLetter(i);
            answerStack.DeleteLetter(i);
            answer.Delete(i);
            key = answer;
            return weight;
        }
    }
    return 0;
}

int COrfoCheck::_ReconcilePaired() {
    int count = 0;
    COrfoChange c;
    while (!_KeyStack.IsEmpty() && _KeyStack.GetAt(_KeyStack.GetCount() - 1).Weight > 30) {
        _KeyStack.pop(c);
        if (c.Weight != 31 && c.Weight != 32)
            continue;
        const int same = _AnswerStack.FindChange(c.Weight, c.Position, c.Offset);
        if (same >= 0) {
            _AnswerStack.DeleteChange(same);
            continue;
        }
        const int other = _AnswerStack.FindChange(c.Weight == 32 ? 31 : 32, c.Position, c.Offset);
        if (other >= 0)
            _AnswerStack.DeleteChange(other);
        ++count;
    }
    while (!_AnswerStack.IsEmpty() && _AnswerStack.GetAt(_AnswerStack.GetCount() - 1).Weight > 30) {
        _AnswerStack.pop(c);
        ++count;
    }
    return count;
}
