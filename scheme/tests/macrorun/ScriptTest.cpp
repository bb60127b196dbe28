// The script facade runs nothing: JavaScript is refused with its message, other kinds are
// silent.
#include <gtest/gtest.h>

#include "CQorScript.h"

namespace ScriptTest {
namespace {

using MACRO::CQorScript;

TEST(QorScript, JavaScriptIsRefusedAndNothingRuns) {
    CQorScript script("alert(1);", ScriptType::JavaScript);
    CString error = "прежний текст";
    // JavaScript is refused: Execute returns 0 and replaces the caller's text with the refusal.
    EXPECT_EQ(script.Execute(&error), 0);
    EXPECT_STREQ(error, "JavaScript в этой версии не поддерживается!");
    // Without an error pointer, the refusal still returns 0.
    EXPECT_EQ(script.Execute(), 0);

    CQorScript other("x", static_cast<ScriptType::Codes>(2));
    error = "прежний текст";
    // Any other type code, here 2, also returns 0 but leaves the text alone.
    EXPECT_EQ(other.Execute(&error), 0);
    EXPECT_STREQ(error, "прежний текст");

    // The static Exec returns 0 for JavaScript too, yet leaves the error text unchanged.
    EXPECT_EQ(CQorScript::Exec("alert(1);", ScriptType::JavaScript, &error), 0);
    EXPECT_STREQ(error, "прежний текст");
}

TEST(QorScript, KeepsTextTypeAndBindings) {
    CQorScript byScheme("s", static_cast<SCHEME::CScheme*>(nullptr), ScriptType::JavaScript);
    EXPECT_STREQ(byScheme.GetScriptText(), "s");
    EXPECT_EQ(byScheme.GetSheetValue(), nullptr);
    EXPECT_EQ(byScheme.GetRuleError(), nullptr);
    auto* sheet = reinterpret_cast<CSheetValue*>(&byScheme);  // never read through
    CQorScript byForm("f", sheet, ScriptType::JavaScript);
    EXPECT_EQ(byForm.GetSheetValue(), sheet);
    // A copy keeps the text, the bound form and the type.
    CQorScript copy = byForm;
    EXPECT_STREQ(copy.GetScriptText(), "f");
    EXPECT_EQ(copy.GetSheetValue(), sheet);
    EXPECT_EQ(copy.GetScriptType(), ScriptType::JavaScript);
}

}  // namespace
}  // namespace ScriptTest
