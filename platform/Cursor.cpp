/*
 * Builds a mouse cursor from a text pattern and installs it through SDL. The result is kept in one
 * global pointer, so repeated calls do no further work until the cursor is freed.
 */
#include "platform/Cursor.h"

#include <SDL.h>

namespace plat {
namespace {

SDL_Cursor* g_cursor = nullptr;

// 16 x 24 arrow: '#' outline, '.' fill, ' ' transparent.
constexpr const char* kArrow[] = {
    "#               ", "##              ", "#.#             ", "#..#            ", "#...#           ",
    "#....#          ", "#.....#         ", "#......#        ", "#.......#       ", "#........#      ",
    "#.........#     ", "#..........#    ", "#......#####    ", "#...#..#        ", "#..# #..#       ",
    "#.#  #..#       ", "##    #..#      ", "#     #..#      ", "       #..#     ", "       #..#     ",
    "        ##      ", "                ", "                ", "                ",
};

}  // namespace

bool UseGameCursor() {
    if (g_cursor) return true;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 24, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return false;
    auto* px = static_cast<Uint32*>(s->pixels);
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 16; ++x) {
            const char c = kArrow[y][x];
            const Uint32 v = c == '#' ? 0xFF000000u : c == '.' ? 0xFFFFFFFFu : 0x00000000u;
            // The pitch counts bytes, hence the division by 4. With a pitch of 64, x = 3 and y = 2
            // give index 35.
            px[y * (s->pitch / 4) + x] = v;
        }
    }
    // The hot spot (0, 0) is the arrow's tip. SDL copies the pixels, so the surface is freed
    // whether or not this succeeds.
    g_cursor = SDL_CreateColorCursor(s, 0, 0);
    SDL_FreeSurface(s);
    if (!g_cursor) return false;
    SDL_SetCursor(g_cursor);
    return true;
}

void FreeGameCursor() {
    if (!g_cursor) return;
    SDL_FreeCursor(g_cursor);
    g_cursor = nullptr;
}

}  // namespace plat
