/*
 * Checks the rules that read and change the global CharacterTable: what kind a row is, who is
 * available, how a pair is found and formed, and what a pair is worth. The expected numbers come
 * from the built-in rows, where knights 1-6 are paired with partners 17-22 and 104/105 is an enemy
 * pair, so the fixture resets the table around each test. A pair is stored in the knight's partner
 * byte alone, and the partner's side has to be searched for. Pair values build on this: both
 * members' stats are summed and then scaled by the pair's affinity as a percentage. The closing
 * test counts squad members instead and resets the squad table for itself.
 */
#include "party/tables/CharacterRules.h"
#include "party/tables/SquadTable.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace {

// Tests may write to CharacterTable freely, since the reset before and after keeps a change from
// reaching another test.
class CharacterRulesTest : public ::testing::Test {
protected:
    void SetUp() override { ResetCharacterTable(); }
    void TearDown() override { ResetCharacterTable(); }

    // Returns just the entries the call reports as filled. The buffer has to be larger than any
    // list expected here, because a list that does not fit is not copied at all.
    static std::vector<std::uint8_t> FreeCharacters() {
        std::array<std::uint8_t, 254> buffer = {};
        const int n = ListFreeCharacters(buffer);
        return {buffer.begin(), buffer.begin() + n};
    }
    // Works like FreeCharacters; an excluded row of 0 leaves out no teacher.
    static std::vector<std::uint8_t> FreeTeachers(std::uint8_t excluded) {
        std::array<std::uint8_t, 254> buffer = {};
        const int n = ListFreeTeachers(excluded, buffer);
        return {buffer.begin(), buffer.begin() + n};
    }
};

// An all-zero record counts as a knight, so row 0 passes IsKnight, and so does 255, which reads as
// row 0. A caller that needs a real knight must rule out row 0 itself. The spare in row 16 answers
// no to all three questions.
TEST_F(CharacterRulesTest, KindTestsReadTheKindByte) {
    struct Case {
        std::uint8_t row;
        int knight, partner, other;
    };
    const Case cases[] = {
        {1, 1, 0, 0},   {6, 1, 0, 0},   {17, 0, 1, 0}, {44, 0, 0, 1},  {16, 0, 0, 0},
        {105, 1, 0, 0}, {104, 0, 1, 0}, {0, 1, 0, 0},  {255, 1, 0, 0},  // no row: the empty row
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsKnight(c.row), c.knight) << int(c.row);
        EXPECT_EQ(IsPartner(c.row), c.partner) << int(c.row);
        EXPECT_EQ(IsOtherKind(c.row), c.other) << int(c.row);
    }
    CharacterTable[7].kind = 1;
    EXPECT_EQ(IsKnight(7), 1) << "kind 1 is a knight too";
}

// A row must be joined, not withdrawn and not an enemy. Despite the name, partners pass too, as
// row 17 shows, while row 0 fails although its kind byte reads as a knight.
TEST_F(CharacterRulesTest, AvailabilityNeedsAJoinedPlayerCharacter) {
    EXPECT_EQ(IsKnightAvailable(1), 1);
    EXPECT_EQ(IsKnightAvailable(17), 1);
    EXPECT_EQ(IsKnightAvailable(0), 0);
    EXPECT_EQ(IsKnightAvailable(44), 0) << "teachers start unjoined";
    EXPECT_EQ(IsKnightAvailable(105), 0);
    EXPECT_EQ(IsKnightAvailable(255), 0);
    // Row 2 is still joined at this point; the withdrawn flag alone takes it out.
    CharacterTable[2].withdrawn = 1;
    EXPECT_EQ(IsKnightAvailable(2), 0);
    CharacterTable[105].joined = 1;
    EXPECT_EQ(IsKnightAvailable(105), 0) << "an enemy is never available";
}

