// Numbers of the main window's private messages and the battle windows' messages.
#pragma once

#include "platform/Types.h"

// Sent by MessageWindowHost::TextDone with both parameters 0. The numbers from here to 2061 lie
// above WM_USER (1024), where Windows leaves room for a program's own window messages.
constexpr plat::UINT MSG_TEXT_DONE = 2024;
// CPlaceholderScreen posts it with its screen type as the first parameter and 0 as the second.
constexpr plat::UINT MSG_SHOW_SCREEN = 2025;
constexpr plat::UINT MSG_TICK = 2026;
constexpr plat::UINT MSG_INIT_TACTICS = 2027;
constexpr plat::UINT MSG_RETURN_FROM_BATTLE = 2028;
constexpr plat::UINT MSG_NOTHING = 2029;
constexpr plat::UINT MSG_FIRST_IDLE = 2037;
constexpr plat::UINT MSG_RENDER = 2038;
constexpr plat::UINT MSG_SHOW_NOTICE = 2039;
constexpr plat::UINT MSG_FADE_IN = 2040;
constexpr plat::UINT MSG_FADE_OUT = 2041;
constexpr plat::UINT MSG_ADD_CONTROL = 2042;
constexpr plat::UINT MSG_REMOVE_CONTROLS = 2043;
constexpr plat::UINT MSG_LOCK_RENDERER = 2044;
constexpr plat::UINT MSG_REFRESH_HOVER = 2046;
constexpr plat::UINT MSG_DRAW_TO_SCREEN = 2047;
constexpr plat::UINT MSG_SCROLL_LIST_DRAG = 2048;
constexpr plat::UINT MSG_LIST_MENU = 2049;
constexpr plat::UINT MSG_OPEN_TEXT_WINDOW = 2050;
// With -1 it closes every message window, so code that keeps a window across message handling
// should hold a MessageWindowRef.
constexpr plat::UINT MSG_CLOSE_MESSAGE_WINDOW = 2051;
constexpr plat::UINT MSG_APPEND_MESSAGE_TEXT = 2052;
// Posted without parameters by CPlaceholderScreen, right after MSG_SHOW_SCREEN.
constexpr plat::UINT MSG_SHOW_TITLE = 2053;
constexpr plat::UINT MSG_SHOW_MESSAGE_WINDOW = 2054;
constexpr plat::UINT MSG_PUSH_LAYER = 2055;
constexpr plat::UINT MSG_POP_LAYER = 2056;
constexpr plat::UINT MSG_REGISTER_MESSAGE_WINDOW = 2057;
constexpr plat::UINT MSG_RESET_MESSAGE_WINDOW = 2058;
constexpr plat::UINT MSG_REFRESH_SCROLL_LISTS = 2059;
constexpr plat::UINT MSG_DRAW_IN_MESSAGE_WINDOW = 2060;
constexpr plat::UINT MSG_IS_MESSAGE_DONE = 2061;
constexpr plat::UINT MSG_RESTORE_BATTLE = 50001;

constexpr plat::UINT MSG_BATTLE_STEP = 50002;
constexpr plat::UINT MSG_ARRIVE_GROUP = 50004;
constexpr plat::UINT MSG_ARRIVE_UNIT = 50005;
