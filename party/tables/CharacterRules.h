// The rules on characters and pairs: kind tests, the partner of a row, the pair affinity and the
// nine pair values of a knight and its partner, the lists of free characters and teachers, and
// the small changes of emotion, affinity and pairing. Rows are CharacterTable rows as bytes; a
// row the table does not have reads as the empty row 0 and is never written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "party/tables/CharacterTable.h"

// Attribute positions of the levels and experience words.
enum class Attribute : int { Str = 0, Agi = 1, Wis = 2, Pie = 3, Spi = 4, Sen = 5 };

// The record of a row; the empty row 0 for a row past the table.
const CharacterRecord& CharacterRow(std::size_t row);

// Kind 0 or 1 (an empty row counts as a knight); kind 2; kind 3.
int IsKnight(std::uint8_t row);
int IsPartner(std::uint8_t row);
int IsOtherKind(std::uint8_t row);

// 1 when the row is not 0, has joined, is not withdrawn and is not an enemy.
int IsKnightAvailable(std::uint8_t row);

// A knight's partner byte; for a partner the lowest knight row 1-254 that names it; else 0.
std::uint8_t PartnerOf(std::uint8_t row);

// The knight of a pair given by either member: a knight stands for itself, any other row for
// PartnerOf; 0 when there is none (row 0 included).
std::uint8_t KnightOfPair(std::uint8_t row);

// 0 for levels up to 5, then 1 up to 10, 2 up to 14, 3 up to 17, 4 up to 19, 5 above.
int StatRank(int level);

// m + rank(m) + s / 2 of both characters, m and s their main and secondary levels: the base that
// every pair value scales.
int PairBase(const CharacterRecord& a, const CharacterRecord& b, Attribute main, Attribute secondary);

// One member of a pair: its row (for the compatibility table) and its record, which may be a
// copy (the growth report compares values before and after a growth).
struct PairMember {
    std::uint8_t row;
    const CharacterRecord& record;
};

// (partner affinity x knight affinity + compatibility) mod 256, the compatibility being
// AffinityTable[knight][partner], or 51 when a row is above 22; 0 when a row is 0.
int PairAffinity(PairMember partner, PairMember knight);
// The same for two rows in either order: a knight given first is swapped with a partner given
// second; any other two rows are taken as partner, knight.
int PairAffinity(std::uint8_t a, std::uint8_t b);

// PairBase x PairAffinity / 100, 0-70; 0 when a row is 0.
int KnightPairStat(PairMember partner, PairMember knight, Attribute main, Attribute secondary);
int KnightPairStat(std::uint8_t a, std::uint8_t b, Attribute main, Attribute secondary);

// The nine pair values the screens and the sortie use, for two rows in either order.
int KnightPairStatAgiSpi(std::uint8_t a, std::uint8_t b);  // "行動": action points
int KnightPairStatWisSpi(std::uint8_t a, std::uint8_t b);  // "魔術": sorcery
int KnightPairStatSenAgi(std::uint8_t a, std::uint8_t b);  // points for the opponent's phase
int KnightPairStatPieSpi(std::uint8_t a, std::uint8_t b);  // "法術": divine magic
int KnightPairStatStrSpi(std::uint8_t a, std::uint8_t b);  // hit points
int KnightPairStatStrAgi(std::uint8_t a, std::uint8_t b);  // "近接": melee
int KnightPairStatSenWis(std::uint8_t a, std::uint8_t b);  // "看破": detection
int KnightPairStatSenStr(std::uint8_t a, std::uint8_t b);  // "遠隔": ranged
int KnightPairStatAgiStr(std::uint8_t a, std::uint8_t b);  // "防御": defence

// Rows 1-254 in ascending order of every available non-enemy knight, paired or not, and every
// available partner without a knight (never teachers). The rows are copied into `buffer` only
// when the count is above 0 and the buffer holds them all; the result is the count either way.
int ListFreeCharacters(std::span<std::uint8_t> buffer);

// Rows 1-254 of available non-enemy teachers that no non-enemy knight has chosen as its teacher
// and that are not `excluded`; copied as for ListFreeCharacters.
int ListFreeTeachers(std::uint8_t excluded, std::span<std::uint8_t> buffer);

// The emotion (cap 35) or affinity (cap 7) changed by delta, never below 0; the new value.
int AddEmotion(CharacterRecord& record, int delta);
int AddAffinity(CharacterRecord& record, int delta);
// AddAffinity on a row; nothing (and 0) for row 0 and rows past the table.
int AddAffinityByRow(std::uint8_t row, int delta);

// The knight's partner byte becomes the partner's row: 1 when the first row is a partner and
// the second a knight (rows 1-254), else 0 with nothing changed. Pairs already made are not
// checked.
int FormPair(std::uint8_t partner, std::uint8_t knight);
