/*
 * Answers questions about characters and pairs straight from CharacterTable and makes small
 * changes to it. A pair's link is stored on the knight's row alone, so finding a knight from its
 * partner takes the search in PartnerOf. Pair values run in one chain: the row versions order the
 * two rows and fetch their records, the record versions scale the level base by the affinity, and
 * the named functions only choose the attributes.
 */
#include "party/tables/CharacterRules.h"

#include <algorithm>
#include <vector>

#include "party/tables/AffinityTable.h"
#include "party/tables/TableRow.h"

namespace {

constexpr std::uint8_t kFirstRow = 1;
constexpr std::uint8_t kLastRow = 254;

int Level(const CharacterRecord& r, Attribute a) { return r.levels[static_cast<int>(a)]; }

// Copies the rows into the buffer when it can take them all; the count either way.
int Deliver(const std::vector<std::uint8_t>& rows, std::span<std::uint8_t> buffer) {
    const int count = static_cast<int>(rows.size());
    // There is no partial copy: a buffer that is too small stays untouched, so a caller can pass
    // an empty span to learn the count first.
    if (!buffer.empty() && count > 0 && buffer.size() >= rows.size()) {
        std::copy(rows.begin(), rows.end(), buffer.begin());
    }
    return count;
}

// The two rows as partner and knight: a knight given first with a partner second swap places.
struct OrderedPair {
    std::uint8_t partner;
    std::uint8_t knight;
};

OrderedPair OrderPair(std::uint8_t a, std::uint8_t b) {
    // Rows (1, 17) become partner 17 and knight 1, and (17, 1) already fits. The order matters
    // because the affinity table is indexed by knight first and partner second.
    if (IsKnight(a) && IsPartner(b)) {
        return {b, a};
    }
    return {a, b};
}

int CappedAdd(std::uint8_t& value, int delta, int cap) {
    // The sum is made and clamped as an int before it is narrowed, so 5 - 10 gives 0 instead of
    // wrapping to 251.
    const int changed = std::max(0, static_cast<int>(value) + delta);
    value = static_cast<std::uint8_t>(std::min(changed, cap));
    return value;
}

}  // namespace

const CharacterRecord& CharacterRow(std::size_t row) { return RowOf(CharacterTable, row); }

int IsKnight(std::uint8_t row) { return CharacterRow(row).kind <= 1 ? 1 : 0; }

int IsPartner(std::uint8_t row) { return CharacterRow(row).kind == kKindPartner ? 1 : 0; }

int IsOtherKind(std::uint8_t row) { return CharacterRow(row).kind == kKindTeacher ? 1 : 0; }

int IsKnightAvailable(std::uint8_t row) {
    const CharacterRecord& r = CharacterRow(row);
    // The kind is not tested here, so partners and teachers can pass too; the list functions rely
    // on that and test the kind themselves.
    return row != 0 && r.joined != 0 && r.withdrawn == 0 && r.enemy == 0 ? 1 : 0;
}

std::uint8_t PartnerOf(std::uint8_t row) {
    if (row == 0) {
        return 0;
    }
    if (IsKnight(row)) {
        return CharacterRow(row).partner;
    }
    if (!IsPartner(row)) {
        return 0;
    }
    // A partner's row holds no link back, so the knights are searched upwards and the lowest match
    // wins: in the built-in table, row 17 leads to knight 1.
    for (int knight = kFirstRow; knight <= kLastRow; ++knight) {
        if (IsKnight(static_cast<std::uint8_t>(knight)) && CharacterTable[knight].partner == row) {
            return static_cast<std::uint8_t>(knight);
        }
    }
    return 0;
}

std::uint8_t KnightOfPair(std::uint8_t row) { return IsKnight(row) ? row : PartnerOf(row); }

int StatRank(int level) {
    if (level <= 5) return 0;
    if (level <= 10) return 1;
    if (level <= 14) return 2;
    if (level <= 17) return 3;
    if (level <= 19) return 4;
    return 5;
}

int PairBase(const CharacterRecord& a, const CharacterRecord& b, Attribute main, Attribute secondary) {
    auto part = [&](const CharacterRecord& r) {
        // Each secondary level is halved on its own, dropping the odd half. For Str and Spi,
        // built-in row 1 gives 12 + 2 + 11 / 2 = 19 and row 17 gives 13 + 2 + 14 / 2 = 22, so the
        // base is 41.
        return Level(r, main) + StatRank(Level(r, main)) + Level(r, secondary) / 2;
    };
    return part(a) + part(b);
}

int PairAffinity(PairMember partner, PairMember knight) {
    if (partner.row == 0 || knight.row == 0) {
        return 0;
    }
    const int product = partner.record.affinity * knight.record.affinity;
    // The remainder keeps the value within a byte. Enemy rows lie past the table and use 51, so
    // affinities 5 and 5 give 25 + 51 = 76.
    return (product + AffinityEntry(knight.row, partner.row)) % 256;
}

int PairAffinity(std::uint8_t a, std::uint8_t b) {
    const OrderedPair p = OrderPair(a, b);
    return PairAffinity({p.partner, CharacterRow(p.partner)}, {p.knight, CharacterRow(p.knight)});
}

