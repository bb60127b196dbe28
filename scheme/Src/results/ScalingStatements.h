#pragma once

// The statements that read and write the scaling rules (dats_Borders, dats_Groups,
// dats_GroupTasks) of one region, every value bound (exported for the tests). Each change comes
// in two forms: the MERGE as SQL Server is sent it, and the same change in plain statements for
// servers whose MERGE lacks NOT MATCHED BY SOURCE.
#include <map>
#include <vector>

#include "CGuid.h"
#include "CString.h"
#include "QorDatExport.h"
#include "admin/StatementBatch.h"

namespace QorDat::Internal::ScalingSql {

struct Forms {
    StatementBatch sqlServer;
    StatementBatch portable;
};

/// One group of a subject as its row is written: the key is ScaleMarkMinimum.
struct GroupRow {
    CString groupID;  // empty for none
    long groupType;
    CString name;
    long testType;  // already 6 where it was below 1
    long scaleMarkMinimum;
    long groupMarkMinimum;
};

/// One task of a group; an empty ID gets a new one from the server.
struct TaskRow {
    CString taskID;
    long taskType;
    long taskNumber;
};

/// The group-less borders of the region.
QOR_DAT_API Statement LoadBorders(long region);
/// The groups of the region with their borders and tasks, a row per border and task.
QOR_DAT_API Statement LoadGroups(long region);
/// Deletes the region's groups and borders of every subject not listed.
QOR_DAT_API StatementBatch CleanUp(long region, const std::vector<long>& subjects);
/// Makes the stored borders of the subject (and group, when `groupID` is not empty) equal to
/// `borders` (primary mark to scale mark); with no borders, deletes them.
QOR_DAT_API Forms Borders(long region, long subject, const CString& groupID,
                          const std::map<long, long>& borders);
/// Makes the subject's groups those listed, keeping the IDs of the matching ones.
QOR_DAT_API Forms Groups(long region, long subject, const std::vector<GroupRow>& groups);
/// Makes the group's tasks those listed.
QOR_DAT_API Forms Tasks(long region, const CString& groupID, const std::vector<TaskRow>& tasks);
QOR_DAT_API Statement DeleteGroups(long region, long subject);
/// How many groups of the region match (type, test type, subject, name); then their IDs,
/// narrowed by the scale-mark minimum when there are several.
QOR_DAT_API Statement CountGroups(long region, long groupType, long testType, long subject,
                                  const CString& name);
QOR_DAT_API Statement GroupIDs(long region, long groupType, long testType, long subject,
                               const CString& name, const long* scaleMarkMinimum);

}  // namespace QorDat::Internal::ScalingSql
