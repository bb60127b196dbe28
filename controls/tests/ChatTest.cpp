/*
 * Drives CChat through a real QPlainTextEdit inside a QDialog. Each test reads a stored chat text,
 * shows it in the edit with DisplayText, types as an operator would through QorTest::TypeText, and
 * checks what ReadAnswer, Write and GetXmlText produce. The fixture gives the edit the id the chat
 * is initialised with. It builds the connection from settings holding the login "petrov", which is
 * the operator name new answers carry. Block writes one stored answer with exactly the spacing
 * Write emits, so stored texts and expected output compare byte for byte.
 */
#include <gtest/gtest.h>

#include <QDialog>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <memory>
#include <regex>

#include "CChat.h"
#include "CConnectionDB.h"
#include "CSettingsDB.h"
#include "DialogItems.h"
#include "TestApp.h"
#include "TypeText.h"

namespace ChatTest {
namespace {

// The id given to the edit and passed to Init; MissingEditIsReported passes an id no control has.
const UINT kEditId = 1001;
// Edition strings for the regional case of EditionDecidesLevelAndOverwriting, where new answers
// get level 1 and rewriting is refused.
const char kRegionalName[] = "OLK regional Release";
const char kRegionalFull[] = "OLK regional 2026 14.2.140.01 202601 Release";

/// A dialog with the chat's edit, and a chat bound to it and to an operator's settings.
class ChatTest : public ::testing::Test {
protected:
    // The edit gets its id before Init, so the chat can find it through the dialog; the login is
    // set before the connection is made from the settings.
    void SetUp() override {
        edit = new QPlainTextEdit(&dialog);
        QorControl::SetDlgCtrlID(edit, kEditId);
        settings.SetKVLogin("petrov");
        connection = std::make_unique<CConnectionDB>(settings);
        chat.Init(&dialog, kEditId, connection.get());
    }

    // Read through GetWindowText, so shown lines end in CR LF, as every expected display text
    // does.
    CString EditText() const { return QorControl::GetWindowText(edit); }

    /// Types after the last shown line, as an operator answers.
    void TypeAtEnd(const QString& text) {
        // Focus and the cursor at End make the typed characters land after the last shown line.
        edit->setFocus();
        edit->moveCursor(QTextCursor::End);
        QorTest::TypeText(edit, text);
    }

