// The third-check rules of a subject in the scheme database.
#include <pugixml.hpp>
#include <utility>
#include <vector>

#include "CCommentCreater.h"
#include "CDBException.h"
#include "CDatabase.h"
#include "CDatabaseParam.h"
#include "CDbDialect.h"
#include "CException.h"
#include "CRecordsetEx.h"
#include "CThirdCheck.h"
#include "Recordset.h"
#include "UtilErrors.h"
#include "UtilTables.h"
#include "config/CriteriaStatements.h"

using SCHEME::position_options_s;

// Builds the dialect's merge-with-output statement for sc_ThirdChecks, matching rows on
// CheckOptionID. The trailing "tgt.SubjectFK = ?" takes the subject ID that MergeDB binds after
// all row parameters. The last list matches columns 0 to 6, which ReadNextRow reads from each
// returned row.
CString QorDat::Internal::ThirdCheckMerge(const CDbDialect& dialect, const CString& rows) {
    // The stored positions are compared by content: an edit that keeps the text's length is
    // still saved.
    return dialect.MergeOutput(
        {"dbo.sc_ThirdChecks",
         "CheckOptionID, SubjectFK, TaskTypeCode, TaskConfigFK, OptionPosition, OptionName, "
         "OptionType, OptionBorder, OptionLimit, OptionPositions",
         rows, "src.CheckOptionID = tgt.CheckOptionID",
         "SubjectFK, TaskTypeCode, TaskConfigFK, OptionPosition, OptionName, OptionType, "
         "OptionBorder, OptionLimit, OptionPositions",
         "TaskConfigFK, OptionPosition, OptionName, OptionType, OptionBorder, OptionLimit",
         "OptionPositions",
         "TaskConfigFK, OptionPosition, OptionName, OptionType, OptionBorder, OptionLimit, "
         "OptionPositions",
         "tgt.SubjectFK = ?",
         "CheckOptionID, SubjectFK, TaskTypeCode, TaskConfigFK, OptionPosition, OptionName, "
         "OptionType"});
}

namespace {

// Label handed to the table-opening helpers.
const char* const TableLabel = "dbo.sc_ThirdChecks";

long Number(CRecordset& rs, short column) {
    long value = 0;
    Recordset::GetFieldValue(rs, column, value);
    return value;
}

// Tests for NULL through a CDBVariant, apart from the typed read in Number.
bool IsNull(CRecordset& rs, short column) {
    CDBVariant value;
    rs.GetFieldValue(column, value);
    return value.m_dwType == DBVT_NULL;
}

/// The `number` attributes of the nodes `path` selects, in document order; 0 where there is
/// none or it is no number.
std::vector<long> Positions(const pugi::xml_document& document, const char* path) {
    std::vector<long> positions;
    for (const pugi::xpath_node& node : document.select_nodes(path))
        positions.push_back(long(node.node().attribute("number").as_int(0)));
    return positions;
}

}  // namespace

// Writes base and dependency positions as task elements under a criteries root. ReadNextRow reads
// the same paths back with Positions, so element and attribute names must stay in step. Example:
// Base {0,1} with no dependencies gives two task lines under base and an empty dependencies
// element.
CString CThirdCheck::CriteriesXml(const position_options_s& options) {
    CString xml = "<?xml version=\"1.0\"?>\r\n<criteries>\r\n  <base>\r\n";
    for (long position : options.Base)
        xml.AppendFormat("    <task number=\"%ld\" />\r\n", position);
    xml += "  </base>\r\n  <dependencies>\r\n";
    for (long position : options.Dependencies)
        xml.AppendFormat("    <task number=\"%ld\" />\r\n", position);
    xml += "  </dependencies>\r\n</criteries>";
    return xml;
}

// Appends one ten-placeholder group per option in map-key order, pushing ten parameters in
// ThirdCheckMerge's column order; the key becomes OptionPosition. A negative TaskConfigFK is sent
// as an integer NULL. A null or empty map yields empty text, which MergeDB treats as nothing to
// save.
CString CThirdCheck::PrepareValuesSQL(long taskTypeCode, OptionMap* options,
                                      std::vector<CDatabaseParam>& params) {
    CString rows;
    if (!options)
        return rows;
    for (const auto& [key, option] : *options) {
        if (!rows.IsEmpty())
            rows += ",\r\n";
        rows += "(?, ?, ?, CAST(? AS int), ?, ?, ?, ?, ?, ?)";
        params.emplace_back(option.CheckOptionID);
        params.emplace_back(m_subjectID);
        params.emplace_back(taskTypeCode);
        params.push_back(option.TaskConfigFK < 0 ? CDatabaseParam::Null(CDatabaseParam::kInteger)
                                                 : CDatabaseParam(option.TaskConfigFK));
        params.emplace_back(key);
        params.emplace_back(option.OptionName);
        params.emplace_back(long(option.OptionType));
        params.emplace_back(option.OptionBorder);
        params.emplace_back(option.OptionLimit);
        params.emplace_back(CriteriesXml(option));
    }
    return rows;
}

