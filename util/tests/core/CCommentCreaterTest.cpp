/*
 * Checks how CCommentCreater writes a message into a target CString. With keep set, the message
 * goes before the existing text with a newline between them. With keep zero, it replaces the text,
 * whatever the third argument is. A null target is ignored, and copies write into the same target.
 */
#include "CCommentCreater.h"

#include <gtest/gtest.h>

TEST(CCommentCreater, KeepFlagTable) {
    struct Case {
        const char* before;
        const char* text;
        int keep;
        int third;
        const char* after;
    } cases[] = {
        {"Причина.", "Ошибка загрузки данных бланка.", 1, 1,
         "Ошибка загрузки данных бланка.\nПричина."},
        {"", "Сообщение", 1, 1, "Сообщение\n"},
        {"Причина.", "Сообщение\n", 1, 1, "Сообщение\nПричина."},
        {"Причина.", "", 1, 1, "\nПричина."},
        {"Причина.", "Сообщение", 0, 1, "Сообщение"},
        {"Причина.", "Сообщение", 0, 0, "Сообщение"},
        {"Причина.", "Сообщение", 1, 0, "Сообщение\nПричина."},
    };
    for (const auto& c : cases) {
        CString target(c.before);
        CCommentCreater cc(&target, "Test::Case");
        cc.CreateComment(c.text, c.keep, c.third);
        EXPECT_EQ(target, c.after) << c.before << " | " << c.text << " | " << c.keep;
    }
}

TEST(CCommentCreater, AddErrorKeeps) {
    CString target("Причина.");
    CCommentCreater(&target, "F").AddError("Шаг");
    EXPECT_EQ(target, "Шаг\nПричина.");
}

TEST(CCommentCreater, NullTargetDoesNothing) {
    CCommentCreater cc(nullptr, "F");
    cc.CreateComment("x", 0, 1);
    cc.CreateComment("y", 1, 1);
    cc.AddError("z");
    SUCCEED();
}

TEST(CCommentCreater, CopyWritesTheSameCallerText) {
    CString target;
    CCommentCreater a(&target, "A");
    CCommentCreater b(a);
    b.CreateComment("inner", 0);
    // b, a copy of a, wrote "inner" into the shared target, and a puts "outer" in front of it.
    a.CreateComment("outer", 1);
    EXPECT_EQ(target, "outer\ninner");
    CCommentCreater c;
    c = b;
    c.CreateComment("top", 1);
    EXPECT_EQ(target, "top\nouter\ninner");
}
