/*
 * Checks that a scheme exception builds its text on top of an archive exception. Each context
 * line, the one given at construction and each one added later, goes in front of the older text,
 * so the newest line comes first and the cause's message comes last. The exception is created with
 * new and freed with Delete, and it can be caught as the base CException type.
 */
#include <gtest/gtest.h>

#include "CArchiveException.h"
#include "CSchemeException.h"

namespace SchemeExceptionTest {
namespace {

using SCHEME::CSchemeException;

// The cases show three joining rules. An empty line adds nothing, even when passed to AddMessage.
// A line that already ends in \n is joined without a further \r\n.
TEST(SchemeException, ContextLinesGoInFrontOfTheCause) {
    CArchiveException cause(CArchiveException::endOfFile);
    // clang-format off
    struct Case { const char* first; std::vector<const char*> added; const char* full; } cases[] = {
        {"", {}, "Неожиданный конец данных."},
        {"Поле 12", {}, "Поле 12\r\nНеожиданный конец данных."},
        {"Поле 12\n", {}, "Поле 12\nНеожиданный конец данных."},
        {"Поле 12", {"Бланк 3"}, "Бланк 3\r\nПоле 12\r\nНеожиданный конец данных."},
        {"", {"Бланк 3", "Схема"}, "Схема\r\nБланк 3\r\nНеожиданный конец данных."},
        {"Поле 12", {""}, "Поле 12\r\nНеожиданный конец данных."},
    };
    // clang-format on
    for (const Case& c : cases) {
        CSchemeException* e = new CSchemeException(&cause, 0x10, 0x2, c.first);
        for (const char* line : c.added)
            e->AddMessage(line);
        EXPECT_EQ(e->GetFullMessage(), c.full);
        char text[512];
        EXPECT_TRUE(e->GetErrorMessage(text, sizeof text));
        EXPECT_STREQ(text, c.full);
        // Traced from the constructor's numbers: 0x2 lands in the high 32 bits and 0x10 in the
        // low, which gives 0x200000010.
        EXPECT_EQ(e->GetPosition(), 0x200000010ULL);
        e->Delete();
    }
}

TEST(SchemeException, IsThrownAndCaughtAsAFrameworkException) {
    CArchiveException cause(CArchiveException::badIndex);
    try {
        throw new CSchemeException(&cause, 0, 0, "Регион 7");
    } catch (CException* e) {
        auto* scheme = dynamic_cast<CSchemeException*>(e);
        ASSERT_NE(scheme, nullptr);
        EXPECT_EQ(scheme->GetFullMessage(), "Регион 7\r\nНеверный формат данных.");
        e->Delete();
    }
}

}  // namespace
}  // namespace SchemeExceptionTest
