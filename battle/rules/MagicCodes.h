// The magic effect codes: byte 14 of a MagicTable record, dispatched by GameControl::CastMagic.
// A code equals the magic id of the spell that has it; a cell effect's type (CellState
// effectType) is the code of the spell that laid it.
#pragma once

namespace magic {

enum Code : int {
    kNone = 0,
    kWizardArrow = 1,
    kFragrantSleep = 2,
    kAwakening = 3,
    kWizardShield = 4,
    kDetectMagic = 5,
    kWizardMagic = 6,  // the web
    kIllusion = 7,
    kStrangeHaze = 8,
    kInvisibility = 9,
    kEnchantWeapon = 10,
    kMoveIllusion = 11,
    kMagicMirage = 12,
    kPoisonMist = 13,
    kWizardSeal = 14,
    kResistMagic = 15,
    kGaia = 16,
    kWindProtection = 17,
    kLightningDance = 18,
    kFireExplosion = 19,
    kHaste = 20,
    kSlow = 21,
    kDespellMagic = 22,
    kStoneVise = 23,
    kColdStorm = 24,
    kRemoveSeal = 25,
    kDelayedBlastIntensiveExplosion = 26,
    kExpedition = 27,
    kReproducePlants = 28,
    kWizardEye = 29,
    kWallOfFlame = 30,
    kWallOfColdStorm = 31,
    kParalyzeCloud = 32,
    kConfusion = 33,
    kDestruction = 34,
    kDimensionGate = 35,
    kStoneCourt = 36,
    kFrozenOver = 37,
    kFireRage = 38,
    kThunderbolt = 39,
    kAbsoluteZero = 40,
    kEarthQuake = 41,
    kRefuseMagic = 42,
    kStatue = 43,
    kSummonEarthElemental = 44,
    kSummonWindElemental = 45,
    kSummonWaterElemental = 46,
    kSummonFireElemental = 47,
    kDisintegration = 48,
    kDeathSpell = 49,
    kShootingStar = 50,
    kVaporizeWater = 51,
    kCallHead = 52,
    kDistortion = 53,
    kCureLight = 54,  // the first divine code
    kHolyLight = 55,
    kBless = 56,
    kDivineDetectMagic = 57,
    kDivineAwakening = 58,
    kHealLightWounds = 59,
    kFirstAid = 60,
    kDemonScream = 61,
    kStriking = 62,
    kWhiteShield = 63,
    kCounteractPoison = 64,
    kSilence = 65,
    kCureSerious = 66,
    kHolyCourt = 67,
    kRemoveParalysis = 68,
    kTranquilMind = 69,
    kRegeneration = 70,
    kHellFire = 71,
    kCommuneWithAnimal = 72,
    kHoldMonster = 73,
    kHealSeriousWounds = 74,
    kRemoveStone = 75,
    kCurse = 76,
    kRemoveCurse = 77,
    kCommuneWithTree = 78,
    kSanctuary = 79,
    kCureCritical = 80,
    kRegionalSilence = 81,
    kSacrifice = 82,
    kCommuneWithTheDead = 83,
    kRefuseSpell = 84,
    kStatueDivine = 85,
    kHolyCastle = 86,
    kMonsterControl = 87,
    kHealCriticalWounds = 88,
    kDisaster = 89,
    kDejaVu = 90,
    kSummonDemonicKnight = 91,
    kRecover = 92,
    kSilverShield = 93,
    kDivinePunishment = 94,
    kCommuneWithTheGods = 95,
    kWish = 96,
    kHolySpirit = 97,
    kDangerCall = 98,
};

inline constexpr int kLastCode = 98;
inline constexpr int kFirstDivineCode = kCureLight;

// Ward kinds (holyShieldKind): White Shield and Silver Shield.
inline constexpr int kWhiteWard = 1;
inline constexpr int kSilverWard = 2;
// thirdMemberKind of a main unit: its third row holds an Illusion or a Wizard Eye.
inline constexpr int kThirdIllusion = 1;
inline constexpr int kThirdWizardEye = 2;
// speed: hasted or slowed.
inline constexpr int kHasted = 1;
inline constexpr int kSlowed = 2;

}  // namespace magic
