/*
 * Builds the starting CharacterTable from three compact lists: the player's side, the teachers and
 * the enemy pairs. BuiltInCharacterTable begins with empty rows and fills in only the listed ones,
 * deriving whatever a list leaves out, such as the lowest experience of a level or an enemy
 * knight's row number. The same function serves program start and reset, so both give identical
 * contents.
 */
#include "party/tables/CharacterTable.h"

#include <cstdint>

namespace {

using Levels = std::array<std::uint8_t, kAttributeCount>;
using Experience = std::array<std::uint16_t, kAttributeCount>;

// A built-in row of the player's side, with its experience words as built in.
struct PlayerRow {
    std::uint8_t row;
    std::uint8_t face;
    std::uint8_t name;
    std::uint8_t gender;
    std::uint8_t type;
    std::uint8_t kind;
    // Levels and experience are parallel arrays in attribute order, so entry i of one belongs to
    // entry i of the other.
    Levels levels;
    Experience experience;
    std::uint8_t affinity;
    std::int32_t joined;
    // Set on knights only; a partner's row keeps 0 and is matched by searching the knights.
    std::uint8_t partner;
};

// Experience here can lie above the lowest of its level: row 1 has Str 12, which starts at 5184,
// and holds 6310, short of the 6591 for level 13. Knights 1-6 name partners 17-22 in the same
// order.
constexpr PlayerRow kPlayerRows[] = {
    {1, 1, 1, 1, 2, kKindKnight, {12, 13, 14, 13, 11, 13}, {6310, 7740, 9178, 7247, 4112, 6755}, 6, 1, 17},
    {2, 2, 2, 1, 0, kKindKnight, {14, 11, 10, 8, 11, 6}, {9936, 4589, 3397, 1666, 4112, 648}, 6, 1, 18},
    {3, 3, 3, 1, 3, kKindKnight, {9, 8, 13, 10, 13, 18}, {2187, 1536, 7904, 3596, 7740, 17496}, 6, 1, 19},
    {4, 4, 4, 1, 1, kKindKnight, {10, 16, 11, 5, 10, 13}, {3199, 12288, 4350, 375, 3000, 7576}, 6, 1, 20},
    {5, 5, 5, 1, 2, kKindKnight, {11, 11, 12, 16, 10, 9}, {4827, 4469, 6169, 12778, 3894, 2187}, 6, 1, 21},
    {6, 6, 6, 1, 1, kKindKnight, {8, 13, 8, 6, 10, 11}, {1601, 6919, 1731, 686, 3199, 4112}, 6, 1, 22},
    {16, 16, 16, 1, 4, kKindSpare, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, 0, 0, 0},
    {17, 17, 17, 0, 4, kKindPartner, {13, 12, 12, 12, 14, 12}, {7740, 5747, 5465, 5465, 8989, 5184}, 6, 1, 0},
    {18, 18, 18, 0, 4, kKindPartner, {15, 12, 9, 8, 12, 17}, {10558, 5325, 2431, 1536, 6169, 15566}, 6, 1, 0},
    {19, 19, 19, 0, 4, kKindPartner, {14, 13, 12, 11, 13, 10}, {8989, 7083, 5888, 4589, 6755, 3000}, 6, 1, 0},
    {20, 20, 20, 0, 4, kKindPartner, {11, 14, 15, 7, 14, 16}, {3993, 8232, 11855, 1029, 8989, 12778}, 6, 1, 0},
    {21, 21, 21, 1, 4, kKindPartner, {12, 11, 14, 17, 12, 11}, {6028, 4231, 9368, 15290, 5325, 4469}, 6, 1, 0},
    {22, 22, 22, 1, 4, kKindPartner, {10, 11, 17, 16, 15, 16}, {3000, 4231, 15015, 12533, 10341, 12533}, 6, 1, 0},
};

// Teachers: not joined, affinity 0, experience the lowest of each level.
struct TeacherRow {
    std::uint8_t row;
    Levels levels;
};

constexpr TeacherRow kTeacherRows[] = {
    {44, {14, 10, 8, 8, 7, 8}},   {45, {10, 14, 9, 10, 11, 11}}, {46, {5, 5, 16, 10, 12, 12}},
    {47, {8, 4, 11, 15, 10, 10}}, {48, {11, 10, 9, 9, 16, 8}},
};

// Enemy pairs: partner row p and its knight in row p + 1. Both rows share levels, type and
// affinity unless the knight's own value is given (-1: the same as the partner's).
struct EnemyPair {
    // Each entry fills this row and the next one, so two entries need partner rows at least two
    // apart.
    std::uint8_t partnerRow;
    std::uint8_t knightFace;
    std::uint8_t knightName;
    std::uint8_t type;
    Levels levels;
    std::uint8_t affinity;
    // An int, like the affinity below, because a byte could not hold the -1 that means "same as
    // the partner".
    int knightType;
    int knightAffinity;
};

// In the entry for row 136 the partner has type 4 and its knight, row 137, type 3, while both have
// affinity 3. The entry for row 228 differs in affinity instead: 3 for the partner and 1 for the
// knight.
constexpr EnemyPair kEnemyPairs[] = {
    {104, 148, 101, 4, {10, 8, 4, 4, 4, 8}, 3, -1, -1},      {106, 148, 102, 4, {9, 10, 4, 4, 4, 8}, 3, -1, -1},
    {108, 148, 100, 4, {10, 10, 6, 6, 6, 10}, 3, -1, -1},    {110, 148, 108, 2, {14, 14, 10, 10, 10, 12}, 5, -1, -1},
    {116, 149, 107, 2, {11, 11, 12, 12, 12, 14}, 5, -1, -1}, {122, 150, 84, 2, {14, 14, 12, 12, 12, 14}, 5, -1, -1},
    {124, 151, 90, 4, {10, 12, 5, 5, 5, 10}, 3, -1, -1},     {126, 151, 91, 4, {12, 10, 6, 6, 6, 10}, 3, -1, -1},
    {128, 151, 97, 2, {14, 15, 12, 12, 12, 14}, 5, -1, -1},  {130, 151, 88, 2, {14, 14, 12, 12, 12, 14}, 5, -1, -1},
    {136, 152, 92, 4, {10, 10, 8, 8, 8, 10}, 3, 3, -1},      {138, 152, 94, 4, {14, 14, 12, 12, 12, 14}, 5, 3, -1},
    {140, 152, 81, 3, {10, 10, 8, 8, 8, 10}, 3, -1, -1},     {142, 152, 93, 3, {14, 14, 10, 10, 10, 14}, 3, -1, -1},
    {146, 153, 86, 1, {10, 10, 10, 10, 10, 10}, 3, -1, -1},  {148, 153, 83, 1, {14, 15, 2, 2, 2, 14}, 5, -1, -1},
    {212, 159, 89, 3, {10, 11, 8, 8, 8, 10}, 3, -1, -1},     {214, 159, 110, 3, {14, 14, 6, 6, 7, 14}, 3, -1, -1},
    {216, 161, 119, 4, {11, 10, 2, 2, 2, 6}, 5, -1, -1},     {218, 161, 111, 4, {14, 14, 5, 5, 5, 8}, 3, -1, -1},
    {220, 163, 80, 2, {10, 10, 1, 1, 1, 1}, 3, -1, -1},      {222, 164, 87, 1, {2, 5, 7, 7, 7, 10}, 3, -1, -1},
    {224, 161, 115, 0, {14, 14, 10, 10, 10, 10}, 3, -1, -1}, {226, 166, 124, 4, {11, 11, 6, 6, 6, 10}, 3, -1, -1},
    {228, 166, 126, 4, {12, 12, 10, 10, 12, 12}, 3, -1, 1},
};

// These values are shared by the partner row of every enemy pair, so the list gives a face and a
// name for the knight only.
constexpr std::uint8_t kEnemyPartnerFace = 102;
constexpr std::uint8_t kEnemyPartnerName = 70;
constexpr std::uint8_t kEnemyGender = 3;

// 3 x level^3: the lowest experience of a level, held by every built-in row whose experience is
// not listed.
Experience LowestExperience(const Levels& levels) {
    Experience out = {};
    for (int i = 0; i < kAttributeCount; ++i) {
        const unsigned level = levels[i];
        // Level 14 gives 3 x 2744 = 8232. The top level, 20, gives 24000, which fits 16 bits; the
        // cast would start to lose bits at level 28, with 65856.
        out[i] = static_cast<std::uint16_t>(3 * level * level * level);
    }
    return out;
}

CharacterRecord EnemyRow(std::uint8_t face, std::uint8_t name, std::uint8_t kind, std::uint8_t type,
                         const Levels& levels, std::uint8_t affinity) {
    // Fields not set below keep their zero defaults, so an enemy has not joined and names no
    // partner until the caller links the knight.
    CharacterRecord r;
    r.face = face;
    r.name = name;
    r.gender = kEnemyGender;
    r.type = type;
    r.kind = kind;
    r.levels = levels;
    r.experience = LowestExperience(levels);
    r.affinity = affinity;
    r.enemy = 1;
    return r;
}

}  // namespace