// For a knight the answer is its own partner byte; for a partner it is the knight row that names
// it. Whoever has no counterpart gets 0, as do teachers, the spare and rows past the table.
TEST_F(CharacterRulesTest, PartnerOfEitherMember) {
    struct Case {
        std::uint8_t row;
        std::uint8_t partner;
    };
    const Case cases[] = {{1, 17},    {17, 1}, {6, 22}, {22, 6}, {105, 104},
                          {104, 105}, {0, 0},  {44, 0}, {16, 0}, {255, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(PartnerOf(c.row), c.partner) << int(c.row);
    }
    // A partner that two knights name belongs to the lower knight row.
    CharacterTable[7].partner = 18;
    // Row 7 is otherwise empty, but its zero kind counts as a knight, so rows 2 and 7 both name 18
    // here. Clearing them one after the other moves the answer from 2 to 7 and then to 0.
    EXPECT_EQ(PartnerOf(18), 2);
    CharacterTable[2].partner = 0;
    EXPECT_EQ(PartnerOf(18), 7);
    CharacterTable[7].partner = 0;
    EXPECT_EQ(PartnerOf(18), 0);
    // KnightOfPair returns a knight unchanged, turns a partner into its knight, and gives 0 for an
    // unpaired partner or a teacher.
    EXPECT_EQ(KnightOfPair(18), 0);
    EXPECT_EQ(KnightOfPair(17), 1);
    EXPECT_EQ(KnightOfPair(3), 3);
    EXPECT_EQ(KnightOfPair(44), 0);
}

// Each rank is tested at the first and last level that gives it: 1 from level 6, 2 from 11, 3 from
// 15, 4 from 18 and 5 from 20 upwards. The rank is the bonus added to the leading stat in the pair
// values below.
TEST_F(CharacterRulesTest, StatRankBoundaries) {
    const std::pair<int, int> cases[] = {{0, 0},  {5, 0},  {6, 1},  {10, 1}, {11, 2}, {14, 2},
                                         {15, 3}, {17, 3}, {18, 4}, {19, 4}, {20, 5}, {255, 5}};
    for (const auto& [level, rank] : cases) {
        EXPECT_EQ(StatRank(level), rank) << level;
    }
}

// The affinity is the product of both affinity bytes plus a table entry chosen by knight and
// partner. Pair 1/20 has the entry 0 and keeps 6 x 6 = 36. Row 0 on either side gives 0, not the
// default entry.
TEST_F(CharacterRulesTest, PairAffinityOfKnightAndPartnerInEitherOrder) {
    struct Case {
        std::uint8_t a, b;
        int affinity;
    };
    const Case cases[] = {
        {1, 17, 87},    {17, 1, 87},     // 6 x 6 + 51
        {4, 17, 40},    {17, 4, 40},     // 6 x 6 + 4
        {1, 20, 36},                     // an entry of 0
        {105, 104, 60}, {104, 105, 60},  // rows above 22 use 51: 3 x 3 + 51
        {0, 17, 0},     {1, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PairAffinity(c.a, c.b), c.affinity) << int(c.a) << "/" << int(c.b);
    }
    // Two rows that are not a knight and a partner: the first is the partner, so the table is
    // read as [second][first].
    EXPECT_EQ(PairAffinity(17, 18), 36);
    EXPECT_EQ(PairAffinity(2, 1), 36);
    // Affinities beyond their usual range wrap the sum at 256.
    CharacterTable[1].affinity = 13;
    // 13 x 20 + 51 = 311, which leaves 55 after the wrap.
    CharacterTable[17].affinity = 20;
    EXPECT_EQ(PairAffinity(1, 17), (260 + 51) % 256);
}

// Each member adds its first named stat, that stat's rank and half its second stat, halved
// separately with the remainder dropped. The sum is multiplied by the affinity and divided by 100,
// again rounding down: 41 x 87 / 100 = 35 for AgiSpi 1/17.
TEST_F(CharacterRulesTest, PairValuesOfTheBuiltInPairs) {
    struct Case {
        // A function pointer lets one table of cases run all the named pair functions.
        int (*value)(std::uint8_t, std::uint8_t);
        const char* name;
        std::uint8_t a, b;
        int expected;
    };
    const Case cases[] = {
        // (2 + 2 + 11/2 + 14/2 + 13 + 12) x 87 / 100
        {KnightPairStatAgiSpi, "AgiSpi 1/17", 1, 17, 35},
        {KnightPairStatAgiSpi, "AgiSpi 17/1", 17, 1, 35},
        // (13 + 2 + 7) + (12 + 2 + 6) = 42, x 87 / 100
        {KnightPairStatSenWis, "SenWis 1/17", 1, 17, 36},
        {KnightPairStatWisSpi, "WisSpi 1/17", 1, 17, 36},
        // knight 3: Sen 18 (rank 4) + Wis 13 / 2; partner 19: Sen 10 (rank 1) + 12 / 2: 45 x 87 / 100
        {KnightPairStatSenWis, "SenWis 3/19", 3, 19, 39},
        // knight 4: 16 + 3 + 5; partner 20: 14 + 2 + 7: 47 x 87 / 100
        {KnightPairStatAgiSpi, "AgiSpi 4/20", 4, 20, 40},
        // knight 4 with partner 17: 24 + 21 = 45 at affinity 40
        {KnightPairStatAgiSpi, "AgiSpi 4/17", 4, 17, 18},
        // knight 2: Str 14 + 2 + Spi 11 / 2; partner 18: 15 + 3 + 6: 45 x 87 / 100
        {KnightPairStatStrSpi, "StrSpi 2/18", 2, 18, 39},
        // enemies 105/104: Str 10 + 1 + Agi 8 / 2, twice: 30 x 60 / 100
        {KnightPairStatStrAgi, "StrAgi 105/104", 105, 104, 18},
        {KnightPairStatAgiStr, "AgiStr 105/104", 105, 104, 16},  // (8 + 1 + 5) x 2 = 28, x 60 / 100
        {KnightPairStatSenStr, "SenStr 5/21", 5, 21, 29},        // (9 + 1 + 5) + (11 + 2 + 6) = 34
        {KnightPairStatPieSpi, "PieSpi 5/21", 5, 21, 43},        // (16 + 3 + 5) + (17 + 3 + 6) = 50
        {KnightPairStatSenAgi, "SenAgi 6/22", 6, 22, 37},        // (11 + 2 + 6) + (16 + 3 + 5) = 43
        {KnightPairStatAgiSpi, "row 0", 0, 17, 0},
        {KnightPairStatAgiSpi, "no partner", 1, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.value(c.a, c.b), c.expected) << c.name;
    }
}

// The growth report computes the same values on copies of the two records.
TEST_F(CharacterRulesTest, PairValuesOfRecordCopiesMatchTheRows) {
    CharacterRecord knight = CharacterTable[3];
    CharacterRecord partner = CharacterTable[19];
    // The copies travel with their row numbers, because the affinity entry is looked up by row.
    // The partner may come first here too.
    EXPECT_EQ(KnightPairStat({19, partner}, {3, knight}, Attribute::Sen, Attribute::Wis), KnightPairStatSenWis(3, 19));
    // Raising the level from 18 to 20 also lifts the rank from 4 to 5, so the knight's share grows
    // by 3, from 28 to 31.
    knight.levels[static_cast<int>(Attribute::Sen)] = 20;
    // (20 + 5 + 6) + (10 + 1 + 6) = 48, x 87 / 100
    EXPECT_EQ(KnightPairStat({19, partner}, {3, knight}, Attribute::Sen, Attribute::Wis), 41);
    EXPECT_EQ(KnightPairStatSenWis(3, 19), 39) << "the table is not touched";
    EXPECT_EQ(PairAffinity({19, partner}, {3, knight}), 87);
}

// Knights are listed whether or not they have a partner; a partner appears once no knight names
// it. The rows come in ascending order.
TEST_F(CharacterRulesTest, FreeCharactersAreAvailableKnightsAndUnpairedPartners) {
    EXPECT_EQ(FreeCharacters(), (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6}));
    CharacterTable[1].partner = 0;  // pair 1/17 dissolved
    EXPECT_EQ(FreeCharacters(), (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 17}));
    CharacterTable[16].joined = 1;  // the spare is listed once it is available
    CharacterTable[44].joined = 1;  // a teacher never is
    EXPECT_EQ(FreeCharacters(), (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 16, 17}));
}

