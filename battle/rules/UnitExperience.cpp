// The experience the battle rules hand out: fixed amounts added to the pending experience of the
// unit's knight and of that knight's partner.
#include <algorithm>

#include "battle/rules/UnitData.h"
#include "party/tables/TableRow.h"

void CUnitData::GainExp(const UnitRecord& unit, std::initializer_list<std::pair<Attribute, int>> gains) const {
    // Kind 0 matches whatever kind of second or third member the main unit records, so only player
    // units that are not such members pass.
    if (IsEnemySide(unit) || IsCarriedA(unit, 0) || IsCarriedB(unit, 0)) {
        return;
    }
    auto credit = [&](std::size_t row) {
        // Row 0 stays empty and a row past the table is nobody; enemy characters gain nothing.
        CharacterRecord* c = WritableRowOf(*m_tables.characters, row);
        // Checked per character, so an enemy knight gains nothing while a partner who is not an
        // enemy is still credited.
        if (c == nullptr || c->enemy != 0) {
            return;
        }
        for (const auto& [attribute, amount] : gains) {
            std::uint16_t& pending = c->pendingExperience[static_cast<int>(attribute)];
            // The sum is an int, so it cannot wrap before the cap: 65534 + 3 = 65537 is stored as
            // 65535.
            pending = static_cast<std::uint16_t>(std::min(pending + amount, 0xFFFF));
        }
    };
    const CharacterRecord* knight = WritableRowOf(*m_tables.characters, unit.knight);
    // Without a valid knight row there is no partner to read, so nobody is credited.
    if (knight == nullptr) {
        return;
    }
    const std::uint8_t partner = knight->partner;
    credit(unit.knight);
    if (partner != 0) {
        credit(partner);
    }
}

// Knight and partner receive the full amounts, not a share: one call here adds 6 Agi and 3 Spi to
// each of them that passes the checks in GainExp, each attribute capped on its own.
void CUnitData::GainExpAgi6Spi3(const UnitRecord& u) const { GainExp(u, {{Attribute::Agi, 6}, {Attribute::Spi, 3}}); }
void CUnitData::GainExpSen6(const UnitRecord& u) const { GainExp(u, {{Attribute::Sen, 6}}); }
void CUnitData::GainExpSen3(const UnitRecord& u) const { GainExp(u, {{Attribute::Sen, 3}}); }
void CUnitData::GainExpStr3(const UnitRecord& u) const { GainExp(u, {{Attribute::Str, 3}}); }
void CUnitData::GainExpStrSpi3(const UnitRecord& u) const { GainExp(u, {{Attribute::Str, 3}, {Attribute::Spi, 3}}); }
void CUnitData::GainExpAgi3(const UnitRecord& u) const { GainExp(u, {{Attribute::Agi, 3}}); }
void CUnitData::GainExpWisSpi3(const UnitRecord& u) const { GainExp(u, {{Attribute::Wis, 3}, {Attribute::Spi, 3}}); }
void CUnitData::GainExpPieSpi3(const UnitRecord& u) const { GainExp(u, {{Attribute::Pie, 3}, {Attribute::Spi, 3}}); }
void CUnitData::GainExpPie3(const UnitRecord& u) const { GainExp(u, {{Attribute::Pie, 3}}); }
void CUnitData::GainExpSpi3(const UnitRecord& u) const { GainExp(u, {{Attribute::Spi, 3}}); }
void CUnitData::GainExpSpi9(const UnitRecord& u) const { GainExp(u, {{Attribute::Spi, 9}}); }
void CUnitData::GainExpSpi6(const UnitRecord& u) const { GainExp(u, {{Attribute::Spi, 6}}); }
