// The scaling rules of one region through the database: saved, loaded again equal, changed in
// place, and never touching another region's rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

#include "CScheme.h"
#include "CSubjectScalingLoader.h"
#include "SchemeDbTest.h"

namespace ScalingLoaderDbTest {
namespace {

using SCHEME::CScheme;
using SCHEME::CSubjectScalingLoader;
using Scaler = CSubjectScalingLoader::scaler_type;

/// What the tables keep of a group: its key and fields, borders and (type, number) of tasks.
using GroupShape = std::tuple<long, CString, long, long, long, std::map<long, long>,
                              std::vector<std::pair<long, long>>>;

// Flattens a scaler's groups to sorted tuples, so two scalers compare equal whatever the order of
// their groups and tasks. Group IDs and task marks are not part of the comparison.
std::vector<GroupShape> Shape(const Scaler& scaler) {
    std::vector<GroupShape> shape;
    for (const auto& [key, group] : scaler.Groups) {
        std::vector<std::pair<long, long>> tasks;
        for (const auto& task : group.Tasks)
            tasks.emplace_back(task.TaskTypeCode, task.TaskNumber);
        std::sort(tasks.begin(), tasks.end());
        shape.emplace_back(key, group.GroupName, group.GroupTypeCode, group.TestTypeCode,
                           group.GroupMarkMinimum, group.Borders, tasks);
    }
    std::sort(shape.begin(), shape.end());
    return shape;
}

// Builds a group without an ID. The test type defaults to -1, which the database is expected to
// give back as 6.
Scaler::scaling_group Group(const char* name, long groupMinimum, std::map<long, long> borders,
                            std::vector<std::pair<long, long>> tasks, long testType = -1) {
    Scaler::scaling_group group;
    group.GroupName = name;
    group.GroupMarkMinimum = groupMinimum;
    group.TestTypeCode = testType;
    group.Borders = std::move(borders);
    for (const auto& [type, number] : tasks) {
        Scaler::scaling_task task;
        task.TaskTypeCode = type;
        task.TaskNumber = number;
        group.Tasks.push_back(task);
    }
    return group;
}

class ScalingLoaderDbTest : public SchemeDbTest {
protected:
    // Rows of the test region and of region + 1 are removed, tasks and borders before the groups.
    void Cleanup() override {
        for (const char* table : {"dats_GroupTasks", "dats_Borders", "dats_Groups"}) {
            CString sql;
            sql.Format("DELETE FROM %s WHERE REGION BETWEEN ? AND ?", table);
            Exec(sql, {region, region + 1});
        }
    }

    /// Subject 2 with borders and two groups (one without tasks or borders), subject 7 with
    /// borders only.
    static CScheme::ScalesMap Rules() {
        // Subject 2 has borders keyed 10, 20 and 30. Group "alg" is under key 4 with minimum 3,
        // two borders and three tasks. Group "geo" is under key 3 with test type 0 and no borders
        // or tasks.
        CScheme::ScalesMap scales;
        Scaler math(6, 2, {10, 20, 30});
        math.AddGroup(4, Group("alg", 3, {{5, 4}, {8, 5}}, {{0, 1}, {0, 2}, {1, 3}}));
        math.AddGroup(3, Group("geo", 2, {}, {}, 0));
        scales[2] = math;
        scales[7] = Scaler(6, 7, {12, 24});
        return scales;
    }

    // Wraps the rules in a new scheme and returns what the loader's save returns, with its text in
    // error.
    int Save(long regionCode, const CScheme::ScalesMap& scales, CString* error) {
        CScheme scheme;
        scheme.SetScales(scales);
        CSubjectScalingLoader loader(regionCode);
        return loader.SaveSubjectScalingLoader(db, scheme, error);
    }

    // A new scheme for every load, so nothing from an earlier load is carried over. The error text
    // must contain the zero-errors summary checked here.
    CScheme::ScalesMap Load(long regionCode) {
        CScheme scheme;
        CSubjectScalingLoader loader(regionCode);
        CString error;
        EXPECT_EQ(loader.LoadSubjectScalingLoader(db, scheme, &error), 1) << error.GetString();
        EXPECT_NE(error.Find("Всего ошибок(0)."), -1) << error.GetString();
        return scheme.GetScales();
    }

    // The subject borders are compared on their own, since Shape covers only the groups. A test
    // type below 1 (-1 or 0 here) is expected back as 6.
    static void ExpectEqual(const CScheme::ScalesMap& loaded, const CScheme::ScalesMap& saved) {
        ASSERT_EQ(loaded.size(), saved.size());
        for (const auto& [code, scaler] : saved) {
            ASSERT_TRUE(loaded.count(code)) << code;
            EXPECT_EQ(loaded.at(code).Borders, scaler.Borders) << code;
            auto expected = Shape(scaler);
            for (auto& group : expected)
                if (std::get<3>(group) < 1)
                    std::get<3>(group) = 6;  // stored as 6 where it was not set
            EXPECT_EQ(Shape(loaded.at(code)), expected) << code;
        }
    }

