/*
 * Checks that an exception copies its message into a caller's buffer, cutting the text to fit and
 * always ending it with a zero. It also checks that a thrown exception is caught by pointer and
 * freed with Delete.
 */
#include "CException.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(CException, GetErrorMessageTruncatesAndTerminates) {
    CUserException e("Ошибка чтения");
    char buf[6];
    std::memset(buf, 'x', sizeof buf);
    EXPECT_TRUE(e.GetErrorMessage(buf, sizeof buf));
    // Six bytes hold five one-byte letters and the terminating zero.
    EXPECT_STREQ(buf, "Ошибк");

    CException plain;
    char empty[4] = "abc";
    // An exception with no text returns false, but it still writes an empty string over the old
    // contents.
    EXPECT_FALSE(plain.GetErrorMessage(empty, sizeof empty));
    EXPECT_STREQ(empty, "");
}

TEST(CException, ThrownByPointerAndDeleted) {
    try {
        AfxThrowMemoryException();
    } catch (CException* e) {
        char buf[100];
        EXPECT_TRUE(e->GetErrorMessage(buf, sizeof buf));
        EXPECT_STREQ(buf, "Недостаточно памяти.");
        e->Delete();  // LeakSanitizer checks it is freed
    }
}
