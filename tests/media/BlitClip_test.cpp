// Clipping of every blit at every edge: the drawn part lands where expected and not one byte of
// the destination outside it changes (padding included).
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "media/Dib.h"
#include "tests/media/DibFixtures.h"

using dibtest::Get;
using dibtest::Make;

namespace {

// The source is smaller than the destination both ways, so it can lie wholly inside or hang over
// any one edge.
constexpr int kDw = 8, kDh = 6, kSw = 4, kSh = 3;

// Source pixel (x, y) carries its own coordinates; opaque so AlphaBlit copies.
std::uint32_t SourceValue(int x, int y) { return 0xFF000000u | 0x100000u | static_cast<std::uint32_t>(x << 8 | y); }

// Every pixel has a different value, so a drawing shifted by one row or column is caught: pixel
// (2, 1) is 0xFF100201.
std::unique_ptr<CDib> ClipSource(int bits) {
    auto s = Make(kSw, kSh, bits);
    for (int y = 0; y < kSh; ++y)
        for (int x = 0; x < kSw; ++x) dibtest::Set(*s, x, y, SourceValue(x, y));
    return s;
}

// The destination corner, the source corner that lands on it, and the size both share after
// clipping.
struct Drawn {
    int dx, dy, sx, sy, w, h;  // w == 0: nothing drawn
};

// A failed ASSERT leaves only this helper, so the calling loop still goes on to its next case.
void ExpectDrawn(const CDib& before, const CDib& after, int bits, const Drawn& d) {
    const std::uint32_t mask = bits == 32 ? 0xFFFFFFFFu : 0xFFFFFFu;
    for (int y = 0; y < kDh; ++y) {
        for (int x = 0; x < kDw; ++x) {
            const bool in = d.w > 0 && x >= d.dx && x < d.dx + d.w && y >= d.dy && y < d.dy + d.h;
            // For "up and left", {0, 0, 2, 1, 2, 2}, destination (1, 1) must hold source (3, 2).
            // The mask drops the alpha that a 24-bit picture cannot store.
            const std::uint32_t want = in ? SourceValue(x - d.dx + d.sx, y - d.dy + d.sy) & mask : Get(before, x, y);
            ASSERT_EQ(Get(after, x, y), want) << x << "," << y;
        }
    }
    // Padding bytes of the rows stay as they were.
    const std::size_t used = static_cast<std::size_t>(kDw) * (bits / 8);
    for (int y = 0; y < kDh; ++y)
        for (std::size_t i = used; i < after.GetRowBytes(); ++i) ASSERT_EQ(after.GetRow(y)[i], before.GetRow(y)[i]);
}

using Op = std::function<void(CDib& dst, const CDib& src, int x, int y, const plat::RECT& r)>;

// Operations that take no rectangle ignore the one passed to them; takesRect keeps them out of the
// rectangle test.
struct NamedOp {
    const char* name;
    Op op;
    bool takesRect;
};

// The arguments make each operation a plain copy, so one expected result serves them all. The key
// 0xABCDEF matches no source pixel, since their red is always 0x10, and opacity 128 copies instead
// of blending.
std::vector<NamedOp> Ops() {
    return {
        {"Blit", [](CDib& d, const CDib& s, int x, int y, const plat::RECT&) { d.Blit(&s, x, y, 0); }, false},
        {"BlitKey", [](CDib& d, const CDib& s, int x, int y, const plat::RECT&) { d.BlitKey(&s, x, y, 0xABCDEF); },
         false},
        {"BlendBlit 128", [](CDib& d, const CDib& s, int x, int y, const plat::RECT&) { d.BlendBlit(&s, x, y, 128); },
         false},
        {"BlitRect", [](CDib& d, const CDib& s, int x, int y, const plat::RECT& r) { d.BlitRect(&s, x, y, r, 0); },
         true},
        {"BlitKeyRect",
         [](CDib& d, const CDib& s, int x, int y, const plat::RECT& r) { d.BlitKeyRect(&s, x, y, r, 0xABCDEF); }, true},
        {"AlphaBlit", [](CDib& d, const CDib& s, int x, int y, const plat::RECT& r) { d.AlphaBlit(&s, x, y, r); },
         true},
    };
}

struct PositionCase {
    const char* name;
    int x, y;
    Drawn drawn;
};

TEST(BlitClip, WholeSourceAtEveryEdge) {
    // The drawn part is worked out by hand. At (-2, -1) two columns and one row are cut off, which
    // leaves 2 x 2 pixels from source (2, 1). The INT_MIN and INT_MAX positions would overflow an
    // int if clipping simply negated the position or added the source size to it.
    const PositionCase cases[] = {
        {"inside", 2, 1, {2, 1, 0, 0, 4, 3}},
        {"up and left", -2, -1, {0, 0, 2, 1, 2, 2}},
        {"past right and bottom", 6, 4, {6, 4, 0, 0, 2, 2}},
        {"x at the width", kDw, 0, {0, 0, 0, 0, 0, 0}},
        {"y at the height", 0, kDh, {0, 0, 0, 0, 0, 0}},
        {"just off the left", -kSw, 0, {0, 0, 0, 0, 0, 0}},
        {"far off the left", -kSw - 1, 2, {0, 0, 0, 0, 0, 0}},
        {"just off the top", 1, -kSh, {0, 0, 0, 0, 0, 0}},
        {"far negative", INT_MIN, INT_MIN, {0, 0, 0, 0, 0, 0}},
        {"far positive", INT_MAX, INT_MAX, {0, 0, 0, 0, 0, 0}},
        {"last column", kDw - 1, -2, {kDw - 1, 0, 0, 2, 1, 1}},
    };
    for (int bits : {24, 32}) {
        for (const NamedOp& op : Ops()) {
            for (const PositionCase& c : cases) {
                SCOPED_TRACE(testing::Message() << op.name << " " << bits << " " << c.name);
                auto src = ClipSource(bits);
                auto dst = Make(kDw, kDh, bits);
                // A patterned background makes stray writes visible, and the copy of it has to be
                // taken before the operation runs.
                dibtest::FillPattern(*dst);
                auto before = Make(kDw, kDh, bits);
                before->CopyFrom(dst.get());
                // A right and bottom of -1 stand for the whole source, so the rectangle operations
                // must give the same result as the others.
                op.op(*dst, *src, c.x, c.y, plat::RECT{0, 0, -1, -1});
                ExpectDrawn(*before, *dst, bits, c.drawn);
            }
        }
    }
}

struct RectCase {
    const char* name;
    int x, y;
    plat::RECT rect;
    Drawn drawn;
};

TEST(BlitClip, SourceRectangles) {
    // Right and bottom are exclusive: {1, 1, 3, 2} is 2 x 1 pixels. A negative left or top is cut
    // to 0 and the drawing moves by as much: with x = 2 and left = -1, columns 0 and 1 land at x =
    // 3. In the extreme case that shift goes far past the destination, so nothing is drawn.
    const RectCase cases[] = {
        {"whole by -1", 1, 1, {0, 0, -1, -1}, {1, 1, 0, 0, 4, 3}},
        {"inner part", 0, 0, {1, 1, 3, 2}, {0, 0, 1, 1, 2, 1}},
        {"negative left moves the drawing", 2, 1, {-1, 0, 2, 3}, {3, 1, 0, 0, 2, 3}},
        {"negative top moves the drawing", 0, 0, {0, -2, 1, 2}, {0, 2, 0, 0, 1, 2}},
        {"right and bottom cut to the source", 0, 0, {1, 1, 10, 10}, {0, 0, 1, 1, 3, 2}},
        {"left past right", 0, 0, {2, 0, 1, 3}, {0, 0, 0, 0, 0, 0}},
        {"empty", 0, 0, {2, 2, 2, 2}, {0, 0, 0, 0, 0, 0}},
        {"left past the source", 0, 0, {5, 0, 9, 3}, {0, 0, 0, 0, 0, 0}},
        {"destination off the top-left", -1, -1, {1, 1, 4, 3}, {0, 0, 2, 2, 2, 1}},
        {"destination off the bottom-right", 6, 5, {0, 0, -1, -1}, {6, 5, 0, 0, 2, 1}},
        {"extreme rectangle", 0, 0, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {0, 0, 0, 0, 0, 0}},
    };
    for (int bits : {24, 32}) {
        for (const NamedOp& op : Ops()) {
            // These would draw the whole source whatever the case's rectangle says, and so miss
            // the expected part.
            if (!op.takesRect) continue;
            for (const RectCase& c : cases) {
                SCOPED_TRACE(testing::Message() << op.name << " " << bits << " " << c.name);
                auto src = ClipSource(bits);
                auto dst = Make(kDw, kDh, bits);
                dibtest::FillPattern(*dst);
                auto before = Make(kDw, kDh, bits);
                before->CopyFrom(dst.get());
                op.op(*dst, *src, c.x, c.y, c.rect);
                ExpectDrawn(*before, *dst, bits, c.drawn);
            }
        }
    }
}

// Null sources, empty pictures and unlisted depth pairs change nothing.
TEST(BlitClip, NothingToDrawChangesNothing) {
    auto dst = Make(kDw, kDh, 32);
    dibtest::FillPattern(*dst);
    const auto before = dibtest::Snapshot(*dst);
    CDib empty;
    auto d16 = Make(2, 2, 16, 6);
    const plat::RECT all{0, 0, -1, -1};
    // The casts give the braced list a single element type, which a bare nullptr next to object
    // pointers would not.
    for (const CDib* s :
         {static_cast<const CDib*>(nullptr), static_cast<const CDib*>(&empty), static_cast<const CDib*>(d16.get())}) {
        dst->Blit(s, 0, 0, 0);
        dst->BlitRect(s, 0, 0, all, 0);
        dst->BlitKey(s, 0, 0, 0);
        dst->BlitKeyRect(s, 0, 0, all, 0);
        // Opacity 64 takes the real blending path, not the copy that 128 stands for.
        dst->BlendBlit(s, 0, 0, 64);
        dst->AlphaBlit(s, 0, 0, all);
    }
    // Compared once after all the sources, so a failure here does not tell which call wrote.
    EXPECT_EQ(dibtest::Snapshot(*dst), before);
    auto src = ClipSource(32);
    // The source is a good one here, so the empty destination is the only reason not to draw.
    empty.Blit(src.get(), 0, 0, 0);  // an empty destination draws nothing
    empty.BlendBlit(src.get(), 0, 0, 50);
    empty.DrawRGB(0, 0, 5, 5, 0, 0xFFFFFF, 2);
    // Drawing must not give the empty picture pixels of its own either.
    EXPECT_FALSE(empty.HasPixels());
}

}  // namespace
