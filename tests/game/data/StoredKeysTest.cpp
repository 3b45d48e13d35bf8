/*
 * Fixes the names, types and defaults of the stored keys, and the exact text of the composed ones.
 * Saved values are found by these strings, so changing one would make existing values unreachable
 * under the new name.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/data/StoredKeys.h"

TEST(StoredKeys, TableHoldsEveryKeyOnceWithItsTypeAndDefault) {
    using T = StoredKeys::Type;
    struct Expect {
        const char* name;
        T type;
        bool composed;
        bool boolDefault;
    };
    // The last column matters for Bool rows alone; in the others it is a filler that the loop does
    // not compare.
    const Expect expected[] = {
        {"music", T::Bool, false, true},
        {"fx", T::Bool, false, true},
        {"vibrate", T::Bool, false, true},
        {"rated", T::Bool, false, false},
        {"howtoshowcount", T::Int, false, false},
        {"availablecoins", T::Int, false, false},
        {"totalcoins", T::Int, false, false},
        {"CurrentHeroId", T::String, false, false},
        {"CurrentCategory", T::String, false, false},
        {"assist", T::Bool, false, false},
        {"ghost", T::Bool, false, true},
        {"currentLevelIndex", T::Int, true, false},
        {"stars", T::Int, true, false},
        {"distace", T::Int, true, false},
        {"bestdistance", T::Int, true, false},
        {"islock-", T::Bool, true, true},
        {"islock-categoryselection", T::Bool, true, true},
    };
    // The equal size makes a new table entry fail here until it is listed above.
    ASSERT_EQ(StoredKeys::kTable.size(), std::size(expected));
    std::set<std::string> names;
    for (const Expect& e : expected) {
        SCOPED_TRACE(e.name);
        const StoredKeys::Entry* entry = StoredKeys::find(e.name);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->type, e.type);
        EXPECT_EQ(entry->composed, e.composed);
        if (e.type == T::Bool) {
            EXPECT_EQ(entry->boolDefault, e.boolDefault);
        }
        if (e.type == T::Int) {
            EXPECT_EQ(entry->intDefault, 0);
        }
        names.insert(entry->name);
    }
    // Would be smaller if two names had led to the same entry.
    EXPECT_EQ(names.size(), StoredKeys::kTable.size());
    // The stored key is spelled "distace", and the usual spelling must not be found.
    EXPECT_EQ(StoredKeys::find("distance"), nullptr);
}

TEST(StoredKeys, ComposedKeysHaveNoSeparator) {
    EXPECT_EQ(StoredKeys::stars("a1", 2), "starsa12");
    // "a1" with 2 and "a" with 12 both end in "a12", so the two levels share one key.
    EXPECT_EQ(StoredKeys::stars("a1", 2), StoredKeys::stars("a", 12));
    EXPECT_EQ(StoredKeys::stars("meadow", 0), "starsmeadow0");
    EXPECT_EQ(StoredKeys::distance("meadow", 12), "distacemeadow12");
    EXPECT_EQ(StoredKeys::currentLevelIndex("forest"), "currentLevelIndexforest");
    EXPECT_EQ(StoredKeys::rideLock("motoxy"), "islock-motoxy");
    // terrainLockName supplies the part after "islock-" and lock() adds that prefix; terrainLock
    // below gives the same key in one step.
    EXPECT_EQ(StoredKeys::lock(StoredKeys::terrainLockName("glacier")),
              "islock-categoryselectionglacier");
    EXPECT_EQ(StoredKeys::terrainLock("glacier"), "islock-categoryselectionglacier");
}