    // The region given by SchemeDbTest. region + 1 serves as a neighbour whose rows must stay
    // untouched.
    const long region = base;
};

TEST_F(ScalingLoaderDbTest, SavedRulesLoadAgainEqual) {
    CScheme::ScalesMap other;
    other[2] = Scaler(6, 2, {1, 2, 3, 4});
    other[2].AddGroup(4, Group("alg", 9, {{1, 4}}, {{0, 9}}));
    CString error;
    // The neighbour is saved first, so the later saves of the test region must leave it unchanged.
    ASSERT_EQ(Save(region + 1, other, &error), 1) << error.GetString();

    const CScheme::ScalesMap rules = Rules();
    ASSERT_EQ(Save(region, rules, &error), 1) << error.GetString();
    ExpectEqual(Load(region), rules);
    // Saving the loaded rules again changes nothing.
    ASSERT_EQ(Save(region, Load(region), &error), 1) << error.GetString();
    ExpectEqual(Load(region), rules);
    ExpectEqual(Load(region + 1), other);
}

TEST_F(ScalingLoaderDbTest, SecondSaveChangesTheStoredRulesInPlace) {
    CString error;
    ASSERT_EQ(Save(region, Rules(), &error), 1) << error.GetString();
    CScheme::ScalesMap other;
    other[9] = Scaler(6, 9, {5});
    ASSERT_EQ(Save(region + 1, other, &error), 1) << error.GetString();

    // Starting from the loaded rules, subject 7 and border 20 are removed, and "alg" gets minimum
    // 5, a new border 9 → 6 and loses its first task. Group "geo" is removed as well.
    CScheme::ScalesMap changed = Load(region);
    changed.erase(7);
    Scaler& math = changed.at(2);
    math.Borders.erase(20);
    auto& alg = math.Groups.find(4)->second;
    alg.GroupMarkMinimum = 5;
    alg.Borders[9] = 6;
    alg.Tasks.erase(alg.Tasks.begin());
    math.Groups.erase(3);
    ASSERT_EQ(Save(region, changed, &error), 1) << error.GetString();
    ExpectEqual(Load(region), changed);
    ExpectEqual(Load(region + 1), other);
}

TEST_F(ScalingLoaderDbTest, SubjectWithoutGroupsLosesItsStoredGroups) {
    CString error;
    ASSERT_EQ(Save(region, Rules(), &error), 1) << error.GetString();
    CScheme::ScalesMap changed = Rules();
    // The groups of subject 2 are cleared while subject 2 itself stays.
    changed.at(2).Groups.clear();
    ASSERT_EQ(Save(region, changed, &error), 1) << error.GetString();
    ExpectEqual(Load(region), changed);
}

TEST_F(ScalingLoaderDbTest, EmptyRulesSendNothing) {
    CString error;
    ASSERT_EQ(Save(region, Rules(), &error), 1) << error.GetString();
    // An empty map makes the save return 0, and the stored rules load back unchanged.
    EXPECT_EQ(Save(region, CScheme::ScalesMap(), &error), 0);
    ExpectEqual(Load(region), Rules());
}

TEST_F(ScalingLoaderDbTest, LoadAddsToTheLoadersRules) {
    CString error;
    ASSERT_EQ(Save(region, Rules(), &error), 1) << error.GetString();
    CScheme::ScalesMap kept;
    kept[40] = Scaler(6, 40, {1});
    // The loader starts with subject 40. Loading adds the two stored subjects to it, giving 3.
    CSubjectScalingLoader loader(region, kept);
    CScheme scheme;
    ASSERT_EQ(loader.LoadSubjectScalingLoader(db, scheme, &error), 1) << error.GetString();
    EXPECT_EQ(scheme.GetScales().size(), 3u);
    EXPECT_TRUE(scheme.GetScales().count(40));
}

TEST_F(ScalingLoaderDbTest, GroupNotStoredIsNotFound) {
    CSubjectScalingLoader loader(region);
    Scaler::scaling_group group = Group("none", 1, {}, {});
    long subject = 2, minimum = 4;
    CString error;
    // Nothing is stored for this region, so the lookup returns 0, sets the message checked here
    // and leaves the group ID null.
    EXPECT_EQ(loader.FindGroup(db, subject, minimum, group, &error), 0);
    EXPECT_NE(error.Find("Ошибка получения перечня групп"), -1);
    EXPECT_TRUE(group.GroupID.IsNull());
}

}  // namespace
}  // namespace ScalingLoaderDbTest