// The copy is all or nothing. With room for five of six rows the buffer stays untouched, yet the
// full count is returned, so a caller must compare the result with its buffer size before reading
// the entries.
TEST_F(CharacterRulesTest, ListsCopyRowsOnlyIntoABufferThatTakesThemAll) {
    std::array<std::uint8_t, 5> small = {9, 9, 9, 9, 9};
    EXPECT_EQ(ListFreeCharacters(small), 6);
    EXPECT_EQ(small, (std::array<std::uint8_t, 5>{9, 9, 9, 9, 9}));
    EXPECT_EQ(ListFreeCharacters({}), 6) << "the count alone";
    std::array<std::uint8_t, 6> exact = {};
    EXPECT_EQ(ListFreeCharacters(exact), 6);
    EXPECT_EQ(exact, (std::array<std::uint8_t, 6>{1, 2, 3, 4, 5, 6}));
}

// A teacher is free when joined, not chosen by a player character and not the excluded row.
TEST_F(CharacterRulesTest, FreeTeachersLeaveOutChosenAndExcludedTeachers) {
    EXPECT_TRUE(FreeTeachers(0).empty()) << "the teachers start unjoined";
    for (int t = 44; t <= 48; ++t) {
        CharacterTable[t].joined = 1;
    }
    EXPECT_EQ(FreeTeachers(0), (std::vector<std::uint8_t>{44, 45, 46, 47, 48}));
    EXPECT_EQ(FreeTeachers(45), (std::vector<std::uint8_t>{44, 46, 47, 48}));
    CharacterTable[2].teacher = 46;
    CharacterTable[105].teacher = 47;  // an enemy's choice does not count
    // 45 is excluded and 46 is taken by row 2; 47 stays because only the enemy in row 105 names
    // it.
    EXPECT_EQ(FreeTeachers(45), (std::vector<std::uint8_t>{44, 47, 48}));
}

