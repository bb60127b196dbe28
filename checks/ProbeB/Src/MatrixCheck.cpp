// The matrix check: answers that are tables of numbered lines with several cells each.
#include <algorithm>
#include <cstring>
#include <map>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "CodePage.h"
#include "NumberText.h"
#include "ProbeB.h"

using namespace Checks::Internal;

namespace {

// One table row. It holds the cell values with parallel used and empty flags, plus matching state
// that MatchMatrixRows writes.
struct matrix_row_t {
    int32_t line = 0;
    // Position among the answer's non-empty rows, from 1.
    int32_t ordinal = 0;
    // Key line this answer row fully matched.
    int32_t matchedLine = -1;
    // values, used and empty only grow together through AddCell, so index i names the same cell in
    // all three.
    std::vector<int64_t> values;
    // Marks answer cells already taken by a key value, so one cell never satisfies two key values.
    std::vector<bool> used;
    std::vector<bool> empty;
    // Takes the row out of further matching: it was matched, consumed by a partial, retired, or is
    // blank.
    bool done = false;

    void AddCell(int64_t value, bool isEmpty) {
        values.push_back(value);
        used.push_back(false);
        empty.push_back(isEmpty);
    }
    // A row with no cells is not empty here. Only a row whose every cell is blank counts.
    bool IsRowEmpty() const {
        return !empty.empty() && std::all_of(empty.begin(), empty.end(), [](bool e) { return e; });
    }
};

using matrix_t = std::map<int32_t, matrix_row_t>;

// Pair codes recorded per answer row tried against a key row.
enum PairCode {
    kPairInPlace = 0,
    kPairShiftedOrMoved = 1,
    kPairPartialSameSize = 2,
    kPairPartialAnswerShorter = 3,
    kPairPartialAnswerLonger = 4,
    kPairPartialMovedSameSize = 5,
    kPairNothingFound = 6,
    kPairOnlyEmptyCells = 7,
    kPairSurplus = 8,
};

// Rejects the whole matrix unless it is a non-empty array of objects, each with a string "line"
// and an "answers" array of strings. A blank cell is stored as 0 with its empty flag set.
bool ReadJsonRows(const nlohmann::json& rows, matrix_t& matrix) {
    if (!rows.is_array() || rows.empty())
        return false;
    for (const nlohmann::json& item : rows) {
        if (!item.is_object())
            return false;
        const auto line = item.find("line");
        const auto answers = item.find("answers");
        if (line == item.end() || !line->is_string() || answers == item.end() ||
            !answers->is_array())
            return false;
        matrix_row_t row;
        row.line = ReadLong(line->get_ref<const std::string&>().c_str());
        for (const nlohmann::json& cell : *answers) {
            if (!cell.is_string())
                return false;
            const std::string& text = cell.get_ref<const std::string&>();
            row.AddCell(text.empty() ? 0 : ReadInt64(text.c_str()), text.empty());
        }
        // A repeated line keeps its first row.
        matrix.emplace(row.line, std::move(row));
    }
    return true;
}

// The interval key's character rules, with 64-bit integer bounds; an empty token gives an empty
// cell. Each closing bracket ends a row.
bool ParseBracketValues(std::string_view text, matrix_t& matrix) {
    // Collects every cell in reading order; rows counts closing brackets.
    std::vector<std::pair<int64_t, bool>> values;
    size_t rows = 0;
    std::string token;
    auto addValue = [&] {
        values.emplace_back(token.empty() ? 0 : ReadInt64(token.c_str()), token.empty());
        token.clear();
    };
    // Digits, dots and commas build a token. An opening bracket discards it, while a closing
    // bracket, '#' or ';' ends a cell. Every other character is skipped.
    for (char c : text) {
        if ((c >= '0' && c <= '9') || c == '.' || c == ',') {
            token += c;
        } else if (c == '[' || c == '{' || c == '(') {
            token.clear();
        } else if (c == ']' || c == ')' || c == '}') {
            addValue();
            ++rows;
        } else if (c == '#' || c == ';') {
            addValue();
        }
    }
    if (values.empty() || rows == 0)
        return false;
    // Integer division: values beyond rows*cells are dropped. For "[1;2][3;]" the cells are 1, 2,
    // 3 and a blank one, and rows=2, so cells=2, row 1 is {1,2} and row 2 is {3,blank}.
    const size_t cells = values.size() / rows;
    for (size_t k = 0; k < rows; ++k) {
        matrix_row_t row;
        // Bracket rows are numbered from 1 in their written order.
        row.line = static_cast<int32_t>(k + 1);
        for (size_t i = k * cells; i < (k + 1) * cells; ++i)
            row.AddCell(values[i].first, values[i].second);
        matrix.emplace(row.line, std::move(row));
    }
    return true;
}

bool ParseMatrix(const char* text, matrix_t& matrix) {
    matrix.clear();
    const std::string_view s(text);
    // The JSON form is recognised only by this literal prefix. It is converted by
    // CodePage::Cp1251ToUtf8 and parsed with exceptions off, so bad JSON gives a discarded value
    // and a false result.
    if (s.starts_with("{\"line") || s.starts_with("[{\"line")) {
        const nlohmann::json rows =
            nlohmann::json::parse(CodePage::Cp1251ToUtf8(s), nullptr, false);
        return !rows.is_discarded() && ReadJsonRows(rows, matrix);
    }
    return ParseBracketValues(s, matrix);
}

// Empty flags are not compared, so a blank cell and a written 0 agree.
bool RowsAgree(const matrix_row_t& a, const matrix_t& b) {
    const auto partner = b.find(a.line);
    return partner != b.end() && partner->second.values == a.values;
}

// With equal row counts, every row of a must agree with b's row of the same line. Otherwise blank
// rows are dropped from both sides and the rest is compared the same way.
bool AreMatricesEqual(const matrix_t& a, const matrix_t& b) {
    if (a.size() == b.size())
        return std::all_of(a.begin(), a.end(),
                           [&](const auto& r) { return RowsAgree(r.second, b); });
    matrix_t filledA;
    matrix_t filledB;
    for (const auto& [line, row] : a)
        if (!row.IsRowEmpty())
            filledA.emplace(line, row);
    for (const auto& [line, row] : b)
        if (!row.IsRowEmpty())
            filledB.emplace(line, row);
    if (filledA.size() != filledB.size())
        return false;
    return std::all_of(filledA.begin(), filledA.end(),
                       [&](const auto& r) { return RowsAgree(r.second, filledB); });
}

// pairCodes ends up holding the last key row's PairCodes plus those added for untaken answer rows.
// rowCodes counts each row code.
struct MatchResult {
    int64_t errors = 0;
    std::vector<int> pairCodes;
    std::map<int, int64_t> rowCodes;
};

// Mutates answer: it sets done, used, ordinal and matchedLine, and in strict mode it erases blank
// rows.
MatchResult MatchMatrixRows(const matrix_t& key, matrix_t& answer, bool strict) {
    MatchResult out;
    std::vector<int>& v = out.pairCodes;
    std::map<int, int64_t>& c = out.rowCodes;
    // y counts full in-place matches in loose mode. x counts the other full matches, and in strict
    // mode every full match. z counts key rows that ran past all answer rows, plus surplus answer
    // rows. p counts loose partials, s2 counts changes of offset, and s1 counts full matches made
    // after such a change. q counts partial or in-place pairs judged misplaced.
    int64_t x = 0, y = 0, z = 0, p = 0, q = 0, s1 = 0, s2 = 0, shift = 0;

    // Phase 1: empty answer rows leave the matching; the others are numbered.
    int32_t ordinal = 0;
    for (auto it = answer.begin(); it != answer.end();) {
        if (it->second.IsRowEmpty()) {
            // Blank answer rows count under row code 5 in both modes. Strict mode erases them, so
            // answer.size() later excludes them.
            ++c[5];
            if (strict) {
                it = answer.erase(it);
                continue;
            }
            it->second.done = true;
        } else {
            // Ordinals skip blank rows, so after a blank row the ordinals fall below the line
            // numbers.
            it->second.ordinal = ++ordinal;
        }
        ++it;
    }

    // Phase 2: each key row looks for its answer row.
    std::vector<const matrix_row_t*> keyRows;
    for (const auto& [line, row] : key)
        keyRows.push_back(&row);
    const int64_t keyCount = static_cast<int64_t>(key.size());
    size_t k = 0;
    // A while loop, because k advances only when again is false, which lets one key row be tried
    // again.
    while (k < keyRows.size()) {
        const matrix_row_t& kr = *keyRows[k];
        const size_t n = kr.values.size();
        v.clear();
        int rowCode = 2;
        bool again = false;
        bool ranPast = false;
        // Walks answer rows in line order, skipping done ones. Reaching the end means this key row
        // took nothing.
        for (auto it = answer.begin();; ++it) {
            while (it != answer.end() && it->second.done)
                ++it;
            if (it == answer.end()) {
                ++z;
                ranPast = true;
                break;
            }
            matrix_row_t& ar = it->second;
            size_t inPlace = 0, moved = 0, emptyHits = 0;
            // For each key value, the scan stops at the first unused answer cell that is blank (an
            // empty hit) or equal. For key {4,5} against answer {5,4}, both values are found
            // moved, so hits=2=n and the pair gets code 1 with row code 4.
            for (size_t j = 0; j < n; ++j) {
                for (size_t i = 0; i < ar.values.size(); ++i) {
                    if (ar.used[i])
                        continue;
                    if (ar.empty[i]) {
                        ++emptyHits;
                        ar.used[i] = true;
                        break;
                    }
                    if (ar.values[i] == kr.values[j]) {
                        ++(i == j ? inPlace : moved);
                        ar.used[i] = true;
                        break;
                    }
                }
            }
            const size_t hits = inPlace + moved;
            if (moved == 0 && inPlace == n) {
                ar.done = true;
                ar.matchedLine = kr.line;
                const int64_t offset = static_cast<int64_t>(ar.ordinal) - kr.line;
                if (shift == 0) {
                    if (ar.ordinal != kr.line)
                        ++s2;
                } else if (offset != shift && ar.ordinal != kr.line) {
                    ++s2;
                }
                if (s2 > 0)
                    ++s1;
                shift = offset;
                if (s2 > 1) {
                    v.push_back(kPairShiftedOrMoved);
                    rowCode = 1;
                    ++x;
                } else {
                    v.push_back(kPairInPlace);
                    if (strict) {
                        rowCode = 1;
                        ++x;
                    } else {
                        rowCode = 0;
                        ++y;
                    }
                }
                break;
            }
            // Every key value was found, but some sat at other indexes.
            if (moved > 0 && hits == n) {
                ++x;
                ar.done = true;
                v.push_back(kPairShiftedOrMoved);
                rowCode = 4;
                break;
            }
            if (hits > 0 && hits < n) {
                // Strict mode skips a partial row whose shifted ordinal lies beyond the key line,
                // and that row keeps its used flags. Otherwise the row is consumed, and again is
                // set when it lay before the line.
                if (strict) {
                    if (ar.ordinal - shift > kr.line)
                        continue;
                    ar.done = true;
                    if (keyCount == 1 && !answer.empty()) {
                        v.push_back(kPairShiftedOrMoved);
                        rowCode = 3;
                    } else {
                        v.push_back(kPairSurplus);
                        rowCode = 6;
                    }
                    again = ar.ordinal - shift < kr.line;
                    break;
                }
                // A loose partial consumes the row. A partial without moves whose cell count
                // differs pushes no code.
                ++p;
                ar.done = true;
                const size_t cells = ar.values.size();
                if (moved == 0 && cells == n)
                    v.push_back(kPairPartialSameSize);
                else if (moved > 0 && cells == n)
                    v.push_back(kPairPartialMovedSameSize);
                else if (moved > 0 && cells > n)
                    v.push_back(kPairPartialAnswerLonger);
                else if (moved > 0 && cells < n)
                    v.push_back(kPairPartialAnswerShorter);
                rowCode = 3;
                break;
            }
            if (hits == 0) {
                // Blank-only when every key value met a blank cell. Otherwise code 6 is pushed and
                // the next answer row is tried without marking this one done.
                if (emptyHits > 0 && emptyHits == n) {
                    ar.done = true;
                    v.push_back(kPairOnlyEmptyCells);
                    rowCode = 5;
                } else {
                    v.push_back(kPairNothingFound);
                    rowCode = 2;
                }
            }
        }

        // Row summary.
        int64_t c0 = 0, c2 = 0, c34 = 0;
        // Strict mode charges the first in-place pair after a shift to q and resets s1. The codes
        // then pick the row code in this order: all nothing-found, one in-place, several in-place,
        // same-size partial, q, other partial.
        for (int code : v) {
            if (code == kPairInPlace) {
                if (strict && s1 > 0) {
                    ++q;
                    s1 = 0;
                } else {
                    ++c0;
                }
            } else if (code == kPairPartialSameSize) {
                ++c2;
            } else if (code == kPairPartialAnswerShorter || code == kPairPartialAnswerLonger) {
                ++c34;
            } else if (code == kPairPartialMovedSameSize) {
                ++q;
            }
        }
        // An empty v also passes, which happens when the scan ran past without trying any row.
        if (std::all_of(v.begin(), v.end(), [](int code) { return code == kPairNothingFound; }))
            rowCode = 6;
        else if (c0 == 1)
            rowCode = 0;
        else if (c0 > 1)
            rowCode = 7;
        else if (c2 > 0)
            rowCode = 3;
        else if (q > 0)
            rowCode = 4;
        else if (c34 > 0)
            rowCode = 2;
        ++c[rowCode];

        // Strict run past the end. If the key has more rows, clear the used flags of untaken
        // answer rows at or after this line; otherwise retire the untaken row whose ordinal is
        // this line.
        if (ranPast && strict) {
            if (key.size() > answer.size()) {
                for (auto& [line, ar] : answer)
                    if (!ar.done && ar.ordinal >= kr.line)
                        std::fill(ar.used.begin(), ar.used.end(), false);
            } else {
                for (auto& [line, ar] : answer) {
                    if (!ar.done && ar.ordinal == kr.line) {
                        ar.done = true;
                        break;
                    }
                }
            }
        }
        // A partial match that lay before the key row's place: the same key row goes again.
        if (!again)
            ++k;
    }

    // Phase 3: answer rows nobody took.
    for (const auto& [line, ar] : answer) {
        if (ar.done)
            continue;
        // Unlike IsRowEmpty, a row with no cells counts as blank here.
        if (std::all_of(ar.empty.begin(), ar.empty.end(), [](bool e) { return e; })) {
            v.push_back(kPairOnlyEmptyCells);
            ++c[5];
        } else {
            ++z;
            v.push_back(kPairSurplus);
            ++c[6];
        }
    }

    // Tried in order. For kb=ka=3 with y=2, x=0, z=1, p=0, only the fifth case holds (1+0+2=3), so
    // e=1. A longer answer with every key row matched gives the negative kb-ka.
    const int64_t kb = keyCount;
    const int64_t ka = static_cast<int64_t>(answer.size());
    int64_t& e = out.errors;
    if (x == 0 && z == 0 && y == kb && kb == ka)
        e = 0;
    else if (x > 0 && y + x == kb && kb == ka)
        e = 1;
    else if (kb < ka && z == 0 && y + x == kb)
        e = kb - ka;
    else if (y + x < kb && z == 0 && p == 0)
        e = y + x - kb;
    else if (z + p + y + x == kb)
        e = z + p;
    else
        e = std::abs(kb - ka) + z + p;
    // Strict mode adds every offset change and one more if any q. Loose mode subtracts s1.
    if (strict)
        e += s2 + (q > 0 ? 1 : 0);
    else
        e -= s1;
    return out;
}

// A code that never occurred counts as 0.
int64_t CountOf(const std::map<int, int64_t>& counts, int code) {
    const auto it = counts.find(code);
    return it == counts.end() ? 0 : it->second;
}

// The counts compared as the unsigned numbers they once were: a negative difference is larger.
bool Exceeds(int64_t difference, int64_t limit) {
    // Exceeds(-1, 5) and Exceeds(6, 5) are true; Exceeds(3, 5) is false.
    return difference < 0 || difference > limit;
}

}  // namespace

