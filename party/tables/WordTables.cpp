#include "party/tables/WordTables.h"

const std::array<const char*, 7> WeaponKindWords = {
    "\x8B\xDF\x90\xDA",  // 近接
    "\x8F\x82",          // 盾
    "\x8B\x7C",          // 弓
    "\x9C\x57",          // 弩
    "\x96\xEE",          // 矢
    "\x9C\x57\x96\xEE",  // 弩矢
    "\x93\x8A\x9D\xB1",  // 投擲
};

const std::array<const char*, 4> HandUseWords = {
    "\x94\x77\x94\x58",  // 背嚢
    "\x95\xD0\x8E\xE8",  // 片手
    "\x95\xD0\x8E\xE8",  // 片手
    "\x97\xBC\x8E\xE8",  // 両手
};

const std::array<const char*, 7> AttributeWords = {
    "\x89\xCE",          // 火
    "\x90\x85",          // 水
    "\x92\x6E",          // 地
    "\x95\x97",          // 風
    "\x94\xC4\x97\x70",  // 汎用
    "\x90\x5F\x90\xB9",  // 神聖
    "\x88\xC3\x8D\x95",  // 暗黒
};

const std::array<const char*, 7> MachineAttributeWords = {
    "\x89\xCE",  // 火
    "\x90\x85",  // 水
    "\x92\x6E",  // 地
    "\x95\x97",  // 風
    "\x96\xB3",  // 無
    "\x8C\xF5",  // 光
    "\x88\xC5",  // 闇
};

const std::array<const char*, 6> MachineClassWords = {
    "\x8C\x79\x97\xCA\x8C\x5E",  // 軽量型
    "\x95\x57\x8F\x80\x8C\x5E",  // 標準型
    "\x8F\x64\x97\xCA\x8C\x5E",  // 重量型
    "\x94\xF2\xE3\xC4\x8C\x5E",  // 飛翔型
    "\x95\x82\x97\x56\x8C\x5E",  // 浮遊型
    "\x90\x85\x92\x86\x8C\x5E",  // 水中型
};

const std::array<const char*, 8> MagicClassWords = {
    "\x8D\x55\x8C\x82",  // 攻撃
    "\x95\x89\x89\xD7",  // 負荷
    "\x95\x74\x97\x5E",  // 付与
    "\x89\xF1\x95\x9C",  // 回復
    "\x89\xF1\x95\x9C",  // 回復
    "\x89\xF1\x95\x9C",  // 回復
    "\x89\xF1\x95\x9C",  // 回復
    "\x91\xBC",          // 他
};
