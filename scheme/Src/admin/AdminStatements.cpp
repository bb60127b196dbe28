/*
 * Builds the SQL statements of the scheme administration edits as Statement values: text with ?
 * placeholders and the values bound to them in placeholder order. Single edits return one
 * Statement. Removals spanning several tables append to the caller's StatementBatch in an order
 * that lets later subqueries still find their rows. Some builders have the same effect in
 * differently spaced text, or with and without a closing semicolon, so each keeps the exact text
 * its edit sends.
 */
#include "AdminStatements.h"

#include "CCategory.h"
#include "CTask.h"
#include "CVariant.h"

namespace QorDat::Internal::AdminSql {

namespace {

using Params = std::vector<CDatabaseParam>;

// The order of params must match the order of ? in sql.
Statement Make(const char* sql, Params params) {
    return Statement{CString(sql), std::move(params)};
}

// Values in the column order of every category insert here: ID, task, code, value, exception
// value.
Params CategoryRow(const SCHEME::CCategory& category) {
    return {category.GetCategoryID(), category.GetTaskFK(), category.GetCategoryCode(),
            category.GetCategoryValue(), category.GetExceptionValue()};
}

/// An amount statement whose column is named by the type's letter (TaskAmountA ...
/// TaskAmountD); the callers have checked the type.
Statement AmountOf(const char* format, long taskType, long amount, long id) {
    Statement statement;
    // The column letter is 'A' + taskType, so type 0 gives TaskAmountA and type 2 gives
    // TaskAmountC.
    statement.sql.Format(format, static_cast<char>('A' + taskType));
    // Only the column name goes into the text; the amount and the row ID are bound in that order.
    statement.params = {amount, id};
    return statement;
}

}  // namespace

Statement TaskAnchor(long anchorNumber, long taskID) {
    return Make("UPDATE sc_Tasks\nSET AnchorNumber = ?\nWHERE (TaskID = ?)",
                {anchorNumber, taskID});
}

Statement TaskIncorrect(int isIncorrect, long taskID) {
    return Make("UPDATE sc_Tasks\n   SET IsIncorrect = ?\n WHERE (TaskID = ?)",
                {isIncorrect, taskID});
}

Statement AppliedAnchor(long anchorNumber, long taskID) {
    return Make("UPDATE sc_Tasks SET AnchorNumber = ? WHERE (TaskID = ?);", {anchorNumber, taskID});
}

Statement ChangedCategory(const SCHEME::CCategory& category) {
    return Make(
        "INSERT INTO sc_Categories \t\t\t\t\t\t\t\t(CategoryID, TaskFK, CategoryCode, "
        "CategoryValue, ExceptionValue) \t\t\t\t\t\t\t\tVALUES (?, ?, ?, ?, ?);",
        CategoryRow(category));
}

Statement AppliedCategory(const SCHEME::CCategory& category) {
    return Make(
        "INSERT INTO sc_Categories\n"
        "   (CategoryID, TaskFK, CategoryCode, CategoryValue, ExceptionValue)\n"
        "VALUES (?, ?, ?, ?, ?);",
        CategoryRow(category));
}

Statement RemovedCategory(long categoryID) {
    return Make("DELETE FROM sc_Categories WHERE (CategoryID = ?);", {categoryID});
}

Statement ChangedTaskParams(long checkTypeCode, long numberParam, const CString& stringParam,
                            long variantID, long taskType, const std::vector<long>& taskNumbers) {
    Statement statement;
    // The list opens with -1 so it has a first element even when taskNumbers is empty, and each
    // number adds ", ?". For numbers {3, 5} the text ends "IN (-1, ?, ?));", with 3 and 5 bound
    // after the five fixed values.
    statement.sql =
        "UPDATE sc_Tasks\n"
        "SET CheckTypeCode = ?,\n"
        "    NumberParam = ?,\n"
        "    StringParam = ?\n"
        "WHERE (VariantFK = ? AND\n"
        "       TaskTypeCode = ? AND\n"
        "       TaskNumber IN (-1";
    // The fixed values fill the five ? above in order; the task numbers follow them in the loop.
    statement.params = {checkTypeCode, numberParam, stringParam, variantID, taskType};
    for (long number : taskNumbers) {
        statement.sql += ", ?";
        statement.params.emplace_back(number);
    }
    // Closes both the IN list and the WHERE parenthesis.
    statement.sql += "));";
    return statement;
}

Statement AppliedTaskParams(long checkTypeCode, long numberParam, const CString& stringParam,
                            long variantID, long taskID) {
    return Make(
        "UPDATE sc_Tasks\n"
        "SET CheckTypeCode = ?,\n"
        "    NumberParam = ?,\n"
        "    StringParam = ?\n"
        "WHERE (VariantFK = ? AND\n"
        "       TaskID = ?);",
        {checkTypeCode, numberParam, stringParam, variantID, taskID});
}

// Thirteen values, one per listed column in the same order.
Statement NewTask(const SCHEME::CTask& task) {
    return Make(
        "INSERT INTO sc_Tasks\n"
        "  (TaskID, VariantFK,\tMainNumber, TaskTypeCode, TaskNumber,\n"
        "   IsIncorrect, AnchorNumber, CheckTypeCode, NumberParam, StringParam,\n"
        "   AuthorTaskID, EquatMethod, EquatParam)\n"
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?);",
        {task.GetTaskID(), task.GetVariantFK(), task.GetMainNumber(), task.GetTaskTypeCode(),
         task.GetTaskNumber(), task.GetIsIncorrect(), task.GetAnchorNumber(),
         task.GetCheckTypeCode(), task.GetNumberParam(), task.GetStringParam(),
         task.GetAuthorTaskID(), task.GetEquatMethod(), task.GetEquatParam()});
}

