// CCellList: record kinds, promotion to a richer kind and ownership. The leak checker of the
// sanitizer build catches a list that loses its own records.
#include "battle/rules/CellList.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(CellListTest, NewListHoldsPointsInOrder) {
    CCellList list;
    EXPECT_EQ(list.Kind(), CCellList::kPoints);
    EXPECT_TRUE(list.IsEmpty());
    list.Add(3, 4);
    list.Add(-1, 7);
    ASSERT_EQ(list.GetSize(), 2);
    EXPECT_EQ(list.GetAt(0)->Point(), (plat::POINT{3, 4}));
    EXPECT_EQ(list.GetAt(1)->Point(), (plat::POINT{-1, 7}));
    EXPECT_EQ(list.GetAt(2), nullptr);
    EXPECT_EQ(list.GetAt(-1), nullptr);
    EXPECT_EQ(list.Find(-1, 7), list.GetAt(1));
    EXPECT_EQ(list.Find(7, -1), nullptr);
}

// Adding a richer record converts the list; a poorer record takes the list's kind.
TEST(CellListTest, PromotionKeepsCellsAndClearsOtherFields) {
    SightEntry seen;
    seen.seen = 1;
    seen.fullView = 1;
    struct Step {
        int add;  // kind of the record added
        int kindAfter;
    };
    const std::vector<Step> steps = {{CCellList::kPoints, 0}, {CCellList::kValues, 1}, {CCellList::kPoints, 1},
                                     {CCellList::kCosts, 2},  {CCellList::kValues, 2}, {CCellList::kSight, 3}};
    CCellList list;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const int x = static_cast<int>(i);
        switch (steps[i].add) {
            case CCellList::kPoints: list.Add(x, 1); break;
            case CCellList::kValues: list.AddValue(x, 1, 77, 1); break;
            case CCellList::kCosts: list.AddCost(x, 1, 9); break;
            default: list.AddSight(x, 1, seen); break;
        }
        EXPECT_EQ(list.Kind(), steps[i].kindAfter) << "after record " << i;
    }
    // Every record is now a sight record: cells kept, values and costs gone, only the last
    // record's sight entry set.
    for (int i = 0; i < list.GetSize(); ++i) {
        const CellRecord* r = list.GetAt(i);
        EXPECT_EQ(r->x, i);
        EXPECT_EQ(r->y, 1);
        EXPECT_EQ(r->value, 0) << i;
        EXPECT_EQ(r->flag, 0) << i;
        EXPECT_EQ(r->cost, 0) << i;
        EXPECT_EQ(r->sight, i == 5 ? seen : SightEntry{}) << i;
    }
}

TEST(CellListTest, RecordsOfTheListsKindKeepTheirFields) {
    CCellList list;
    list.AddCost(1, 2, 14);
    list.AddCost(3, 4, -2);
    EXPECT_EQ(list.Kind(), CCellList::kCosts);
    EXPECT_EQ(list.GetAt(0)->cost, 14);
    EXPECT_EQ(list.GetAt(1)->cost, -2);
    CCellList values;
    values.AddValue(5, 6, -40, 3);
    EXPECT_EQ(values.GetAt(0)->value, -40);
    EXPECT_EQ(values.GetAt(0)->flag, 3);
}

// A list of a kind above 3 refers to records of another list: emptying or freeing it leaves
// them alone, and the kind never changes.
TEST(CellListTest, SharedRecordsAreNotFreed) {
    CCellList owner;
    owner.AddValue(1, 1, 5, 0);
    owner.AddValue(2, 2, 6, 0);
    {
        CCellList view(4);
        EXPECT_FALSE(view.OwnsRecords());
        view.AddShared(owner.GetAt(1));
        view.AddShared(nullptr);
        view.AddCost(9, 9, 3);  // a record the view makes itself is the view's
        EXPECT_EQ(view.Kind(), 4);
        ASSERT_EQ(view.GetSize(), 2);
        EXPECT_EQ(view.GetAt(0), owner.GetAt(1));
        EXPECT_EQ(view.GetAt(1)->cost, 3);
        view.RemoveAll();
        EXPECT_TRUE(view.IsEmpty());
    }
    ASSERT_EQ(owner.GetSize(), 2);
    EXPECT_EQ(owner.GetAt(1)->value, 6);
}

TEST(CellListTest, RemoveAtAndRemoveAll) {
    CCellList list;
    for (int i = 0; i < 5; ++i) list.Add(i, 0);
    EXPECT_TRUE(list.RemoveAt(1));
    EXPECT_FALSE(list.RemoveAt(4));
    EXPECT_FALSE(list.RemoveAt(-1));
    ASSERT_EQ(list.GetSize(), 4);
    EXPECT_EQ(list.GetAt(1)->x, 2);
    list.AddCost(7, 7, 1);
    list.RemoveAll();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.Kind(), CCellList::kCosts) << "the kind stays";
    list.Add(1, 1);
    EXPECT_EQ(list.GetSize(), 1);
}

}  // namespace