    // Declared first, so the application exists before the dialog and edit members are built,
    // which follow in declaration order.
    QApplication& app = QorTest::App();
    QDialog dialog;
    QPlainTextEdit* edit = nullptr;
    CSettingsDB settings;
    std::unique_ptr<CConnectionDB> connection;
    CChat chat;
};

// The level goes in as a decimal, and each field is followed by CR LF and seven spaces. Arguments
// are not escaped, so callers pass text without markup. Block(1, "a", "t", "") makes an answer
// whose empty message Read skips.
CString Block(int level, const char* op, const char* time, const char* message) {
    CString block;
    block.Format(
        "\r\n<answer>       \r\n<level>%d</level>       \r\n<operator>%s</operator>       \r\n"
        "<time>%s</time>       \r\n<message>%s</message>\r\n</answer>",
        level, op, time, message);
    return block;
}

// regex_match needs the whole text to match, not a part of it.
bool Matches(const CString& text, const char* pattern) {
    return std::regex_match(text.str(), std::regex(pattern));
}

// A chat with no messages writes the bare "<chat></chat>"; after that, a two-answer text must
// survive Read and Write unchanged.
TEST_F(ChatTest, WritesTheStoredFormByteForByte) {
    CString error;
    ASSERT_TRUE(chat.Write(&error));
    EXPECT_EQ(chat.GetXmlText(), CString("<chat></chat>"));

    const CString stored = "<chat>" + Block(1, "ivanov", "03-05 10:20", "Проверьте бланк") +
                           Block(2, "petrov", "03-06 09:01", "Проверено") + "</chat>";
    ASSERT_TRUE(chat.Read(stored, &error)) << error.GetString();
    ASSERT_TRUE(chat.Write(&error));
    const char expected[] =
        "<chat>\r\n<answer>       \r\n<level>1</level>       \r\n<operator>ivanov</operator>"
        "       \r\n<time>03-05 10:20</time>       \r\n<message>Проверьте бланк</message>\r\n"
        "</answer>\r\n<answer>       \r\n<level>2</level>       \r\n<operator>petrov</operator>"
        "       \r\n<time>03-06 09:01</time>       \r\n<message>Проверено</message>\r\n"
        "</answer></chat>";
    EXPECT_EQ(chat.GetXmlText(), CString(expected));
}

// A text that is not chat markup becomes one level-2 message with no operator, stamped with a
// four-digit-year time, and is written back as a single Block.
TEST_F(ChatTest, ReadsAnOldPlainTextAsOneMessage) {
    CString error;
    ASSERT_TRUE(chat.Read("Старый комментарий", &error));
    ASSERT_EQ(chat.GetMessages().size(), 1u);
    const CChatMessage& message = chat.GetMessages()[0];
    EXPECT_EQ(message.level, 2);
    EXPECT_TRUE(message.operatorName.IsEmpty());
    EXPECT_EQ(message.message, CString("Старый комментарий"));
    EXPECT_TRUE(Matches(message.time, R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2})"))
        << message.time.GetString();
    EXPECT_EQ(chat.GetXmlText(),
              "<chat>" + Block(2, "", message.time, "Старый комментарий") + "</chat>");
}

// The answer with an empty message and the foreign <note> element are dropped. Level 7 is kept on
// reading, but display fails because 7 has no label.
TEST_F(ChatTest, ReadKeepsAnswersWithTextAndSkipsOthers) {
    CString error;
    const CString stored = "<chat>" + Block(1, "a", "t", "") + "<note>x</note>" +
                           Block(7, "b", "t", "второе") + "</chat>";
    ASSERT_TRUE(chat.Read(stored, &error));
    ASSERT_EQ(chat.GetMessages().size(), 1u);
    EXPECT_EQ(chat.GetMessages()[0].level, 7);
    EXPECT_EQ(chat.GetMessages()[0].message, CString("второе"));

    // A level that is no level label cannot be shown.
    EXPECT_FALSE(chat.DisplayText(1, &error));
    EXPECT_EQ(error, CString("Неизвестный код уровня '7'"));
}

// With no messages, level 1 shows just the condition line. Level 0 still returns TRUE, yet
// replaces the error text with the empty-array message.
TEST_F(ChatTest, EmptyChatShowsOnlyTheCondition) {
    CString error;
    ASSERT_TRUE(chat.Read("<chat></chat>", &error));
    EXPECT_TRUE(chat.GetMessages().empty());
    chat.SetCondition("Апелляция отклонена");
    ASSERT_TRUE(chat.DisplayText(1, &error));
    EXPECT_EQ(EditText(), CString("Апелляция отклонена\r\n"));

    // Preset, so the check proves DisplayText overwrote it rather than leaving it alone.
    error = "earlier";
    ASSERT_TRUE(chat.DisplayText(0, &error));
    EXPECT_EQ(error, CString("Пустой массив сообщений при отрисовке!\n"));
}

// An unclosed element fails with the parse message at the very start of the error. A text that is
// not one well-formed chat element fails as well.
TEST_F(ChatTest, BrokenStoredTextFailsWithTheParseMessage) {
    CString error;
    EXPECT_FALSE(chat.Read("<chat><answer><message>x</chat>", &error));
    EXPECT_EQ(error.Find("Неправильный формат xml в БД при чтении дерева!\n"), 0)
        << error.GetString();
    error.Empty();
    EXPECT_FALSE(chat.Read("<chatroom/><chat>", &error));
}

// Operator text with markup used to be stored raw, which made the whole chat unreadable.
TEST_F(ChatTest, MessageWithMarkupReadsBackWhole) {
    CString error;
    chat.Read("<chat></chat>", &error);
    dialog.show();
    ASSERT_TRUE(chat.DisplayText(1, &error));
    TypeAtEnd(QStringLiteral("a < b & c"));
    ASSERT_TRUE(chat.ReadAnswer(&error)) << error.GetString();
    ASSERT_TRUE(chat.Write(&error));
    const CString stored = chat.GetXmlText();
    // Markup typed by the operator is stored as entities and decoded back on the next Read.
    EXPECT_GE(stored.Find("<message>a &lt; b &amp; c</message>"), 0) << stored.GetString();

    CChat again;
    ASSERT_TRUE(again.Read(stored, &error)) << error.GetString();
    ASSERT_EQ(again.GetMessages().size(), 1u);
    EXPECT_EQ(again.GetMessages()[0].message, CString("a < b & c"));
    EXPECT_EQ(again.GetMessages()[0].operatorName, CString("petrov"));
}

// At level 1 a shown message reads <label><operator><time><message/>, with "Рег." as the label of
// level 1.
TEST_F(ChatTest, AnswerTypedAfterTheLinesBecomesOneMessage) {
    CString error;
    ASSERT_TRUE(
        chat.Read("<chat>" + Block(1, "ivanov", "03-05 10:20", "Вопрос") + "</chat>", &error));
    dialog.show();
    ASSERT_TRUE(chat.DisplayText(1, &error));
    EXPECT_EQ(EditText(), CString("<Рег.><ivanov><03-05 10:20><Вопрос/>\r\n"));

    // Nothing typed: nothing added.
    ASSERT_TRUE(chat.ReadAnswer(&error));
    EXPECT_EQ(chat.GetMessages().size(), 1u);

    TypeAtEnd(QStringLiteral("Ответ федерального оператора"));
    ASSERT_TRUE(chat.ReadAnswer(&error)) << error.GetString();
    ASSERT_EQ(chat.GetMessages().size(), 2u);
    const CChatMessage& answer = chat.GetMessages()[1];
    EXPECT_EQ(answer.message, CString("Ответ федерального оператора"));
    EXPECT_EQ(answer.operatorName, CString("petrov"));
    EXPECT_EQ(answer.level, 2);
    // New answers carry a short month-day time, unlike the four-digit-year time given to a
    // converted plain text.
    EXPECT_TRUE(Matches(answer.time, R"(\d{2}-\d{2} \d{2}:\d{2})")) << answer.time.GetString();
}

// Reading only the first 1,023 characters of the edit took a piece of an old message as the
// answer once the shown thread was longer than that.
TEST_F(ChatTest, LongThreadCutOffTookAnOldMessageAsTheAnswer) {
    // 30 messages of about 94 characters each alternate levels 1 and 2, so the shown text is well
    // over 3000 characters.
    CString stored = "<chat>";
    for (int i = 0; i < 30; ++i) {
        CString message;
        message.Format("Сообщение %02d: %s", i, CString('ж', 80).GetString());
        stored += Block(1 + i % 2, "ivanov", "03-05 10:20", message);
    }
    stored += "</chat>";
    CString error;
    ASSERT_TRUE(chat.Read(stored, &error)) << error.GetString();
    ASSERT_TRUE(chat.DisplayText(0, &error));
    ASSERT_GE(EditText().GetLength(), 3000);
    TypeAtEnd(QStringLiteral("Новое сообщение оператора"));
    ASSERT_TRUE(chat.ReadAnswer(&error)) << error.GetString();
    ASSERT_EQ(chat.GetMessages().size(), 31u);
    EXPECT_EQ(chat.GetMessages().back().message, CString("Новое сообщение оператора"));
}

// Text typed before the shown lines is also taken as the answer; its trailing line break is not
// part of the message.
TEST_F(ChatTest, TextTypedAboveTheLinesIsTheAnswer) {
    CString error;
    chat.Read("<chat>" + Block(2, "a", "t", "раз") + "</chat>", &error);
    ASSERT_TRUE(chat.DisplayText(0, &error));
    edit->setFocus();
    edit->moveCursor(QTextCursor::Start);
    QorTest::TypeText(edit, QStringLiteral("Новое сообщение\n"));
    ASSERT_TRUE(chat.ReadAnswer(&error));
    ASSERT_EQ(chat.GetMessages().size(), 2u);
    EXPECT_EQ(chat.GetMessages()[1].message, CString("Новое сообщение"));
}

// With the condition line shown above the messages, the line itself was taken as an answer.
TEST_F(ChatTest, ConditionLineIsNotTakenAsAnswer) {
    CString error;
    chat.Read("<chat>" + Block(2, "a", "t", "раз") + "</chat>", &error);
    chat.SetCondition("Решение: удовлетворить");
    ASSERT_TRUE(chat.DisplayText(1, &error));
    ASSERT_TRUE(chat.ReadAnswer(&error));
    EXPECT_EQ(chat.GetMessages().size(), 1u);
    TypeAtEnd(QStringLiteral("да"));
    ASSERT_TRUE(chat.ReadAnswer(&error));
    ASSERT_EQ(chat.GetMessages().size(), 2u);
    EXPECT_EQ(chat.GetMessages()[1].message, CString("да"));
}

// The edition name given to SetEdition decides the level of new answers and whether shown messages
// may be rewritten. The network edition gives level 2 and allows it; the regional one gives level
// 1 and refuses.
TEST_F(ChatTest, EditionDecidesLevelAndOverwriting) {
    struct Case {
        const char* name;
        const char* full;
        LONG level;
        BOOL overwriteAllowed;
    };
    // clang-format off
    const Case cases[] = {
        {"OLK network Release", "OLK network 2026 14.2.140.01 202601 Release", 2, TRUE},
        {kRegionalName,         kRegionalFull,                                  1, FALSE},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CChat variant;
        variant.Init(&dialog, kEditId, connection.get());
        variant.SetEdition(c.name, c.full);
        CString error;
        ASSERT_TRUE(variant.Read("<chat>" + Block(2, "a", "t", "первое") + "</chat>", &error));
        ASSERT_TRUE(variant.DisplayText(1, &error));
        TypeAtEnd(QStringLiteral("ответ"));
        ASSERT_TRUE(variant.ReadAnswer(&error));
        ASSERT_EQ(variant.GetMessages().size(), 2u);
        EXPECT_EQ(variant.GetMessages()[1].level, c.level);

        // The operator rewrites the earlier message and adds a line.
        QorControl::SetWindowText(edit, "<Фед.><a><t><перв/>\r\nещё");
        error.Empty();
        EXPECT_EQ(variant.ReadAnswer(&error), c.overwriteAllowed);
        if (!c.overwriteAllowed) {
            EXPECT_EQ(error, CString("Запрещено затирать предыдущие сообщения!"));
        }
    }
}

// With no control of that id, DisplayText and ReadAnswer each fail, with different messages naming
// the id; no connection is given.
TEST_F(ChatTest, MissingEditIsReported) {
    CChat lost;
    lost.Init(&dialog, 4242, nullptr);
    CString error;
    lost.Read("<chat>" + Block(2, "a", "t", "x") + "</chat>", &error);
    EXPECT_FALSE(lost.DisplayText(1, &error));
    EXPECT_EQ(error, CString("Нулевой указатель на едит '4242'!\n"));
    EXPECT_FALSE(lost.ReadAnswer(&error));
    EXPECT_EQ(error, CString("Ошибка получения указателя на едит '4242'!\n"));
}

// The second Read replaces what the first one gave, so only the inner chat's single level-1
// message is shown, in the edit the fixture's chat shares.
TEST_F(ChatTest, LegacyShownLineKeepsOnlyItsMessage) {
    CString error;
    chat.Read("<chat>" + Block(2, "a", "t", "x") + "</chat>", &error);
    // A chat text stored as a message is read again when shown.
    CChat nested;
    nested.Init(&dialog, kEditId, nullptr);
    const CString inner = "<chat>" + Block(1, "b", "t2", "внутри") + "</chat>";
    ASSERT_TRUE(nested.Read("старое", &error));
    ASSERT_TRUE(nested.Read(inner, &error));
    ASSERT_TRUE(nested.DisplayText(1, &error));
    EXPECT_EQ(EditText(), CString("<Рег.><b><t2><внутри/>\r\n"));
}

}  // namespace
}  // namespace ChatTest