// Returns 0 without reading further when CheckOptionID is NULL; taskTypeCode is set in both modes.
// In output mode it writes the database ID, TaskConfigFK and type back into the option already
// keyed by the row's position, and never adds one. Otherwise it builds a full option, parsing the
// position XML, and adds it only if that position is not yet in the map.
int CThirdCheck::ReadNextRow(Database::CRecordsetEx& recordset, OptionMap* options,
                             long& taskTypeCode, int outputRow) {
    if (IsNull(recordset, 0))
        return 0;
    const long checkOptionID = Number(recordset, 0);
    taskTypeCode = Number(recordset, 2);
    const long taskConfigFK = Number(recordset, 3);  // NULL reads as 0
    const long position = Number(recordset, 4);
    CString name;
    Recordset::GetFieldValue(recordset, short(5), name);
    const long type = Number(recordset, 6);
    if (outputRow) {
        if (options) {
            auto it = options->find(position);
            if (it != options->end()) {
                it->second.CheckOptionID = checkOptionID;
                it->second.TaskConfigFK = taskConfigFK;
                it->second.OptionType = SCHEME::OptionType::Codes(type);
            }
        }
        return 1;
    }
    position_options_s option;
    option.CheckOptionID = checkOptionID;
    option.TaskConfigFK = taskConfigFK;
    option.OptionName = name;
    option.OptionType = SCHEME::OptionType::Codes(type);
    option.OptionBorder = Number(recordset, 7);
    option.OptionLimit = Number(recordset, 8);
    CString xml;
    Recordset::GetFieldValue(recordset, short(9), xml);
    pugi::xml_document document;
    // Text that does not parse or lacks a criteries root leaves Base and Dependencies empty
    // instead of rejecting the row.
    if (document.load_buffer(xml.GetString(), size_t(xml.GetLength())) &&
        document.child("criteries")) {
        option.Base = Positions(document, "/criteries/base/task");
        option.Dependencies = Positions(document, "/criteries/dependencies/task");
    }
    if (options)
        options->try_emplace(position, std::move(option));
    return 1;
}

// Loads the subject's rules into group's options when group is given, otherwise into m_group's
// options as refreshed by GetOptions. Open failures and exceptions are reported through error and
// return 0, and rows already read stay in the map.
int CThirdCheck::LoadDB(CDatabase& database, SCHEME::CTaskGroup* group, CString* error) {
    CCommentCreater comment(error, "CThirdCheck::LoadDB");
    try {
        Database::CRecordsetEx rs(&database);
        rs.SetParameters({CDatabaseParam(m_subjectID)});
        CString sql =
            "SELECT CheckOptionID, SubjectFK, TaskTypeCode, TaskConfigFK, OptionPosition, "
            "OptionName,\r\n       OptionType, OptionBorder, OptionLimit, " +
            database.GetDialect().CastLongText("OptionPositions") +
            " AS opos\r\n  FROM dbo.sc_ThirdChecks\r\n WHERE SubjectFK = ?";
        CString opened;
        if (!UTIL::OpenTableEx(&rs, TableLabel, CRecordset::forwardOnly, sql, CRecordset::readOnly,
                               &opened)) {
            comment.CreateComment(opened, 1);
            return 0;
        }
        // For a subject without a built-in group, GetOptions shows a message and returns
        // m_noOptions, and rows then go into that map.
        OptionMap* target = group ? &group->GetOptions() : &GetOptions();
        bool anyRow = false;
        while (!rs.IsEOF()) {
            anyRow = true;
            long taskTypeCode = 0;
            // Each accepted row overwrites the group's task type, so the last row's type wins.
            if (ReadNextRow(rs, target, taskTypeCode, 0) && group) {
                group->SetTaskTypeCode(taskTypeCode);
                group->SetLoaded(1);
                group->SetEmpty(target->empty() ? 1 : 0);
            }
            rs.MoveNext();
        }
        // The final empty flag depends only on whether the query returned rows, replacing the
        // per-row value; rows with NULL IDs still count.
        if (group)
            group->SetEmpty(anyRow ? 0 : 1);
        rs.Close();
    } catch (CException* e) {
        comment.CreateComment(UTIL::GetExceptionMessage(e), 0);
        e->Delete();
        return 0;
    }
    return 1;
}

// Writes every option of options, or of m_group through GetOptions, in one merge statement. IDs
// the database returns are then copied back into the map by ReadNextRow in output mode. A subject
// ID below 1 is an error; an empty option map returns 1 without touching the database.
int CThirdCheck::MergeDB(CDatabase& database, long taskTypeCode, OptionMap* options,
                         CString* error) {
    CCommentCreater comment(error, "CThirdCheck::MergeDB");
    if (m_subjectID < 1) {
        comment.CreateComment(
            "Ошибка синхронизации конфигурации критериев! Не инициализирован предмет!", 0);
        return 0;
    }
    OptionMap* target = options ? options : &GetOptions();
    std::vector<CDatabaseParam> params;
    const CString values = PrepareValuesSQL(taskTypeCode, target, params);
    if (values.IsEmpty())
        return 1;
    // The subject ID comes last, matching the final ? of the merge condition after all row
    // placeholders.
    params.emplace_back(m_subjectID);
    const CString sql = QorDat::Internal::ThirdCheckMerge(database.GetDialect(), values);
    try {
        Database::CRecordsetEx rs(&database);
        rs.SetParameters(std::move(params));
        CString opened;
        if (!UTIL::OpenTableEx(&rs, TableLabel, CRecordset::forwardOnly, sql, CRecordset::readOnly,
                               &opened)) {
            comment.CreateComment(opened, 1);
            return 0;
        }
        while (!rs.IsEOF()) {
            long scratch = 0;
            // The task type read here is discarded; only IDs, TaskConfigFK and type are written
            // back.
            ReadNextRow(rs, target, scratch, 1);
            rs.MoveNext();
        }
        rs.Close();
    } catch (CException* e) {
        comment.CreateComment(UTIL::GetExceptionMessage(e), 0);
        e->Delete();
        return 0;
    }
    return 1;
}