CharacterRows BuiltInCharacterTable() {
    // Rows in none of the lists stay zero. Their kind 0 reads as a knight, but joined is 0 as
    // well, so the availability test turns them away.
    CharacterRows table = {};
    for (const PlayerRow& p : kPlayerRows) {
        CharacterRecord& r = table[p.row];
        r.face = p.face;
        r.name = p.name;
        r.gender = p.gender;
        r.type = p.type;
        r.kind = p.kind;
        r.levels = p.levels;
        r.experience = p.experience;
        r.affinity = p.affinity;
        r.joined = p.joined;
        r.partner = p.partner;
        if (p.row <= 6) {
            r.builtInValue = p.row;
        }
    }
    for (const TeacherRow& t : kTeacherRows) {
        CharacterRecord& r = table[t.row];
        r.face = t.row;
        r.name = t.row;
        r.kind = kKindTeacher;
        // Set explicitly because the default 0 would be a real type, while 4 means none. Joined
        // stays 0, so a teacher is not available until that is changed.
        r.type = 4;
        r.levels = t.levels;
        r.experience = LowestExperience(t.levels);
    }
    for (const EnemyPair& e : kEnemyPairs) {
        // The sign is tested before the cast, which would turn -1 into type 255.
        const std::uint8_t knightType = e.knightType < 0 ? e.type : static_cast<std::uint8_t>(e.knightType);
        const std::uint8_t knightAffinity =
            e.knightAffinity < 0 ? e.affinity : static_cast<std::uint8_t>(e.knightAffinity);
        table[e.partnerRow] =
            EnemyRow(kEnemyPartnerFace, kEnemyPartnerName, kKindPartner, e.type, e.levels, e.affinity);
        CharacterRecord knight =
            EnemyRow(e.knightFace, e.knightName, kKindKnight, knightType, e.levels, knightAffinity);
        // The link goes on the knight's copy only, before it is stored in the row after its
        // partner, which is where PartnerOf searches for it.
        knight.partner = e.partnerRow;
        table[e.partnerRow + 1] = knight;
    }
    return table;
}

// Filled by a function call during static initialisation, so static initialisers in other source
// files cannot count on it being ready.
CharacterRows CharacterTable = BuiltInCharacterTable();

// Replaces every row, so joins, pairings and experience gained since the start are lost.
void ResetCharacterTable() { CharacterTable = BuiltInCharacterTable(); }
