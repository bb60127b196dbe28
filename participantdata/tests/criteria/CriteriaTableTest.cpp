// The criteria table in memory: a criterion found by its code, and copies sharing the criteria.
#include <gtest/gtest.h>

#include "CCriterionsData.h"

namespace CriteriaTableTest {
namespace {

TEST(CriteriaTable, CriteriaByCodeAndCopiesOfATable) {
    CCriterionsData table("Participant.cmp");
    for (long code : {3L, 7L}) {
        _smart_ptr_t<CCriterion> criterion(new CCriterion);
        criterion->SetCode(code);
        table.Add(criterion);
    }
    EXPECT_EQ(table.ByCode(7)->GetCode(), 7);
    EXPECT_FALSE(table.ByCode(5)) << "an absent code gives an empty pointer";
    const CCriterionsData copy(table);
    EXPECT_EQ(copy.GetFileName(), "Participant.cmp");
    EXPECT_EQ(copy.ByCode(3).get(), table.ByCode(3).get()) << "criteria are shared";
    EXPECT_EQ(CCriterionsData().GetFileName(), "");
}

}  // namespace
}  // namespace CriteriaTableTest
