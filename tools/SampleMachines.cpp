/*
 * Draws a machine from simple shapes, back to front, so that later parts cover earlier ones:
 * backdrop, wings, torso and limbs, head, eye slit, then the two texts. The picture number alone
 * settles colour and build, so the same number looks alike at any size.
 */
#include "tools/SampleMachines.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "tools/SampleShapes.h"

namespace tools {

Rgba SampleMachine(int picture, std::string_view nameCp932, bool flies, int w, int h) {
    Rgba c(w, h, {0, 0, 0, 255});
    const std::uint32_t body = HueOf(picture);
    Backdrop(c, MixRgb(0x182030, body, 40), 0x06080C);
    // Heights are scaled by the width as well, so h should be 1.25 times w; at 80 x 100 the scale
    // is 0.25.
    const double s = w / 320.0;
    // Picture 7 gets shape 3 (box head, thin legs) and half-width 70 + 12 = 82; builds repeat
    // after 12 numbers.
    const int shape = picture % 4;
    const double cx = w / 2.0, shoulders = (70 + 12 * (picture % 3)) * s;
    if (flies)
        Polygon(c, {cx - 150 * s, 120 * s, cx, 170 * s, cx + 150 * s, 120 * s, cx, 230 * s},
                MixRgb(body, 0xFFFFFF, 90));
    Box(c, cx - shoulders, 120 * s, cx + shoulders, 250 * s, body);                          // torso
    Box(c, cx - shoulders - 28 * s, 125 * s, cx - shoulders, 240 * s, MixRgb(body, 0, 80));  // arms
    Box(c, cx + shoulders, 125 * s, cx + shoulders + 28 * s, 240 * s, MixRgb(body, 0, 80));
    // Legs widen inwards from fixed outer edges.
    const double legs = shape == 1 ? 40 * s : 24 * s;
    Box(c, cx - 50 * s, 250 * s, cx - 50 * s + legs, 360 * s, MixRgb(body, 0, 60));  // legs
    Box(c, cx + 50 * s - legs, 250 * s, cx + 50 * s, 360 * s, MixRgb(body, 0, 60));
    if (shape == 0)
        Ellipse(c, cx, 90 * s, 34 * s, 30 * s, MixRgb(body, 0xFFFFFF, 60));  // head
    else if (shape == 2)
        Polygon(c, {cx, 50 * s, cx + 38 * s, 118 * s, cx - 38 * s, 118 * s}, MixRgb(body, 0xFFFFFF, 60));
    else
        Box(c, cx - 30 * s, 62 * s, cx + 30 * s, 118 * s, MixRgb(body, 0xFFFFFF, 60));
    // This height lies within all three head forms.
    Box(c, cx - 18 * s, 82 * s, cx + 18 * s, 92 * s, 0xFFE040);  // the eye slit
    // Text size never drops below 10: at width 80 the scaled 6 becomes 10.
    Label(c, std::string(nameCp932), std::max(10, static_cast<int>(24 * s)), w / 2, static_cast<int>(8 * s), 0xFFFFFF);
    char number[32];
    std::snprintf(number, sizeof number, "No.%d", picture);
    Label(c, number, std::max(10, static_cast<int>(22 * s)), w / 2, h - static_cast<int>(34 * s), 0xFFE8A0);
    return c;
}

}  // namespace tools
