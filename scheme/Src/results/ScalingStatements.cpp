/*
 * Builds the parameterised statements that load and rewrite a region's scaling borders, groups and
 * group tasks. Loaders return a single SELECT. Each writer returns Forms: one MERGE in sqlServer,
 * and in portable the same change as DELETE, UPDATE and INSERT statements added in the order they
 * depend on. Every statement binds its params in the exact order of its "?" markers, so editing
 * the SQL text means moving the matching emplace_back or Append with it.
 */
#include "results/ScalingStatements.h"

namespace QorDat::Internal::ScalingSql {

namespace {

using Params = std::vector<CDatabaseParam>;

// Separates the per-row SELECTs of a MERGE source; the first row is written without it.
const char kUnion[] = "        UNION\n";

// An empty ID binds SQL NULL rather than an empty string.
CDatabaseParam GuidParam(const CString& id) {
    return id.IsEmpty() ? CDatabaseParam::Null() : CDatabaseParam(id);
}

void Append(Params& to, const Params& from) {
    to.insert(to.end(), from.begin(), from.end());
}

/// "(a = ? AND b = ?) OR (...)" over the rows' keys, for the rows a delete keeps.
template <class Row, class Key>
CString AnyOf(const std::vector<Row>& rows, const char* condition, Key key, Params& params) {
    CString text;
    // Appends each row's key values to params as it writes that row's condition. The key lambda
    // must return as many values, in the same order, as condition has markers. Empty rows give
    // empty text, which is why Groups and Tasks return before reaching it.
    for (const Row& row : rows) {
        text += text.IsEmpty() ? "(" : " OR (";
        text += condition;
        text += ")";
        Append(params, key(row));
    }
    return text;
}

}  // namespace

// Only group-less borders, each subject's rows together in ascending scale mark.
Statement LoadBorders(long region) {
    return Statement{CString("SELECT REGION, BorderID, SubjectCode, PrimaryMark, ScaleMark\n"
                             "  FROM dats_Borders\n"
                             "  WHERE ScalingGroupFK IS NULL AND REGION = ?\n"
                             "  ORDER BY SubjectCode, ScaleMark"),
                     {region}};
}

// The two LEFT JOINs give one row per group, border and task, and keep groups without borders or
// tasks, with NULLs in those columns. rn_border restarts at 1 for each (group, border) pair, so
// the rows after the first repeat that border once per further task.
Statement LoadGroups(long region) {
    return Statement{
        CString("SELECT CAST(ROW_NUMBER() OVER (PARTITION BY ScalingGroupID, BorderID\n"
                "                                   ORDER BY g.REGION, g.ScalingGroupID, "
                "g.GroupTypeCode, g.TestTypeCode,\n"
                "                                         g.SubjectCode, b.ScaleMark, "
                "gt.TaskTypeCode, gt.TaskNumber) AS INT) AS rn_border,\n"
                "       g.REGION, g.ScalingGroupID, g.GroupTypeCode, g.GroupName, g.TestTypeCode,\n"
                "       g.SubjectCode, g.ScaleMarkMinimum, g.GroupMarkMinimum,\n"
                "       b.BorderID, b.PrimaryMark, b.ScaleMark,\n"
                "       gt.ScalingGroupTaskID, gt.TaskTypeCode, gt.TaskNumber\n"
                "  FROM dbo.dats_Groups AS g\n"
                "  LEFT JOIN dbo.dats_Borders AS b\n"
                "    ON g.REGION = b.REGION AND\n"
                "       g.SubjectCode = b.SubjectCode AND\n"
                "       g.ScalingGroupID = b.ScalingGroupFK\n"
                "  LEFT JOIN dats_GroupTasks AS gt\n"
                "    ON gt.REGION = g.REGION AND\n"
                "       gt.ScalingGroupFK = g.ScalingGroupID\n"
                " WHERE g.REGION = ?\n"
                " ORDER BY g.REGION, g.ScalingGroupID, g.GroupTypeCode, g.TestTypeCode,\n"
                "       g.SubjectCode, b.ScaleMark, gt.TaskTypeCode, gt.TaskNumber"),
        {region}};
}

// Region comes first, then one value per subject: two subjects give markers "?, ?" and params
// {region, s1, s2}.
StatementBatch CleanUp(long region, const std::vector<long>& subjects) {
    CString markers;
    Params params = {region};
    for (long subject : subjects) {
        markers += markers.IsEmpty() ? "?" : ", ?";
        params.emplace_back(subject);
    }
    StatementBatch batch;
    // Both texts have the region marker followed by the same IN list, so they share one params
    // list.
    batch.Add(Statement{
        "DELETE FROM dats_Groups WHERE REGION = ? AND SubjectCode NOT IN (" + markers + ");\r\n",
        params});
    batch.Add(Statement{
        "DELETE FROM dats_Borders WHERE REGION = ? AND SubjectCode NOT IN (" + markers + ");",
        params});
    return batch;
}

Forms Borders(long region, long subject, const CString& groupID,
              const std::map<long, long>& borders) {
    // A non-empty groupID makes every statement match ScalingGroupFK = ? and bind the ID. An empty
    // one matches only rows whose ScalingGroupFK IS NULL.
    const bool grouped = !groupID.IsEmpty();
    const CString groupCondition =
        grouped ? "target.ScalingGroupFK = ?" : "target.ScalingGroupFK IS NULL";
    Forms forms;
    if (borders.empty()) {
        // With no borders and no positive subject, both batches are returned empty.
        if (subject <= 0)
            return forms;
        Statement statement;
        statement.sql.Format(
            "DELETE FROM dats_Borders WHERE SubjectCode = ? AND ScalingGroupFK %s "
            "AND REGION = ?",
            grouped ? "= ?" : "IS NULL");
        // The same DELETE goes into both forms. Params follow marker order: subject, then the
        // group ID when grouped, then region.
        statement.params = {subject};
        if (grouped)
            statement.params.emplace_back(groupID);
        statement.params.emplace_back(region);
        forms.sqlServer.Add(statement);
        forms.portable.Add(statement);
        return forms;
    }

    Statement merge;
    merge.sql = "MERGE dats_Borders AS target\nUSING (\n";
    bool first = true;
    // The map iterates by ascending primary mark and yields one source row per border. When not
    // grouped, the literal NULL replaces the group-ID marker, so no value is bound for it.
    for (const auto& [primaryMark, scaleMark] : borders) {
        if (!first)
            merge.sql += kUnion;
        first = false;
        merge.sql += grouped ? "       SELECT ? AS REGION, ? AS ScalingGroupFK, ? AS SubjectCode, "
                               "? AS PrimaryMark, ? AS ScaleMark\n"
                             : "       SELECT ? AS REGION, NULL AS ScalingGroupFK, ? AS "
                               "SubjectCode, ? AS PrimaryMark, ? AS ScaleMark\n";
        merge.params.emplace_back(region);
        if (grouped)
            merge.params.emplace_back(groupID);
        Append(merge.params, {subject, primaryMark, scaleMark});
    }
    // Rows match on region, group, subject and ScaleMark. A match rewrites PrimaryMark only when
    // it differs. Unlisted stored rows are deleted only within this region and group, so other
    // groups' borders stay.
    merge.sql += "       ) AS source\n   ON target.REGION = source.REGION AND\n      " +
                 groupCondition +
                 " AND\n"
                 "      target.SubjectCode = source.SubjectCode AND\n"
                 "      target.ScaleMark = source.ScaleMark\n"
                 " WHEN MATCHED AND target.PrimaryMark <> source.PrimaryMark\n"
                 " THEN UPDATE SET PrimaryMark = source.PrimaryMark\n"
                 " WHEN NOT MATCHED BY target\n"
                 " THEN INSERT (REGION, ScalingGroupFK, SubjectCode, PrimaryMark, ScaleMark)\n"
                 "      VALUES ( source.REGION, source.ScalingGroupFK, source.SubjectCode,\n"
                 "              source.PrimaryMark, source.ScaleMark)\n"
                 " WHEN NOT MATCHED BY source AND\n"
                 "      target.REGION = ? AND\n      " +
                 groupCondition;
    // Binding follows the text: the group ID for the ON clause, then region and the group ID again
    // for the NOT MATCHED BY source clause.
    if (grouped)
        merge.params.emplace_back(groupID);
    merge.params.emplace_back(region);
    if (grouped)
        merge.params.emplace_back(groupID);
    // With a non-positive subject the delete is not narrowed by subject, so any unlisted border of
    // the region and group is removed.
    if (subject > 0) {
        merge.sql += " AND\n      target.SubjectCode = ?";
        merge.params.emplace_back(subject);
    }
    merge.sql += " THEN DELETE;";
    forms.sqlServer.Add(merge);

    // The same end state: the stored borders replaced by the given ones.
    Statement clear;
    // The portable form deletes the stored borders of this region, subject and group first, then
    // inserts each given border.
    clear.sql = "DELETE FROM dats_Borders WHERE REGION = ? AND SubjectCode = ? AND " +
                CString(grouped ? "ScalingGroupFK = ?" : "ScalingGroupFK IS NULL");
    clear.params = {region, subject};
    if (grouped)
        clear.params.emplace_back(groupID);
    forms.portable.Add(clear);
    for (const auto& [primaryMark, scaleMark] : borders) {
        // A grouped insert selects the ID from dats_Groups, so it adds nothing when no group has
        // that ID.
        if (grouped)
            forms.portable.Add(
                Statement{CString("INSERT INTO dats_Borders (REGION, ScalingGroupFK, SubjectCode, "
                                  "PrimaryMark, ScaleMark)\n"
                                  "SELECT ?, g.ScalingGroupID, ?, ?, ? FROM dats_Groups AS g WHERE "
                                  "g.ScalingGroupID = ?"),
                          {region, subject, primaryMark, scaleMark, groupID}});
        else
            forms.portable.Add(
                Statement{CString("INSERT INTO dats_Borders (REGION, ScalingGroupFK, SubjectCode, "
                                  "PrimaryMark, ScaleMark)\nVALUES (?, NULL, ?, ?, ?)"),
                          {region, subject, primaryMark, scaleMark}});
    }
    return forms;
}

// Groups match on region, subject, type, test type, name and ScaleMarkMinimum. Only
// GroupMarkMinimum changes on a match, so a stored group keeps its ScalingGroupID.
Forms Groups(long region, long subject, const std::vector<GroupRow>& groups) {
    Forms forms;
    if (groups.empty())
        return forms;
    Statement merge;
    merge.sql = "MERGE dats_Groups AS target\nUSING (\n";
    for (size_t i = 0; i < groups.size(); ++i) {
        const GroupRow& g = groups[i];
        if (i)
            merge.sql += kUnion;
        merge.sql +=
            "        SELECT ? AS REGION, ? AS ScalingGroupID, ? AS GroupTypeCode,\n"
            "               ? AS GroupName, ? AS TestTypeCode, ? AS SubjectCode, ? AS "
            "ScaleMarkMinimum, ? AS GroupMarkMinimum\n";
        // Eight values per source row, in the order of the SELECT aliases.
        Append(merge.params, {region, GuidParam(g.groupID), g.groupType, g.name, g.testType,
                              subject, g.scaleMarkMinimum, g.groupMarkMinimum});
    }
    merge.sql +=
        "      ) AS source\n"
        "   ON target.REGION = source.REGION AND\n"
        "      target.GroupTypeCode = source.GroupTypeCode AND\n"
        "      target.TestTypeCode = source.TestTypeCode AND\n"
        "      target.SubjectCode = source.SubjectCode AND\n"
        "      target.GroupName = source.GroupName AND\n"
        "      target.ScaleMarkMinimum = source.ScaleMarkMinimum\n"
        " WHEN MATCHED AND\n"
        "      target.GroupMarkMinimum <> source.GroupMarkMinimum\n"
        " THEN UPDATE SET GroupMarkMinimum = source.GroupMarkMinimum\n"
        " WHEN NOT MATCHED BY target\n"
        " THEN INSERT (REGION, GroupTypeCode, GroupName, TestTypeCode, SubjectCode, "
        "ScaleMarkMinimum, GroupMarkMinimum)\n"
        "      VALUES ( source.REGION, source.GroupTypeCode, source.GroupName, "
        "source.TestTypeCode,\n"
        "               source.SubjectCode, source.ScaleMarkMinimum, source.GroupMarkMinimum)\n"
        " WHEN NOT MATCHED BY source AND\n"
        "      target.REGION = ? AND\n"
        "      target.SubjectCode = ?\n"
        " THEN DELETE;";
    // Region and subject for the NOT MATCHED BY source clause, which confines deletion to this
    // subject.
    Append(merge.params, {region, subject});
    forms.sqlServer.Add(merge);

    const char kSame[] =
        "GroupTypeCode = ? AND TestTypeCode = ? AND GroupName = ? AND ScaleMarkMinimum = ?";
    auto key = [](const GroupRow& g) {
        return Params{g.groupType, g.testType, g.name, g.scaleMarkMinimum};
    };
    Statement removed;
    removed.params = {region, subject};
    // params must already hold region and subject when AnyOf runs, because their markers precede
    // the key conditions. With two groups the text ends "NOT ((key) OR (key))" and binds eight key
    // values after them.
    removed.sql = "DELETE FROM dats_Groups WHERE REGION = ? AND SubjectCode = ? AND NOT (" +
                  AnyOf(groups, kSame, key, removed.params) + ")";
    forms.portable.Add(removed);
    for (const GroupRow& g : groups) {
        Params match = {region, subject};
        Append(match, key(g));
        // Markers run: new value, region, subject, four key values, then the value again for the
        // <> test. This leaves a group whose minimum is already right untouched.
        Statement update{CString("UPDATE dats_Groups SET GroupMarkMinimum = ?\n"
                                 " WHERE REGION = ? AND SubjectCode = ? AND ") +
                             kSame + " AND GroupMarkMinimum <> ?",
                         {g.groupMarkMinimum}};
        Append(update.params, match);
        update.params.emplace_back(g.groupMarkMinimum);
        forms.portable.Add(update);
        // NOT EXISTS makes the insert add nothing for a group already stored. The appended match
        // list fills the subquery's markers.
        Statement insert{
            CString("INSERT INTO dats_Groups (REGION, GroupTypeCode, GroupName, TestTypeCode, "
                    "SubjectCode, ScaleMarkMinimum, GroupMarkMinimum)\n"
                    "SELECT ?, ?, ?, ?, ?, ?, ? WHERE NOT EXISTS (SELECT 1 FROM dats_Groups\n"
                    " WHERE REGION = ? AND SubjectCode = ? AND ") +
                kSame + ")",
            {region, g.groupType, g.name, g.testType, subject, g.scaleMarkMinimum,
             g.groupMarkMinimum}};
        Append(insert.params, match);
        forms.portable.Add(insert);
    }
    return forms;
}

// Tasks match within the group on type and number. There is no WHEN MATCHED, so a listed task that
// is already stored stays as it is.
Forms Tasks(long region, const CString& groupID, const std::vector<TaskRow>& tasks) {
    Forms forms;
    if (tasks.empty())
        return forms;
    Statement merge;
    merge.sql = "MERGE dats_GroupTasks AS target\nUSING (\n";
    for (size_t i = 0; i < tasks.size(); ++i) {
        const TaskRow& t = tasks[i];
        if (i)
            merge.sql += kUnion;
        merge.sql += "        SELECT ? AS REGION, ";
        merge.params.emplace_back(region);
        // NEWID() takes no marker, so no param is bound for an empty ID.
        if (t.taskID.IsEmpty()) {
            merge.sql += "NEWID()";
        } else {
            merge.sql += "?";
            merge.params.emplace_back(t.taskID);
        }
        merge.sql +=
            " AS ScalingGroupTaskID,\n"
            "                ? AS ScalingGroupFK, ? AS TaskTypeCode, ? AS TaskNumber\n";
        Append(merge.params, {groupID, t.taskType, t.taskNumber});
    }
    merge.sql +=
        "      ) AS source\n"
        "   ON target.REGION = source.REGION AND\n"
        "      target.ScalingGroupFK = source.ScalingGroupFK AND\n"
        "      target.TaskTypeCode = source.TaskTypeCode AND\n"
        "      target.TaskNumber = source.TaskNumber\n"
        " WHEN NOT MATCHED BY target\n"
        " THEN INSERT (REGION, ScalingGroupFK, TaskTypeCode, TaskNumber)\n"
        "      VALUES ( source.REGION, source.ScalingGroupFK, source.TaskTypeCode, "
        "source.TaskNumber)\n"
        " WHEN NOT MATCHED BY source AND\n"
        "      target.REGION = ? AND\n"
        "      target.ScalingGroupFK = ?\n"
        " THEN DELETE;";
    // Region and group ID for the delete clause: only this group's unlisted tasks go.
    Append(merge.params, {region, groupID});
    forms.sqlServer.Add(merge);

    const char kSame[] = "TaskTypeCode = ? AND TaskNumber = ?";
    auto key = [](const TaskRow& t) { return Params{t.taskType, t.taskNumber}; };
    Statement removed;
    removed.params = {region, groupID};
    removed.sql = "DELETE FROM dats_GroupTasks WHERE REGION = ? AND ScalingGroupFK = ? AND NOT (" +
                  AnyOf(tasks, kSame, key, removed.params) + ")";
    forms.portable.Add(removed);
    for (const TaskRow& t : tasks) {
        // Nothing is inserted unless the group ID exists in dats_Groups or when the task is
        // already stored. Region is bound twice: once for the new row and once for the NOT EXISTS
        // test.
        Statement insert{
            CString("INSERT INTO dats_GroupTasks (REGION, ScalingGroupFK, TaskTypeCode, "
                    "TaskNumber)\n"
                    "SELECT ?, g.ScalingGroupID, ?, ? FROM dats_Groups AS g\n"
                    " WHERE g.ScalingGroupID = ? AND NOT EXISTS (SELECT 1 FROM dats_GroupTasks\n"
                    " WHERE REGION = ? AND ScalingGroupFK = g.ScalingGroupID AND ") +
                kSame + ")",
            {region, t.taskType, t.taskNumber, groupID, region}};
        Append(insert.params, key(t));
        forms.portable.Add(insert);
    }
    return forms;
}

Statement DeleteGroups(long region, long subject) {
    // Markers run subject, then region, as in the WHERE clause.
    return Statement{CString("DELETE FROM dats_Groups WHERE SubjectCode = ? AND REGION = ?"),
                     {subject, region}};
}

namespace {

const char kGroupsOf[] =
    " WHERE REGION = ? AND\n"
    "       GroupTypeCode = ? AND\n"
    "       TestTypeCode = ? AND\n"
    "       SubjectCode = ? AND\n"
    "       GroupName = ?";

}  // namespace

Statement CountGroups(long region, long groupType, long testType, long subject,
                      const CString& name) {
    return Statement{CString("SELECT COUNT(*) AS Amount FROM dats_Groups\n") + kGroupsOf,
                     {region, groupType, testType, subject, name}};
}

Statement GroupIDs(long region, long groupType, long testType, long subject, const CString& name,
                   const long* scaleMarkMinimum) {
    Statement statement{CString("SELECT ScalingGroupID FROM dats_Groups\n") + kGroupsOf,
                        {region, groupType, testType, subject, name}};
    // A null pointer leaves the result unnarrowed; otherwise the condition and its value go last.
    if (scaleMarkMinimum) {
        statement.sql += " AND\n       ScaleMarkMinimum = ?";
        statement.params.emplace_back(*scaleMarkMinimum);
    }
    return statement;
}

}  // namespace QorDat::Internal::ScalingSql
