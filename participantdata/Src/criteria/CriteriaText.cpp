/*
 * Parses the criteria file's bytes into CriterionLine rows and maps predicate names to SQL
 * conditions. ParseCriteria cuts the buffer into lines, skips empty lines and lines starting with
 * '#', and passes every other line to ParseLine. ParseLine refuses control characters, splits the
 * four fields with SplitFields, and checks the code, mask and predicate with ParseCode, ParseMask
 * and CriterionCondition. The predicate table is the one list that both validation and condition
 * lookup read, so a name added there is accepted and usable at once.
 */
#include "CriteriaText.h"

#include <cstring>

namespace QorUseLoad::Internal {

namespace {

// A predicate name as written in the file, paired with its SQL condition over rbd_Participants AS
// p.
struct Predicate {
    const char* name;
    const char* condition;
};

// clang-format off
const Predicate kPredicates[] = {
    {"AllParticipants", "1 = 1"},
    {"WithAppeals",     "EXISTS (SELECT 1 FROM dbo.ac_Appeals AS a JOIN dbo.res_HumanTests AS h"
                        " ON h.HumanTestID = a.HumanTestFK WHERE h.ParticipantFK = p.ParticipantID)"},
    {"WithCorrections", "EXISTS (SELECT 1 FROM dbo.ac_Corrections AS c"
                        " WHERE c.ParticipantFK = p.ParticipantID)"},
};
// clang-format on

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

int HexDigit(char c) {
    if (IsDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A code of at most nine digits, so it fits a 32-bit long whatever its sign.
bool ParseCode(const CString& text, long& code) {
    // A leading '-' is skipped before the digits are counted. "-" alone leaves zero digits and
    // fails, while "-12" has two digits and gives code -12.
    int at = text.GetLength() > 0 && text[0] == '-' ? 1 : 0;
    const int digits = text.GetLength() - at;
    if (digits < 1 || digits > 9)
        return false;
    long value = 0;
    for (; at < text.GetLength(); ++at) {
        if (!IsDigit(text[at]))
            return false;
        // With at most nine digits the value stays at or below 999999999, so the sum cannot
        // overflow a 32-bit long.
        value = value * 10 + (text[at] - '0');
    }
    code = text[0] == '-' ? -value : value;
    return true;
}

bool ParseMask(const CString& text, uint32_t& mask) {
    uint64_t value = 0;
    // Hex needs at least one digit after the prefix; "0x" alone falls to the decimal branch and
    // fails on 'x'. The length limit of 10 allows up to 8 hex digits, so "0xFFFFFFFF" is the
    // largest value and needs no range check.
    if (text.GetLength() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        if (text.GetLength() > 10)
            return false;
        for (int i = 2; i < text.GetLength(); ++i) {
            const int digit = HexDigit(text[i]);
            if (digit < 0)
                return false;
            value = value * 16 + static_cast<uint64_t>(digit);
        }
    } else {
        if (text.IsEmpty() || text.GetLength() > 10)
            return false;
        for (int i = 0; i < text.GetLength(); ++i) {
            if (!IsDigit(text[i]))
                return false;
            value = value * 10 + static_cast<uint64_t>(text[i] - '0');
        }
        // Ten decimal digits can exceed 32 bits. For example, "4294967296" is rejected here, and
        // the 64-bit accumulator keeps that sum exact.
        if (value > 0xFFFFFFFFu)
            return false;
    }
    mask = static_cast<uint32_t>(value);
    return true;
}

// The line's text between `begin` and `end` split at the first three ';'.
bool SplitFields(const char* begin, const char* end, CString (&fields)[4]) {
    int field = 0;
    const char* start = begin;
    // The loop stops after three separators, so any further ';' stays in the name:
    // "1;2;AllParticipants;a;b" gives the name "a;b".
    for (const char* at = begin; at < end && field < 3; ++at) {
        if (*at == ';') {
            fields[field++] = CString(start, static_cast<int>(at - start));
            start = at + 1;
        }
    }
    if (field < 3)
        return false;
    fields[3] = CString(start, static_cast<int>(end - start));
    return true;
}

bool ParseLine(const char* begin, const char* end, CriterionLine& row, CString& reason) {
    for (const char* at = begin; at < end; ++at) {
        // The cast stops 1251 bytes above 0x7F from reading as negative. Only control characters
        // other than tab are refused; the caller has already stripped the CR.
        if (static_cast<unsigned char>(*at) < 0x20 && *at != '\t') {
            reason = "недопустимый символ";
            return false;
        }
    }
    CString fields[4];
    if (!SplitFields(begin, end, fields)) {
        reason = "ожидались поля 'код;маска;условие;название'";
        return false;
    }
    if (!ParseCode(fields[0], row.code)) {
        reason.Format("неверный код '%s'", fields[0].GetString());
        return false;
    }
    if (!ParseMask(fields[1], row.mask)) {
        reason.Format("неверная маска '%s'", fields[1].GetString());
        return false;
    }
    // The predicate must match a table name exactly, case included.
    if (!CriterionCondition(fields[2])) {
        reason.Format("неизвестное условие '%s'", fields[2].GetString());
        return false;
    }
    // The name is checked last, so the reason always names the first bad field from left to right.
    if (fields[3].IsEmpty()) {
        reason = "пустое название";
        return false;
    }
    row.predicate = fields[2];
    row.name = fields[3];
    return true;
}

}  // namespace

const char* CriterionCondition(const CString& predicate) {
    for (const Predicate& known : kPredicates) {
        if (predicate == known.name)
            return known.condition;
    }
    return nullptr;
}

bool ParseCriteria(const char* data, size_t size, std::vector<CriterionLine>& rows, long& line,
                   CString& reason) {
    rows.clear();
    // Every line is counted, including blank and '#' lines, so the count matches the file's own
    // numbering. It stays 0 when the size check fails.
    line = 0;
    if (size > kCriteriaFileLimit) {
        reason = "файл больше 1 МБ";
        return false;
    }
    const char* const end = data + size;
    for (const char* at = data; at < end;) {
        ++line;
        // A last line without LF ends at end. A trailing LF adds no empty line, because at then
        // equals end and the loop stops.
        const char* stop = static_cast<const char*>(std::memchr(at, '\n', end - at));
        const char* next = stop ? stop + 1 : end;
        if (!stop)
            stop = end;
        // Strips the CR of a CR LF ending. A line holding only CR becomes empty and is skipped.
        if (stop > at && stop[-1] == '\r')
            --stop;
        if (stop > at && *at != '#') {
            CriterionLine row;
            if (!ParseLine(at, stop, row, reason)) {
                // The rows are cleared so that a failure never returns part of the file.
                rows.clear();
                return false;
            }
            // Each new code is compared with every kept row, so a code used twice fails at its
            // second line.
            for (const CriterionLine& earlier : rows) {
                if (earlier.code == row.code) {
                    reason.Format("код %ld повторяется", row.code);
                    rows.clear();
                    return false;
                }
            }
            rows.push_back(row);
        }
        at = next;
    }
    return true;
}

}  // namespace QorUseLoad::Internal
