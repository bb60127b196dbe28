// Rules: the scheme file record, the stored form of rule texts, the set-up of the type and the
// compiled tree, and the look-ups of a scheme's rules.
#include <gtest/gtest.h>

#include "CMacroTree.h"
#include "CRule.h"
#include "CRuleArray.h"
#include "CSchemeException.h"
#include "RecordBytes.h"
#include "rule/RuleText.h"

namespace RuleTest {
namespace {

using namespace SCHEME;
using RecordBytes::Int32;
using RecordBytes::ShortText;

// Builds a record with IsCritical always 1 and, by default, a text that compiles, then hands it to
// CRule::Create. An id of 0 asks for a new ID, as the record test shows.
_smart_ptr_t<CRule> Make(long id, const char* name, long type = 0,
                         const char* text = "return true();") {
    RULE record;
    record.RuleID = id;
    record.RuleName = name;
    record.RuleTypeCode = type;
    record.IsCritical = 1;
    record.RuleText = text;
    return CRule::Create(record);
}

// The error is empty before any build, set by an empty text, and cleared again by a build that
// succeeds.
TEST(MacroTree, RefusesAnEmptyTextAndAcceptsARule) {
    MACRO::CMacroTree tree;
    EXPECT_STREQ(tree.GetError(), "");
    EXPECT_EQ(tree.CreateTree(""), 0);
    EXPECT_STREQ(tree.GetError(), "Текст правила не может быть пустым.");
    EXPECT_EQ(tree.CreateTree("return true();"), 1);
    EXPECT_STREQ(tree.GetError(), "");
}

TEST(RuleTypes, HoldTheThreeTypes) {
    const CEnum* types = CRule::GetRuleTypes();
    ASSERT_EQ(types->Size(), 3u);
    EXPECT_STREQ(types->ByCode(0)->name, "Правило проверки");
    EXPECT_STREQ(types->ByCode(1)->name, "Скрипт проверки");
    EXPECT_STREQ(types->ByCode(2)->name, "Автовыполняемое правило");
    // A second call returns the same table, so every caller shares one set of types.
    EXPECT_EQ(CRule::GetRuleTypes(), types);
}

TEST(RuleRecord, IsTheFiveValuesAndRaisesTheLastID) {
    const auto rule = Make(4, "Правило", 2, "A'B");
    // A stored rule is five fields in this order: ID, name, type code, critical flag and text. The
    // quote in "A'B" is kept as it is.
    EXPECT_EQ(RecordBytes::StoreOne(*rule),
              Int32(4) + ShortText("Правило") + Int32(2) + Int32(1) + ShortText("A'B"));

    CRuleArray array;
    array.Add(rule);
    array.Add(Make(9, "Второе"));
    // LastRuleID is reset to 0 so the check at 259 shows loading raised it to the highest loaded
    // ID, 9. NextID then gives 10 and moves on, so the next rule made with ID 0 gets 11. A rule
    // made with 5 keeps 5.
    CRuleArray::LastRuleID = 0;
    CRuleArray back;
    RecordBytes::LoadArray<CRule>(RecordBytes::StoreArray(array), back);
    ASSERT_EQ(back.Size(), 2u);
    const RULE first = *back.Get(0);
    EXPECT_EQ(first.RuleID, 4);
    EXPECT_STREQ(first.RuleName, "Правило");
    EXPECT_EQ(first.RuleTypeCode, 2);
    EXPECT_EQ(first.IsCritical, 1);
    EXPECT_STREQ(first.RuleText, "A'B");
    EXPECT_EQ(back.Get(0)->IsValid(), 1);
    EXPECT_EQ(CRuleArray::LastRuleID, 9);
    EXPECT_EQ(CRule::NextID(), 10);
    EXPECT_EQ(Make(0, "Новое")->GetRuleID(), 11);
    EXPECT_EQ(Make(5, "Своё")->GetRuleID(), 5);
}

TEST(RuleRecord, CutShortIsASchemeExceptionNamingTheRule) {
    // The bytes stop after the type code, so the critical flag and the text are missing.
    const std::string bytes = Int32(77) + ShortText("Имя") + Int32(0);
    CRuleArray::LastRuleID = 80;
    CRule rule;
    CSchemeException* thrown = nullptr;
    // The exception is thrown as a pointer and is freed with Delete once its message is read. The
    // message carries the rule's ID 77 and, in parentheses, the LastRuleID of 80 set above.
    RecordBytes::Load(bytes, [&](CArchive& archive) {
        try {
            archive >> rule;
        } catch (CSchemeException* e) {
            thrown = e;
        }
    });
    ASSERT_NE(thrown, nullptr);
    const CString text = thrown->GetFullMessage();
    thrown->Delete();
    EXPECT_NE(text.Find("Ошибка при чтении справочного правила (бланка): 77 (прд.: 80):"), -1)
        << text.GetString();
    EXPECT_EQ(rule.IsValid(), 0);
    EXPECT_FALSE(rule.GetErrorMessage().IsEmpty());
}

// Traced through the cases: the script language "mix" or qor in any letter case, with a qor
// statement, is unwrapped. CDATA is opened and entities are decoded. An empty statement gives "".
// A batch with no statement, other languages, a plain text, a broken wrapper and "" all come back
// unchanged.
TEST(RuleText, StoredWrapperIsOpenedOnlyForTheRuleLanguage) {
    struct Case {
        const char* stored;
        const char* macro;
    };
    const char* plain = "Если Поле1 = '' То Ошибка";
    const char* otherScript =
        "<script language=\"sql\"><batch><statement language=\"qor\">A</statement></batch>"
        "</script>";
    const char* otherStatement =
        "<script language=\"qor\"><batch><statement language=\"sql\">A</statement></batch>"
        "</script>";
    const char* broken = "<script language=\"qor\"><batch>";
    // clang-format off
    const Case cases[] = {
        {"<script language=\"QOR\"><batch><statement language=\"Qor\"><![CDATA[Поле1 < 2 & 'а']]></statement></batch></script>", "Поле1 < 2 & 'а'"},
        {"<script language=\"mix\"><batch><statement language=\"qor\">A &lt; B &amp;&amp; C</statement></batch></script>", "A < B && C"},
        {"<script language=\"qor\"><batch><statement language=\"qor\"/></batch></script>", ""},
        {"<script language=\"qor\"><batch/></script>", "<script language=\"qor\"><batch/></script>"},
        {plain, plain},
        {otherScript, otherScript},
        {otherStatement, otherStatement},
        {broken, broken},
        {"", ""},
    };
    // clang-format on
    for (const Case& c : cases) {
        // SCOPED_TRACE labels any failure with the stored text under test.
        SCOPED_TRACE(c.stored);
        EXPECT_STREQ(QorDat::Internal::UnwrapRuleText(c.stored), c.macro);
    }
}

// Types 3 and -1 lie outside the three known codes and fail on the type. The empty text fails in
// interpreter set-up, with the tree's own message after a CRLF. The earlier error text is replaced
// each time.
TEST(RulePointers, UnknownTypeOrEmptyTextFails) {
    struct Case {
        long type;
        const char* text;
        const char* message;
    };
    // clang-format off
    const Case cases[] = {
        {3, "X", "Неверная ссылка на тип правила (3) для правила (6, 'Правило')."},
        {-1, "X", "Неверная ссылка на тип правила (-1) для правила (6, 'Правило')."},
        {1, "", "Ошибка инициализации интерпретатора для правила (6, 'Правило'):\r\nТекст правила не может быть пустым."},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const auto rule = Make(6, "Правило", c.type, c.text);
        CString error = "прежнее";
        EXPECT_EQ(rule->InitPointers(&error), 0);
        EXPECT_STREQ(error, c.message);

        CRuleArray array;
        array.Add(Make(8, "Хорошее"));
        array.Add(rule);
        error.Empty();
        // The array puts its own line before the rule's message. On failure its ID map stays empty
        // and the rules keep the order they were added in, so rule 8 stays ahead of 6.
        EXPECT_EQ(array.InitPointers(&error), 0);
        EXPECT_STREQ(error, CString("Ошибка инициализации массива правил.\n") + c.message);
        EXPECT_TRUE(array.GetIdMap().empty());
        EXPECT_EQ(array.Get(0)->GetRuleID(), 8);  // not sorted
    }
}

TEST(RuleInterpreter, IsSharedAndReplacedByClearData) {
    const char* empty = "Текст правила не может быть пустым.";
    const auto rule = Make(12, "Правило", 0, "return true();");
    // The interpreter already exists after Create, with no error, while the type pointer stays
    // null until InitPointers runs.
    const auto before = rule->GetInterpreter();
    ASSERT_TRUE(before);
    EXPECT_STREQ(before->GetError(), "");
    EXPECT_EQ(rule->GetRuleType(), nullptr);

    ASSERT_EQ(rule->InitPointers(nullptr), 1);
    // InitPointers rebuilds the tree inside the same interpreter object, so a shared pointer taken
    // earlier sees each rebuild.
    EXPECT_EQ(rule->GetInterpreter().get(), before.get());
    EXPECT_STREQ(rule->GetRuleType()->name, "Правило проверки");

    // Setting the text does not rebuild the tree; set-up again does, and every holder sees it.
    rule->SetRuleText("");
    EXPECT_STREQ(before->GetError(), "");
    EXPECT_EQ(rule->InitPointers(nullptr), 0);
    EXPECT_STREQ(before->GetError(), empty);
    rule->SetRuleText("return false();");
    ASSERT_EQ(rule->InitPointers(nullptr), 1);
    EXPECT_STREQ(before->GetError(), "");

    // Assigning a record keeps the tree; ClearData gives a new one and the holder keeps the old.
    *rule = RULE();
    // Assigning a record clears the type pointer but keeps the interpreter. Set-up with the
    // now-empty text then fails, and that failure is seen through the old pointer.
    EXPECT_EQ(rule->GetInterpreter().get(), before.get());
    EXPECT_EQ(rule->GetRuleType(), nullptr);
    EXPECT_EQ(rule->InitPointers(nullptr), 0);
    EXPECT_STREQ(before->GetError(), empty);
    rule->ClearData();
    // Only ClearData swaps in a new interpreter. The old one keeps its last error for whoever
    // still holds it.
    EXPECT_NE(rule->GetInterpreter().get(), before.get());
    EXPECT_STREQ(rule->GetInterpreter()->GetError(), "");
    EXPECT_STREQ(before->GetError(), empty);
}

TEST(RuleArray, FindsByIDAndNameAfterSetUp) {
    CRuleArray array;
    array.Add(Make(30, "Третье"));
    array.Add(Make(10, "Первое"));
    array.Add(Make(20, "Второе"));
    // Set-up sorts by ID: 30, 10, 20 becomes 10, 20, 30, and the ID and name maps are filled.
    ASSERT_EQ(array.InitPointers(nullptr), 1);
    EXPECT_EQ(array.Get(0)->GetRuleID(), 10);
    EXPECT_EQ(array.Get(2)->GetRuleID(), 30);
    EXPECT_EQ(array.GetByID(20).get(), array.Get(1).get());
    EXPECT_EQ(array.GetByName("Третье").get(), array.Get(2).get());
    EXPECT_STREQ(array.Get(2)->ToString(), "Третье");
    // Name look-up is case-sensitive: "третье" does not find "Третье".
    EXPECT_FALSE(array.GetByName("третье"));
    EXPECT_FALSE(array.GetByID(40));
    EXPECT_EQ(array.GetNameMap().size(), 3u);

    // A copy has equal maps and points at the same rule objects as the original.
    const CRuleArray copy = array;
    EXPECT_EQ(copy.GetIdMap(), array.GetIdMap());
    EXPECT_EQ(copy.GetByID(10).get(), array.GetByID(10).get());
}

}  // namespace
}  // namespace RuleTest
