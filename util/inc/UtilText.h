#pragma once

// Text functions for what operators key into answer forms: character classes, alphabets written
// as character ranges, number lists, normalisation, answer-option bit masks and code-to-name
// tables. Texts are code page 1251; "trim" removes blank, \t, \n, \v, \f and \r at both ends;
// case mapping covers the Latin and Cyrillic letters of the code page. No function keeps state.
#include "CString.h"
#include "Collections.h"
#include "QorUtilExport.h"

namespace UTIL {

// Character classes: 1 or 0. Each trims its text first; an empty text passes where noted.

/// Empty, or only Cyrillic letters "а".."я" (case ignored, "ё" excluded) and blanks.
QOR_UTIL_API int IsCyr(CString text);
/// As IsCyr, and a hyphen anywhere but first and last.
QOR_UTIL_API int IsCyrEx(CString text);
/// Empty, or only "a".."z" (case ignored) and blanks.
QOR_UTIL_API int IsLat(CString text);
/// Empty, or only "1", "C", "I", "L", "V" and "X" (case ignored).
QOR_UTIL_API int IsRoman(CString text);
/// Digits with an optional leading "-", blanks removed; an empty text fails, a lone "-" passes.
QOR_UTIL_API int IsNumber(CString text);
/// As IsNumber, with at most one `separator` that is neither first nor last. Only the digits and
/// the separator are examined.
QOR_UTIL_API int IsDouble(char separator, CString text);
/// A list such as 1-3,7: every piece between "," and "-" a number, strictly increasing from
/// above 0. An empty text passes.
QOR_UTIL_API int IsNumberRange(CString text);
/// Whether every character of the text is in the alphabet, case ignored. The alphabet lists
/// characters and ranges ("а-яё", "0-9"; codes compared as signed bytes); a leading "-" stands
/// for itself, any other "-" outside a range makes the alphabet invalid (0). An empty text
/// passes; an empty alphabet fails a non-empty text.
QOR_UTIL_API int IsFromAlphabet(CString alphabet, CString text);
/// Note the inverted result: 0 when every one of the elements is among the text's
/// characters that are not ASCII letters or digits, 1 as soon as one is missing. Elements are
/// single characters, ranges "x-y" (present when x is), and the group "а?яё" (present when any
/// Cyrillic letter is); "," is skipped.
QOR_UTIL_API int IsStringInAlphabet(CString elements, CString text);
/// Whether the text begins with the prefix, case ignored.
QOR_UTIL_API int IsTextLike(const CString& prefix, const CString& text);
/// Case-sensitive match in the manner of SQL LIKE: "_" any one character, "%" any run of
/// characters (none included), "[...]" a set written as for IsFromAlphabet. White space of the
/// text (any trimmed character) is skipped in front of each character and at its end.
QOR_UTIL_API int Like(CString pattern, CString text);

// Lists.

/// The pieces between separators, the last (possibly empty) included.
QOR_UTIL_API void ParseText(const CString& text, CStringArray& list, char separator);
/// The items joined with the separator.
QOR_UTIL_API void CollectText(const CStringArray& list, CString& text, char separator);
/// The numbers written as ranges ("1-3,5-7"); sorts `numbers` in place.
QOR_UTIL_API CString GetNumberRange(CDWordArray& numbers);
/// Replaces `numbers` with the numbers of a range text (blanks ignored); a falling range adds
/// nothing. 0, with `numbers` empty, when the text stands for more than Text::kMostRangeNumbers
/// numbers; otherwise 1.
[[nodiscard]] QOR_UTIL_API int GetNumberRange(CString rangeText, CDWordArray& numbers);

// Transformations, in place.

/// Lower-cases both and keeps only the characters of a valid, non-empty alphabet.
QOR_UTIL_API void TransformToAlphabet(CString alphabet, CString& text);
/// Collapses blanks around and doubled hyphens, strips control characters at the ends, trims and
/// lower-cases.
QOR_UTIL_API void TransformToNormal(CString& text);
/// TransformToAlphabet (when the alphabet is not empty), TransformToNormal, then cut to
/// `maxLength` characters when that is at least 1.
QOR_UTIL_API void TransformToFormat(CString alphabet, long maxLength, CString& text);
/// A name as written on a form: trimmed, single blanks, hyphens without blanks and without one
/// at either end, each part capitalised ("Иванова-Петрова").
QOR_UTIL_API void TransformToRegular(CString& text);
/// Keeps "1IVXLCM" (lower-cased) and writes each "1" as "I".
QOR_UTIL_API void TransformToRoman(CString& text);
/// Sets `result` to 0 (male) or 1 (female) from the patronymic's ending; otherwise unchanged.
QOR_UTIL_API void TransformSex(long& result, CString patronymic);
/// Only the decimal digits of the text.
QOR_UTIL_API CString CleanPhoneNumber(const CString& text);

// Answer options 1 to 5 as the bits 0 to 4 of a mask.

/// Five characters "1" or "0", bit 0 first.
QOR_UTIL_API CString BitMaskToFieldValue(unsigned char mask);
/// Bit i set for each of the first five characters that is "1".
QOR_UTIL_API unsigned char FieldValueToBitMask(CString value);
/// The option numbers of the set bits in ascending order ("13" for 5); "0" for no bit.
QOR_UTIL_API CString BitMaskToValue(unsigned char mask);
/// The mask of a category value made of the digits 1 to 5 (an empty value gives 0) and 1. Any
/// other character: the error box "Некорректное число значение ключа.", `mask` unchanged, 0.
QOR_UTIL_API int CategoryValueToBitMask(CString categoryValue, unsigned char& mask);
/// Splits a value of 5, 6 or 8 characters into its parts of 5, 1 and 2 characters; other lengths
/// and missing outputs change nothing.
QOR_UTIL_API void FieldValueToCriteries(CString& value, CString* first, CString* second,
                                        CString* third);

// Code-to-name tables.

/// The subject's name; an unknown code as "%d".
QOR_UTIL_API CString SubjectCodeToName(int& code);
/// The test type's name; an unknown code as "%d".
QOR_UTIL_API CString TestTypeCodeToName(long code);
/// "%d (%s) %s": a score of 0 to 100 with its words and the noun "балл" in the right form; 0 and
/// an error for a number above 100.
QOR_UTIL_API int GetNumberVerbalDescription(unsigned char number, CString& text, CString* error);

// Other.

/// `length` characters of a-z0-9 from the C run-time generator seeded with 0: the same text at
/// every call. Not for anything that must not be guessed.
QOR_UTIL_API CString GenerateRandomString(unsigned char length);
/// The spreadsheet name of a cell ("AB5"); empty for a column outside 1 to 702.
QOR_UTIL_API CString GetExcelCellName(long row, long column);
/// The current local time: flag 1 the date "YYYY-MM-DD", 2 the time "hh:mm:ss", 4 ".000" (right
/// after the time, otherwise after a blank when the text is not empty).
QOR_UTIL_API CString GetCurrentDate(short& flags);

}  // namespace UTIL