Statement NewCategory(const SCHEME::CCategory& category, bool closed) {
    return Make(closed ? "INSERT INTO sc_Categories\n"
                         "   (CategoryID, TaskFK, CategoryCode, CategoryValue, ExceptionValue)\n"
                         "VALUES(?, ?, ?, ?, ?);"
                       : "INSERT INTO sc_Categories\n"
                         "   (CategoryID, TaskFK, CategoryCode, CategoryValue, ExceptionValue)\n"
                         "VALUES(?, ?, ?, ?, ?)",
                CategoryRow(category));
}

void RemoveTasksAbove(StatementBatch& batch, long variantID, long taskType, long amount) {
    // Categories go first, because their subquery finds the tasks through sc_Tasks and would find
    // none once those tasks were deleted.
    batch.Add(
        Make("DELETE FROM sc_Categories\n"
             "WHERE (TaskFK IN (SELECT TaskID FROM sc_Tasks\n"
             "                  WHERE (VariantFK = ? AND\n"
             "                         TaskTypeCode = ? AND\n"
             "                         TaskNumber > ?)));\n",
             {variantID, taskType, amount}));
    batch.Add(
        Make("DELETE FROM sc_Tasks\n"
             "WHERE (VariantFK = ? AND\n"
             "       TaskTypeCode = ? AND\n"
             "       TaskNumber > ?);",
             {variantID, taskType, amount}));
}

// With step 2, low 5 and high 10, main numbers 6 to 9 become 4 to 7, and 5 and 10 themselves stay.
Statement CloseMainNumbers(long step, long variantID, long low, long high) {
    return Make(
        "UPDATE sc_Tasks\n"
        "SET MainNumber = MainNumber - ?\n"
        "WHERE (VariantFK = ? AND\n"
        "       MainNumber > ? AND\n"
        "       MainNumber < ?);",
        {step, variantID, low, high});
}

Statement VariantTaskAmount(long taskType, long amount, long variantID) {
    // This form ends with a semicolon; the subject form below does not.
    return AmountOf("UPDATE sc_Variants\nSET TaskAmount%c = ?\nWHERE (VariantID = ?);", taskType,
                    amount, variantID);
}

Statement SubjectTaskAmount(long taskType, long amount, long subjectID) {
    return AmountOf("UPDATE sc_Subjects\nSET TaskAmount%c = ?\nWHERE (SubjectID = ?)", taskType,
                    amount, subjectID);
}

void RemoveVariant(StatementBatch& batch, long variantID) {
    // Categories, tasks and scaling data are each found through sc_Variants, so the variant row
    // goes last. Categories come before tasks because they are found through the tasks.
    batch.Add(
        Make("DELETE FROM sc_Categories\n"
             "WHERE (TaskFK IN (SELECT TaskID FROM sc_Tasks\n"
             "                  WHERE (VariantFK IN (SELECT VariantID FROM sc_Variants\n"
             "\t                                     WHERE (VariantID = ?)))));\n",
             {variantID}));
    batch.Add(
        Make("DELETE FROM sc_Tasks\n"
             "WHERE (VariantFK IN (SELECT VariantID FROM sc_Variants\n"
             "                     WHERE (VariantID = ?)));\n",
             {variantID}));
    batch.Add(
        Make("DELETE FROM sc_ScalingData\n"
             "WHERE (VariantFK IN (SELECT VariantID FROM sc_Variants\n"
             "                     WHERE (VariantID = ?)));\n",
             {variantID}));
    batch.Add(Make("DELETE FROM sc_Variants WHERE (VariantID = ?);", {variantID}));
}

// Eight values in column order, with the four task amounts A to D in sequence.
Statement NewVariant(const SCHEME::CVariant& variant) {
    return Make(
        "INSERT INTO sc_Variants\n"
        "  (VariantID, SubjectFK, VariantCode,\n"
        "   TaskAmountA, TaskAmountB, TaskAmountC, TaskAmountD, AuthorCode)\n"
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?);",
        {variant.GetVariantID(), variant.GetSubjectFK(), variant.GetVariantCode(),
         variant.GetTaskAmountA(), variant.GetTaskAmountB(), variant.GetTaskAmountC(),
         variant.GetTaskAmountD(), variant.GetAuthorCode()});
}

Statement ImportedCategoryValue(const CString& value, long categoryID) {
    return Make("UPDATE sc_Categories\nSET CategoryValue = ?\nWHERE (CategoryID = ?);",
                {value, categoryID});
}

Statement ImportedExceptionValue(const CString& value, long categoryID) {
    return Make("UPDATE sc_Categories\nSET ExceptionValue = ?\nWHERE (CategoryID = ?);",
                {value, categoryID});
}

Statement ImportedNumberParam(long numberParam, long taskID) {
    return Make("UPDATE sc_Tasks\tSET NumberParam = ? WHERE (TaskID = ?);", {numberParam, taskID});
}

Statement ImportedAuthorTask(long authorTaskID, long taskID) {
    return Make("UPDATE sc_Tasks SET AuthorTaskID = ? WHERE (TaskID = ?);", {authorTaskID, taskID});
}

}  // namespace QorDat::Internal::AdminSql