int KnightPairStat(PairMember partner, PairMember knight, Attribute main, Attribute secondary) {
    if (partner.row == 0 || knight.row == 0) {
        return 0;
    }
    // The product comes before the division, or any affinity below 100 would give 0. Built-in
    // enemy rows 104 and 105 have a Str and Spi base of 26 and affinity 60: 1560 / 100 = 15.
    return PairBase(knight.record, partner.record, main, secondary) * PairAffinity(partner, knight) / 100;
}

int KnightPairStat(std::uint8_t a, std::uint8_t b, Attribute main, Attribute secondary) {
    const OrderedPair p = OrderPair(a, b);
    return KnightPairStat({p.partner, CharacterRow(p.partner)}, {p.knight, CharacterRow(p.knight)}, main, secondary);
}

int KnightPairStatAgiSpi(std::uint8_t a, std::uint8_t b) {
    return KnightPairStat(a, b, Attribute::Agi, Attribute::Spi);
}
int KnightPairStatWisSpi(std::uint8_t a, std::uint8_t b) {
    return KnightPairStat(a, b, Attribute::Wis, Attribute::Spi);
}
int KnightPairStatSenAgi(std::uint8_t a, std::uint8_t b) {
    return KnightPairStat(a, b, Attribute::Sen, Attribute::Agi);
}
int KnightPairStatPieSpi(std::uint8_t a, std::uint8_t b) {
    return KnightPairStat(a, b, Attribute::Pie, Attribute::Spi);
}
int KnightPairStatStrSpi(std::uint8_t a, std::uint8_t b) {
    return KnightPairStat(a, b, Attribute::Str, Attribute::Spi);
}
int KnightPairStatStrAgi(std::uint8_t a, std::uint8_t b) {
    return KnightPairStat(a, b, Attribute::Str, Attribute::Agi);
}
int KnightPairStatSenWis(std::uint8_t a, std::uint8_t b) {
    return KnightPairStat(a, b, Attribute::Sen, Attribute::Wis);
}
int KnightPairStatSenStr(std::uint8_t a, std::uint8_t b) {
    return KnightPairStat(a, b, Attribute::Sen, Attribute::Str);
}
int KnightPairStatAgiStr(std::uint8_t a, std::uint8_t b) {
    return KnightPairStat(a, b, Attribute::Agi, Attribute::Str);
}

int ListFreeCharacters(std::span<std::uint8_t> buffer) {
    std::vector<std::uint8_t> rows;
    for (int r = kFirstRow; r <= kLastRow; ++r) {
        const auto row = static_cast<std::uint8_t>(r);
        const CharacterRecord& c = CharacterTable[r];
        if (c.enemy != 0 || c.kind == kKindTeacher || !IsKnightAvailable(row)) {
            continue;
        }
        // A knight is listed even when paired and stands for its pair, so a partner is listed only
        // when no knight names it.
        if (!IsPartner(row) || PartnerOf(row) == 0) {
            rows.push_back(row);
        }
    }
    return Deliver(rows, buffer);
}

int ListFreeTeachers(std::uint8_t excluded, std::span<std::uint8_t> buffer) {
    std::vector<bool> chosen(kCharacterRows, false);
    for (int r = kFirstRow; r <= kLastRow; ++r) {
        const CharacterRecord& c = CharacterTable[r];
        // A knight who has not joined still reserves its teacher. The bound protects the flag
        // array from a teacher byte past the table; knights without a teacher mark flag 0, which
        // the second loop never reads.
        if (c.enemy == 0 && IsKnight(static_cast<std::uint8_t>(r)) && c.teacher < kCharacterRows) {
            chosen[c.teacher] = true;
        }
    }
    std::vector<std::uint8_t> rows;
    for (int r = kFirstRow; r <= kLastRow; ++r) {
        const auto row = static_cast<std::uint8_t>(r);
        const CharacterRecord& c = CharacterTable[r];
        if (c.enemy == 0 && c.kind == kKindTeacher && IsKnightAvailable(row) && !chosen[r] && row != excluded) {
            rows.push_back(row);
        }
    }
    return Deliver(rows, buffer);
}

int AddEmotion(CharacterRecord& record, int delta) { return CappedAdd(record.emotion, delta, 35); }

int AddAffinity(CharacterRecord& record, int delta) { return CappedAdd(record.affinity, delta, 7); }

int AddAffinityByRow(std::uint8_t row, int delta) {
    CharacterRecord* r = WritableRowOf(CharacterTable, row);
    return r != nullptr ? AddAffinity(*r, delta) : 0;
}

int FormPair(std::uint8_t partner, std::uint8_t knight) {
    CharacterRecord* k = WritableRowOf(CharacterTable, knight);
    if (k == nullptr || WritableRowOf(CharacterTable, partner) == nullptr || !IsPartner(partner) || !IsKnight(knight)) {
        return 0;
    }
    // This one write also changes the reverse lookup: PartnerOf finds the knight from the new
    // partner, and no longer finds it from the one overwritten.
    k->partner = partner;
    return 1;
}
