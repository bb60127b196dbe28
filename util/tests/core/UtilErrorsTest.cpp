/*
 * Checks the error-text helpers in UTIL. It covers exception messages, fixed texts for a null
 * pointer and a failed open, the last-error text built from errno, and the mapping of ShellExecute
 * result codes to texts, for both the int and the handle overloads. It also covers the mapping of
 * errno values to those codes.
 */
#include "UtilErrors.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "CodePage.h"

TEST(UtilErrors, ExceptionMessage) {
    // A null exception gives an empty text.
    EXPECT_EQ(UTIL::GetExceptionMessage(nullptr), "");

    CUserException* shortText = new CUserException("Файл повреждён.");
    EXPECT_EQ(UTIL::GetExceptionMessage(shortText), "Файл повреждён.");
    // Not deleted by the call: the caller still owns it.
    shortText->Delete();

    // The message buffer holds 4500 bytes with its terminator.
    CUserException longText{CString('x', 5000)};
    EXPECT_EQ(UTIL::GetExceptionMessage(&longText), CString('x', 4499));
    CUserException noText;
    EXPECT_EQ(UTIL::GetExceptionMessage(&noText), "");
}

TEST(UtilErrors, FixedMessages) {
    EXPECT_EQ(UTIL::GetNullPointerMessage("CDatabase"), "Указатель на класс CDatabase равен NULL.");
    EXPECT_EQ(UTIL::GetOpenFileErrorMessage("/tmp/бланк.csv", 0),
              "Ошибка открытия файла '/tmp/бланк.csv' для чтения.");
    // Mode 0 means reading; any other mode, 1 or -7 alike, means writing.
    EXPECT_EQ(UTIL::GetOpenFileErrorMessage("a", 1), "Ошибка открытия файла 'a' для записи.");
    EXPECT_EQ(UTIL::GetOpenFileErrorMessage("a", -7), "Ошибка открытия файла 'a' для записи.");
}

TEST(UtilErrors, LastErrorTextAfterFailedOpen) {
    // Built before the failing open, so that the conversion cannot change errno between the open
    // and the read of the text.
    const std::string expected = "(Код: 2) '" + CodePage::Utf8ToCp1251(std::strerror(ENOENT)) + "'";
    ASSERT_EQ(::open("/nonexistent-folder/no-such-file", O_RDONLY), -1);
    ASSERT_EQ(errno, ENOENT);
    EXPECT_EQ(UTIL::QORGetLastErrorText(), CString(expected));
}

TEST(UtilErrors, LastErrorTextForCodeWithoutMessage) {
    errno = 99999;
    const CString text = UTIL::QORGetLastErrorText();
    // Only the frame is checked, since the C library's text for an unknown code varies.
    EXPECT_EQ(text.Left(14), "(Код: 99999) '");
    EXPECT_EQ(text.Right(1), "'");
}

// Codes above 32 (33, 1000) count as success: they return 1 and leave the text as it was. Known
// codes from 0 to 32 get their own text, other codes in that range get the "(2)" text, and
// negative codes get the plain text.
TEST(UtilErrors, ShellExecCodeTable) {
    struct Case {
        int code;
        int result;
        const char* text;  // null: left as it was
    } cases[] = {
        {33, 1, nullptr},
        {1000, 1, nullptr},
        {32, 0, "Указанная библиотека не найдена!\n"},
        {0, 0, "Недостаточно памяти!\n"},
        {2, 0, "Указанный файл не найден.\n"},
        {3, 0, "Указанный путь не найден.\n"},
        {5, 0, "Отказано в доступе к файлу.\n"},
        {8, 0, "Недостаточно памяти для завершения операции!\n"},
        {11, 0, "Ошибка формата exe файла.\n"},
        {26, 0, "Нарушение обмена!\n"},
        {27, 0, "Неверная ассоциация имени файла.\n"},
        {28, 0, "Тайм-аут при обработке DDE транзакции!\n"},
        {29, 0, "Ошибка DDE транзакции!\n"},
        {30, 0, "Обрабатывается другая DDE транзакция!\n"},
        {31, 0, "Нету приложения ассоциирующегося с расширением или ошибка печати.\n"},
        {1, 0, "Неизвестная ошибка ShellExecute!(2)\n"},
        {25, 0, "Неизвестная ошибка ShellExecute!(2)\n"},
        {-1, 0, "Неизвестная ошибка ShellExecute!\n"},
        {-5, 0, "Неизвестная ошибка ShellExecute!\n"},
    };
    for (const Case& c : cases) {
        for (bool asHandle : {false, true}) {
            // Preset so that a call that leaves the text alone can be told apart.
            CString text("прежний текст");
            const int result =
                asHandle ? UTIL::GetShellExecError(
                               reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(c.code)), text)
                         : UTIL::GetShellExecError(c.code, text);
            EXPECT_EQ(result, c.result) << c.code;
            EXPECT_EQ(text, c.text ? c.text : "прежний текст") << c.code;
        }
    }
}

TEST(UtilErrors, ShellExecHandleAboveIntRangeIsSuccess) {
    CString text("x");
    // The low 32 bits of this handle are 0, the out-of-memory code, so success here shows that the
    // whole value is judged.
    const HINSTANCE handle = reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(0x100000000LL));
    EXPECT_EQ(UTIL::GetShellExecError(handle, text), 1);
    EXPECT_EQ(text, "x");
}

// errno 0 maps to 33, a success code; an errno with no counterpart such as EIO gives -1.
TEST(UtilErrors, ShellExecCodeFromErrno) {
    struct Case {
        int error;
        int code;
    } cases[] = {{0, 33},     {ENOENT, 2},   {ENOTDIR, 3}, {EACCES, 5},
                 {ENOMEM, 8}, {ENOEXEC, 11}, {EIO, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(UTIL::ShellExecCodeFromErrno(c.error), c.code) << c.error;
}