// Empty or unparsable input scores 0 and returns 0. Equal matrices keep maxScore and return 1.
int32_t CheckMatrix(int32_t maxScore, int32_t numberParam, const char* textParam, const char* key,
                    const char* answer, int32_t* score) {
    *score = maxScore;
    if (*answer == '\0') {
        *score = 0;
        return 0;
    }
    matrix_t answerMatrix;
    matrix_t keyMatrix;
    if (!ParseMatrix(answer, answerMatrix) || !ParseMatrix(key, keyMatrix)) {
        *score = 0;
        return 0;
    }
    // Equality is checked before MatchMatrixRows, which changes answerMatrix.
    if (AreMatricesEqual(answerMatrix, keyMatrix))
        return 1;

    const int32_t mode = numberParam;
    // Modes 0 and 1 match strictly, mode 2 loosely, and modes 3 and 4 score only equal matrices.
    MatchResult match = MatchMatrixRows(keyMatrix, answerMatrix, mode == 0 || mode == 1);
    const int64_t k = static_cast<int64_t>(keyMatrix.size());
    // limit is textParam's number, or 0 when it is empty. variantTwo holds only for textParam
    // exactly "2".
    const int64_t limit = *textParam ? ReadLong(textParam) : 0;
    const bool variantTwo = std::strcmp(textParam, "2") == 0;
    const std::map<int, int64_t>& c = match.rowCodes;
    const int64_t c0 = CountOf(c, 0);
    const int64_t c1 = CountOf(c, 1);
    // The code-6 count is used whenever code 6 occurred at all, otherwise the code-2 count;
    // likewise code 4 over code 3.
    const int64_t c26 = c.count(6) ? CountOf(c, 6) : CountOf(c, 2);
    const int64_t c34 = c.count(4) ? CountOf(c, 4) : CountOf(c, 3);
    const int64_t c5 = CountOf(c, 5);
    const int64_t m = maxScore;

    int64_t value = m;
    int32_t result = 0;
    switch (mode) {
        case 3:
        case 4:
            // Only equal matrices earn points.
            value = 0;
            break;
        case 0: {
            // Deducts one point per row that is not clean. With m=5, k=4, c0=3, c1=1 and limit 2:
            // s=1 and k-c0=1 is within the limit, so value=4 and result=1.
            const int64_t s = c1 + c34 + c26;
            if (s == 0 && c0 == k) {
                result = 1;
            } else if (c26 == k || (c5 == k && c0 == 0) || limit <= 0 || Exceeds(k - c0, limit) ||
                       s <= 0) {
                value = 0;
            } else {
                value = m - s;
                result = 1;
            }
            break;
        }
        case 1: {
            int64_t h1 = 0, h25 = 0, h68 = 0;
            // Tallies the final pairCodes. Any nothing-found or surplus code, or more misplaced
            // pairs than limit, zeroes the score.
            for (int code : match.pairCodes) {
                h1 += code == 1;
                h25 += code >= 2 && code <= 5;
                h68 += code == 6 || code == 8;
            }
            result = h1 + h25 + h68 == 0 ? 1 : 0;
            if (h68 == static_cast<int64_t>(match.pairCodes.size()) || limit <= 0 ||
                h1 + h25 > limit || h68 > 0) {
                value = 0;
            } else {
                value = m - (h1 + h25);
                result = 1;
            }
            break;
        }
        case 2:
            // All rows failed or all blank still returns 1. Such input scores 0, except that
            // variantTwo with more than one failed row scores 1-c34.
            if (c1 + c34 + c26 == 0 && c0 == k) {
                result = 1;
            } else if (c26 == k || c5 == k) {
                result = 1;
                value = variantTwo && c26 > 1 ? 1 - c34 : 0;
            } else if (limit <= 0 || Exceeds(k - c1 - c0, limit) || c34 + c26 <= 0) {
                value = 0;
            } else {
                result = 1;
                value = variantTwo && c34 > 1 ? 1 : m - (c34 + c26);
                // A matching result of -1 becomes 0 here, so the next step restores the full
                // score.
                ++match.errors;
            }
            break;
        default:
            break;
    }
    // Zero errors in modes 0 to 2 always gives maxScore. Result becomes 1 too, except in mode 2.
    if ((mode == 0 || mode == 1 || mode == 2) && match.errors == 0) {
        value = m;
        if (mode != 2)
            result = 1;
    }
    *score = std::max(WrapScore(value), 0);
    return result;
}