// Emotion is held to 0-35 and affinity to 0-7. A sum outside is cut to the nearer limit, so 30 +
// 10 gives 35 and 1 - 9 gives 0 instead of wrapping in the byte.
TEST_F(CharacterRulesTest, EmotionAndAffinityStayWithinTheirRanges) {
    struct Case {
        bool emotion;
        int start, delta, result;
    };
    const Case cases[] = {
        {true, 3, -5, 0}, {true, 30, 10, 35}, {true, 10, 5, 15}, {true, 35, 0, 35}, {true, 0, 1000, 35},
        {false, 6, 3, 7}, {false, 5, -2, 3},  {false, 1, -9, 0}, {false, 7, 1, 7},
    };
    for (const Case& c : cases) {
        CharacterRecord r;
        (c.emotion ? r.emotion : r.affinity) = static_cast<std::uint8_t>(c.start);
        // The return value must be the stored value after the limit, not the raw sum.
        const int got = c.emotion ? AddEmotion(r, c.delta) : AddAffinity(r, c.delta);
        EXPECT_EQ(got, c.result) << (c.emotion ? "emotion " : "affinity ") << c.start << " + " << c.delta;
        EXPECT_EQ(c.emotion ? r.emotion : r.affinity, c.result);
    }
    // Row 1 starts at 6, so adding 3 stops at 7.
    EXPECT_EQ(AddAffinityByRow(1, 3), 7);
    EXPECT_EQ(CharacterTable[1].affinity, 7);
    EXPECT_EQ(AddAffinityByRow(0, 3), 0);
    EXPECT_EQ(AddAffinityByRow(255, 3), 0);
    // Covers the call with 255 as well: a row past the table reads as row 0 and must not write
    // there.
    EXPECT_EQ(CharacterTable[0], CharacterRecord{}) << "row 0 stays empty";
}

// The arguments are partner first, knight second, and a refused call leaves the knight's partner
// byte as it was.
TEST_F(CharacterRulesTest, FormPairNeedsAPartnerThenAKnight) {
    CharacterTable[1].partner = 0;
    EXPECT_EQ(FormPair(1, 17), 0) << "knight given first";
    EXPECT_EQ(FormPair(44, 1), 0) << "a teacher is no partner";
    EXPECT_EQ(CharacterTable[1].partner, 0);
    EXPECT_EQ(FormPair(17, 1), 1);
    EXPECT_EQ(CharacterTable[1].partner, 17);
    // The new partner replaces 17 although knight 2 still names 18, so a caller that wants unique
    // pairs must dissolve the old one first.
    EXPECT_EQ(FormPair(18, 1), 1) << "pairs already made are not checked";
    EXPECT_EQ(CharacterTable[1].partner, 18);
    // Row 0 would pass as a knight by its kind byte, so it needs a refusal of its own.
    EXPECT_EQ(FormPair(17, 0), 0) << "row 0 is never written";
    EXPECT_EQ(FormPair(17, 255), 0);
    EXPECT_EQ(CharacterTable[0], CharacterRecord{});
}

// Slots may have gaps: with 0, 5 and 15 filled the count is 3, so it is not the index of the last
// member. A squad number past the table counts as an empty squad.
TEST(SquadCount, CountsTheNonzeroSlots) {
    SquadRecord squad;
    EXPECT_EQ(CountSquadMembers(squad), 0);
    squad.members[0] = 1;
    squad.members[5] = 4;
    squad.members[15] = 34;
    EXPECT_EQ(CountSquadMembers(squad), 3);
    ResetSquadTable();
    EXPECT_EQ(CountSquadMembersNumber(1), 6);
    EXPECT_EQ(CountSquadMembersNumber(9), 8);
    EXPECT_EQ(CountSquadMembersNumber(64), 0);
    EXPECT_EQ(CountSquadMembersNumber(255), 0);
}

}  // namespace
