// The rules of one subject in memory: borders by scale mark, groups by key and ID, and the
// statements that store them as SQL Server receives them.
#include <gtest/gtest.h>

#include "results/ScalingStatements.h"
#include "subject_scaler_t.h"

namespace ScalerRulesTest {
namespace {

using Scaler = SCHEME::subject_scaler_t<std::less_equal<long>>;
namespace Sql = QorDat::Internal::ScalingSql;

// A fixed group ID shared by the scaler tests and the statements that bind it as text.
const CGuid kGroup(CString("6F9619FF-8B86-D011-B42D-00C04FC964FF"));

// Borders are keyed by the first argument. After (10, 3) and then (12, 3), only {12 → 3} remains
// and the second call returns 0. A later (12, 4) returns 1 but leaves the map as it was.
TEST(ScalerRules, SetBorderKeepsOneBorderPerScaleMark) {
    Scaler scaler(6, 2);
    EXPECT_EQ(scaler.SetBorder(10, 3), 1);
    EXPECT_EQ(scaler.SetBorder(12, 3), 0);  // the later one of a scale mark stays
    EXPECT_EQ(scaler.Borders, (std::map<long, long>{{12, 3}}));
    EXPECT_EQ(scaler.SetBorder(12, 4), 1);  // the first of a primary mark stays
    EXPECT_EQ(scaler.Borders, (std::map<long, long>{{12, 3}}));
}

// The group is stored under key 4. No group is current until SelectGroup succeeds, which needs
// both the ID and the key: key 3 holds nothing and returns 0.
TEST(ScalerRules, GroupsByKeyAndID) {
    Scaler scaler(6, 2);
    Scaler::scaling_group group;
    group.GroupID = kGroup;
    group.GroupName = "alg";
    scaler.AddGroup(4, group);
    long key = 0;
    EXPECT_EQ(scaler.GetCurrentGroup(key), nullptr);
    EXPECT_EQ(scaler.SelectGroup(kGroup, 3), 0);
    EXPECT_EQ(scaler.SelectGroup(kGroup, 4), 1);
    ASSERT_NE(scaler.GetCurrentGroup(key), nullptr);
    EXPECT_EQ(key, 4);
    CString found;
    // The lookup goes by key 4 and name with a null ID, and yields the stored ID as text.
    EXPECT_EQ(scaler.FindGroup(4, CGuid(CGuid::NullGuid), "alg", 2, found), 1);
    EXPECT_EQ(found, kGroup.AsText());
    // Key 5 holds no group, so the border is refused with 0.
    EXPECT_EQ(scaler.SetGroupBorder(4, kGroup, 7, 5), 1);
    EXPECT_EQ(scaler.SetGroupBorder(5, kGroup, 7, 5), 0);

    // A task of a group not there yet brings a default group with it; a known task takes the
    // mark.
    const CGuid other(CString("0F8FAD5B-D9CB-469F-A165-70867728950E"));
    // Key 6 has no group, so this first call creates one, with GroupTypeCode 2. The second call
    // names the same task (type 1, number 3), and instead of adding a task it replaces the mark 0
    // with 2.
    scaler.AddGroupTask(6, other, CGuid(CGuid::NullGuid), 1, 3, 0);
    scaler.AddGroupTask(6, other, CGuid(CGuid::NullGuid), 1, 3, 2);
    ASSERT_EQ(scaler.Groups.count(6), 1u);
    const auto& added = scaler.Groups.find(6)->second;
    ASSERT_EQ(added.Tasks.size(), 1u);
    EXPECT_EQ(added.Tasks[0].Mark, 2);
    EXPECT_EQ(added.GroupTypeCode, 2);

    // The copy keeps its own current group.
    Scaler copy = scaler;
    ASSERT_NE(copy.GetCurrentGroup(key), nullptr);
    EXPECT_EQ(copy.GetCurrentGroup(key)->Borders.at(7), 5);
}

TEST(ScalingStatements, SqlServerMergeOfGroupBorders) {
    // Region 12, subject 2, one group, two border pairs. Each pair is one SELECT of five markers
    // joined by UNION, and the group ID and the three scope markers of the delete bring the total
    // to 14.
    const auto forms = Sql::Borders(12, 2, kGroup.AsText(), {{5, 4}, {8, 5}});
    ASSERT_EQ(forms.sqlServer.GetStatements().size(), 1u);
    EXPECT_STREQ(forms.sqlServer.GetText().GetString(),
                 "MERGE dats_Borders AS target\nUSING (\n"
                 "       SELECT ? AS REGION, ? AS ScalingGroupFK, ? AS SubjectCode, ? AS "
                 "PrimaryMark, ? AS ScaleMark\n"
                 "        UNION\n"
                 "       SELECT ? AS REGION, ? AS ScalingGroupFK, ? AS SubjectCode, ? AS "
                 "PrimaryMark, ? AS ScaleMark\n"
                 "       ) AS source\n"
                 "   ON target.REGION = source.REGION AND\n"
                 "      target.ScalingGroupFK = ? AND\n"
                 "      target.SubjectCode = source.SubjectCode AND\n"
                 "      target.ScaleMark = source.ScaleMark\n"
                 " WHEN MATCHED AND target.PrimaryMark <> source.PrimaryMark\n"
                 " THEN UPDATE SET PrimaryMark = source.PrimaryMark\n"
                 " WHEN NOT MATCHED BY target\n"
                 " THEN INSERT (REGION, ScalingGroupFK, SubjectCode, PrimaryMark, ScaleMark)\n"
                 "      VALUES ( source.REGION, source.ScalingGroupFK, source.SubjectCode,\n"
                 "              source.PrimaryMark, source.ScaleMark)\n"
                 " WHEN NOT MATCHED BY source AND\n"
                 "      target.REGION = ? AND\n"
                 "      target.ScalingGroupFK = ? AND\n"
                 "      target.SubjectCode = ? THEN DELETE;");
    EXPECT_EQ(forms.sqlServer.GetStatements()[0].params.size(), 14u);

    // An empty group ID with no borders gives one delete of the subject's borders that belong to
    // no group.
    const auto none = Sql::Borders(12, 2, CString(), {});
    EXPECT_STREQ(none.sqlServer.GetText().GetString(),
                 "DELETE FROM dats_Borders WHERE SubjectCode = ? AND ScalingGroupFK IS NULL AND "
                 "REGION = ?");
    // Subject 0 with nothing to store yields an empty batch, so no statement is sent.
    EXPECT_TRUE(Sql::Borders(12, 0, CString(), {}).sqlServer.IsEmpty());
}

TEST(ScalingStatements, SqlServerMergeOfGroupsAndTasks) {
    // One group binds eight source markers plus region and subject for the delete, 10 in all.
    // Index 3 is the group name.
    const auto groups = Sql::Groups(12, 2, {{kGroup.AsText(), 2, "it's", 6, 4, 3}});
    EXPECT_STREQ(groups.sqlServer.GetText().GetString(),
                 "MERGE dats_Groups AS target\nUSING (\n"
                 "        SELECT ? AS REGION, ? AS ScalingGroupID, ? AS GroupTypeCode,\n"
                 "               ? AS GroupName, ? AS TestTypeCode, ? AS SubjectCode, ? AS "
                 "ScaleMarkMinimum, ? AS GroupMarkMinimum\n"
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
                 "               source.SubjectCode, source.ScaleMarkMinimum, "
                 "source.GroupMarkMinimum)\n"
                 " WHEN NOT MATCHED BY source AND\n"
                 "      target.REGION = ? AND\n"
                 "      target.SubjectCode = ?\n"
                 " THEN DELETE;");
    const auto& params = groups.sqlServer.GetStatements()[0].params;
    ASSERT_EQ(params.size(), 10u);
    EXPECT_STREQ(params[3].GetText().GetString(), "it's");  // bound, never written in

    // Each task binds region, group and its type and number, plus two delete markers: 6. The task
    // ID comes from NEWID() on the server, and with no WHEN MATCHED clause an existing task row is
    // left as it is.
    const auto tasks = Sql::Tasks(12, kGroup.AsText(), {{CString(), 1, 3}});
    EXPECT_STREQ(tasks.sqlServer.GetText().GetString(),
                 "MERGE dats_GroupTasks AS target\nUSING (\n"
                 "        SELECT ? AS REGION, NEWID() AS ScalingGroupTaskID,\n"
                 "                ? AS ScalingGroupFK, ? AS TaskTypeCode, ? AS TaskNumber\n"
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
                 " THEN DELETE;");
    EXPECT_EQ(tasks.sqlServer.GetStatements()[0].params.size(), 6u);

    // Both deletes bind the region and the kept subject codes separately, so rows of subjects not
    // listed are removed from groups and borders alike.
    EXPECT_STREQ(Sql::CleanUp(12, {2, 7}).GetText().GetString(),
                 "DELETE FROM dats_Groups WHERE REGION = ? AND SubjectCode NOT IN (?, ?);\r\n"
                 "DELETE FROM dats_Borders WHERE REGION = ? AND SubjectCode NOT IN (?, ?);");
}

}  // namespace
}  // namespace ScalerRulesTest
