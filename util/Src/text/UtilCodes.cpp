/*
 * Converts between five-bit category masks and their text forms, maps numeric subject and
 * test-type codes to names, and builds small formatted strings: a score spelled out in words, a
 * repeatable pseudo-random name, a spreadsheet cell name and the current date or time. The
 * functions share no state. CategoryValueToBitMask checks its input with IsFromAlphabet before
 * decoding it, and it reports a rejected value in a message box as well as through its return
 * value.
 */
#include <cstdint>
#include <ctime>

#include "CCommentCreater.h"
#include "Notifier.h"
#include "UtilText.h"

namespace UTIL {

// Bit i becomes character i, lowest bit first: mask 0x05 gives "10100". Bits above bit 4 are
// ignored.
CString BitMaskToFieldValue(unsigned char mask) {
    CString value;
    for (int bit = 0; bit < 5; ++bit)
        value += (mask >> bit) & 1 ? '1' : '0';
    return value;
}

// The inverse of BitMaskToFieldValue: "101" gives 0x05. Characters other than '1' leave their bit
// clear, and characters after the fifth are ignored.
unsigned char FieldValueToBitMask(CString value) {
    unsigned char mask = 0;
    for (int i = 0; i < 5 && i < value.GetLength(); ++i)
        if (value[i] == '1')
            mask |= static_cast<unsigned char>(1 << i);
    return mask;
}

// Lists the 1-based numbers of the set bits: 0x05 gives "13", and 0 gives "0" instead of an empty
// string.
CString BitMaskToValue(unsigned char mask) {
    if (mask == 0)
        return "0";
    CString value;
    for (int bit = 0; bit < 5; ++bit)
        if ((mask >> bit) & 1)
            value += static_cast<char>('1' + bit);
    return value;
}

// One bad category value used to end the whole process (reporting success); the caller now gets
// the failure and decides.
int CategoryValueToBitMask(CString categoryValue, unsigned char& mask) {
    // IsFromAlphabet trims the value and accepts empty text, so an empty or blank value passes and
    // yields mask 0.
    if (!IsFromAlphabet("12345", categoryValue)) {
        AfxMessageBox("Некорректное число значение ключа.", MB_ICONERROR);
        return 0;
    }
    unsigned char result = 0;
    for (char c : categoryValue.str())
        if (c >= '1' && c <= '5')
            result |= static_cast<unsigned char>(1 << (c - '1'));
    mask = result;
    return 1;
}

void FieldValueToCriteries(CString& value, CString* first, CString* second, CString* third) {
    if (value.IsEmpty() || !first || !second || !third)
        return;
    // Splits by length only: 5 characters fill first, 6 fill first and second (5+1), and 8 fill
    // all three (5+1+2). Any other length, 7 included, leaves the outputs unchanged.
    switch (value.GetLength()) {
        case 5:
            *first = value;
            break;
        case 6:
            *first = value.Left(5);
            *second = value.Right(1);
            break;
        case 8:
            *first = value.Left(5);
            *second = value.Mid(5, 1);
            *third = value.Right(2);
            break;
        default:
            break;
    }
}

CString SubjectCodeToName(int& code) {
    // Most subjects answer to both code n and code n+50; codes 2 and 52 give different names.
    // Unknown codes come back as their decimal text.
    switch (code) {
        case 1:
        case 51:
            return "Русский язык";
        case 2:
            return "Математика профильная";
        case 3:
        case 53:
            return "Физика";
        case 4:
        case 54:
            return "Химия";
        case 5:
        case 55:
            return "Информатика и ИКТ";
        case 6:
        case 56:
            return "Биология";
        case 7:
        case 57:
            return "История";
        case 8:
        case 58:
            return "География";
        case 9:
        case 59:
            return "Английский язык";
        case 10:
        case 60:
            return "Немецкий язык";
        case 11:
        case 61:
            return "Французский язык";
        case 12:
        case 62:
            return "Обществознание";
        case 13:
        case 63:
            return "Испанский язык";
        case 18:
        case 68:
            return "Литература";
        case 20:
            return "Сочинение";
        case 21:
            return "Изложение";
        case 22:
            return "Математика базовая";
        case 29:
            return "Английский язык(устный)";
        case 30:
            return "Немецкий язык(устный)";
        case 31:
            return "Французский язык (устный)";
        case 33:
            return "Испанский язык (устный)";
        case 52:
            return "Математика";
        case 71:
            return "Родной язык";
        case 72:
            return "Родная литература";
        default: {
            CString text;
            text.Format("%d", code);
            return text;
        }
    }
}

CString TestTypeCodeToName(long code) {
    // Unknown codes come back as their decimal text.
    switch (code) {
        case 3:
            return "Сочинение(изложение)";
        case 4:
            return "ЛУМ";
        case 5:
            return "ЖАВ 11";
        case 6:
            return "РУН";
        case 7:
            return "ЖАВ";
        case 8:
            return "Национальные экзамены";
        default: {
            CString text;
            text.Format("%ld", code);
            return text;
        }
    }
}

int GetNumberVerbalDescription(unsigned char number, CString& text, CString* error) {
    CCommentCreater comment(error, "UTIL::GetNumberVerbalDescription");
    text.Empty();
    // Only 0 to 100 can be spelled. Text is emptied first, so it is empty on failure.
    if (number > 100) {
        comment.CreateComment("Число должно быть в диапазоне от 0 до 100.", 0);
        return 0;
    }
    static const char* const units[] = {"ноль", "один",  "два",  "три",    "четыре",
                                        "пять", "шесть", "семь", "восемь", "девять"};
    static const char* const teens[] = {"десять",       "одиннадцать", "двенадцать",  "тринадцать",
                                        "четырнадцать", "пятнадцать",  "шестнадцать", "семнадцать",
                                        "восемнадцать", "девятнадцать"};
    // The first two entries stay empty because 0–9 and 10–19 are taken from units and teens.
    static const char* const tens[] = {
        "",          "",           "двадцать",  "тридцать",    "сорок",
        "пятьдесят", "шестьдесят", "семьдесят", "восемьдесят", "девяносто"};
    const int tensDigit = number / 10;
    const int unit = number % 10;
    CString words;
    // 100 is checked first; its tens digit 10 would fall past the end of the tens table.
    if (number == 100) {
        words = "сто";
    } else if (tensDigit == 0) {
        words = units[unit];
    } else if (tensDigit == 1) {
        words = teens[unit];
    } else {
        words = tens[tensDigit];
        if (unit != 0) {
            words += ' ';
            words += units[unit];
        }
    }
    const char* noun = "баллов";
    // The noun follows the last digit, except for 10–19: 21 gives "21 (двадцать один) балл", 23
    // gives "балла", and 12, 25 and 100 take "баллов".
    if (tensDigit != 1) {
        if (unit == 1)
            noun = "балл";
        else if (unit >= 2 && unit <= 4)
            noun = "балла";
    }
    text.Format("%d (%s) %s", number, words.GetString(), noun);
    return 1;
}

CString GenerateRandomString(unsigned char length) {
    static const char characters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    // The C run-time generator seeded with 0, so stored names made with it are made again.
    uint32_t state = 0;
    CString text;
    // Each call starts from the same state, so equal lengths give equal strings, and a longer
    // string begins with any shorter one.
    for (int i = 0; i < length; ++i) {
        state = state * 214013u + 2531011u;
        // Bits 16–30 of the state are reduced modulo the 36 characters.
        text += characters[((state >> 16) & 0x7FFF) % 36];
    }
    return text;
}

CString GetExcelCellName(long row, long column) {
    CString name;
    // Columns 1–702 cover A to ZZ. Outside that range an empty name is returned, and the row is
    // not added.
    if (column < 1 || column > 702)
        return name;
    if (column <= 26) {
        name += static_cast<char>('A' + column - 1);
    } else {
        // Column 28: (28-27)/26 = 0 gives 'A', and (28-27)%26 = 1 gives 'B', so the name is "AB".
        // Column 702 gives "ZZ".
        name += static_cast<char>('A' + (column - 27) / 26);
        name += static_cast<char>('A' + (column - 27) % 26);
    }
    name.AppendFormat("%ld", row);
    return name;
}

// Bit 1 adds the date, bit 2 adds the time and bit 4 adds a fixed ".000". Flags 7 give "YYYY-MM-DD
// hh:mm:ss.000", and flags 5 give "YYYY-MM-DD .000".
CString GetCurrentDate(short& flags) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    CString text;
    if (flags & 1)
        text.Format("%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    if (flags & 2) {
        if (!text.IsEmpty())
            text += ' ';
        text.AppendFormat("%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
    }
    if (flags & 4) {
        // Milliseconds belong to the time; a blank in between made "hh:mm:ss .000", which no
        // date parser takes.
        if (!text.IsEmpty() && !(flags & 2))
            text += ' ';
        text += ".000";
    }
    return text;
}

}  // namespace UTIL
