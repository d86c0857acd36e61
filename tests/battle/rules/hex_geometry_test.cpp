// Distance, Neighbour, Direction and LineStep. The expected answers come from models of the
// hex grid that share no code with the game's formulas: cell centres in the plane (odd rows
// half a cell to the right) for neighbours, cube coordinates for distances, and a breadth-first
// walk over Neighbour for the properties over a full map.
#include "battle/rules/HexGeometry.h"
#include "battle/rules/HexMap.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <deque>
#include <string>
#include <vector>

namespace {

using plat::POINT;

std::string Name(POINT p) { return "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")"; }

// Centre of a cell in the plane, rows sqrt(3)/2 apart.
struct Centre {
    double x;
    double y;
};
Centre CentreOf(POINT p) { return {p.x + ((p.y & 1) ? 0.5 : 0.0), p.y * std::sqrt(3.0) / 2.0}; }

// Unit steps of directions 0-5, clockwise from the upper left on a screen whose y grows down.
constexpr double kHalfRoot3 = 0.8660254037844386;
const Centre kDirectionSteps[6] = {{-0.5, -kHalfRoot3}, {0.5, -kHalfRoot3}, {1, 0},
                                   {0.5, kHalfRoot3},   {-0.5, kHalfRoot3}, {-1, 0}};

// Cube-coordinate distance of the odd-row offset layout.
int CubeDistance(POINT a, POINT b) {
    const auto q = [](POINT p) { return p.x - (p.y - (p.y & 1)) / 2; };
    const int dq = q(b) - q(a);
    const int dr = b.y - a.y;
    return (std::abs(dq) + std::abs(dr) + std::abs(dq + dr)) / 2;
}

// Every neighbour lies one unit away in its direction, on even rows, odd rows and rows above
// and left of the map (negative coordinates, as ring walks produce near the edges).
TEST(HexGeometryTest, NeighbourLiesOneStepAwayInItsDirection) {
    for (int y = -5; y <= 12; ++y) {
        for (int x = -5; x <= 12; ++x) {
            const POINT c{x, y};
            for (int d = 0; d < 6; ++d) {
                const POINT n = hex::Neighbour(c, d);
                const Centre a = CentreOf(c);
                const Centre b = CentreOf(n);
                EXPECT_NEAR(b.x - a.x, kDirectionSteps[d].x, 1e-9) << Name(c) << " direction " << d;
                EXPECT_NEAR(b.y - a.y, kDirectionSteps[d].y, 1e-9) << Name(c) << " direction " << d;
            }
        }
    }
}

// A generated table of expected distances over a small 12 x 12 map, negative rows included,
// and the examples worked by hand.
TEST(HexGeometryTest, DistanceMatchesTheCubeModelOnASmallMap) {
    for (int ay = -3; ay < 12; ++ay) {
        for (int ax = -3; ax < 12; ++ax) {
            for (int by = -3; by < 12; ++by) {
                for (int bx = -3; bx < 12; ++bx) {
                    ASSERT_EQ(hex::Distance({ax, ay}, {bx, by}), CubeDistance({ax, ay}, {bx, by}))
                        << Name({ax, ay}) << " to " << Name({bx, by});
                }
            }
        }
    }
    struct Case {
        POINT a, b;
        int distance;
    };
    const Case cases[] = {
        {{5, 2}, {5, 3}, 1}, {{5, 2}, {6, 3}, 2}, {{5, 3}, {6, 2}, 1}, {{5, 3}, {4, 2}, 2},
        {{0, 0}, {0, 0}, 0}, {{0, 0}, {9, 0}, 9}, {{3, 3}, {3, 9}, 6}, {{2, 1}, {8, 1}, 6},
    };
    for (const Case& c : cases) EXPECT_EQ(hex::Distance(c.a, c.b), c.distance) << Name(c.a) << " to " << Name(c.b);
}

// Breadth-first distances from one cell over a w x h grid, stepping with Neighbour only.
std::vector<int> WalkDistances(POINT from, int w, int h) {
    std::vector<int> dist(static_cast<std::size_t>(w * h), -1);
    std::deque<POINT> queue{from};
    dist[static_cast<std::size_t>(from.y * w + from.x)] = 0;
    while (!queue.empty()) {
        const POINT c = queue.front();
        queue.pop_front();
        for (int d = 0; d < 6; ++d) {
            const POINT n = hex::Neighbour(c, d);
            if (n.x < 0 || n.y < 0 || n.x >= w || n.y >= h) continue;
            int& slot = dist[static_cast<std::size_t>(n.y * w + n.x)];
            if (slot >= 0) continue;
            slot = dist[static_cast<std::size_t>(c.y * w + c.x)] + 1;
            queue.push_back(n);
        }
    }
    return dist;
}

// Over every pair of a full 50 x 50 map: Distance equals the walk, is symmetric, and the
// triangle inequality holds through every neighbour of the first cell (one step can change the
// distance to any target by at most one).
TEST(HexGeometryTest, DistanceEqualsTheWalkOverAFullMap) {
    constexpr int kSide = 50;
    for (int ay = 0; ay < kSide; ++ay) {
        for (int ax = 0; ax < kSide; ++ax) {
            const POINT a{ax, ay};
            const std::vector<int> walk = WalkDistances(a, kSide, kSide);
            for (int by = 0; by < kSide; ++by) {
                for (int bx = 0; bx < kSide; ++bx) {
                    const POINT b{bx, by};
                    const int d = hex::Distance(a, b);
                    ASSERT_EQ(d, walk[static_cast<std::size_t>(by * kSide + bx)]) << Name(a) << " to " << Name(b);
                    ASSERT_EQ(d, hex::Distance(b, a)) << Name(a) << " and " << Name(b);
                    for (int k = 0; k < 6; ++k) {
                        const int viaNeighbour = hex::Distance(hex::Neighbour(a, k), b);
                        ASSERT_LE(d, viaNeighbour + 1) << Name(a) << " to " << Name(b) << " via " << k;
                        ASSERT_LE(viaNeighbour, d + 1) << Name(a) << " to " << Name(b) << " via " << k;
                    }
                }
            }
        }
    }
}

TEST(HexGeometryTest, DirectionByOctantAndRowParity) {
    struct Case {
        POINT a, b;
        int direction;
    };
    const Case cases[] = {
        {{5, 2}, {5, 2}, -1},  // the same cell
        // Mostly sideways: r = |dy| * 10 / |dx| up to 5 keeps the direction straight.
        {{5, 5}, {9, 5}, 2},
        {{5, 5}, {9, 7}, 2},  // r = 5
        {{5, 5}, {8, 7}, 3},  // r = 6, down
        {{5, 5}, {8, 3}, 1},  // r = 6, up
        {{5, 5}, {1, 5}, 5},
        {{5, 5}, {1, 7}, 5},  // r = 5
        {{5, 5}, {2, 7}, 4},  // r = 6, down
        {{5, 5}, {2, 3}, 0},  // r = 6, up
        // Mostly vertical: the right-hand direction when the target lies to the right.
        {{5, 5}, {6, 8}, 3},
        {{5, 5}, {4, 8}, 4},
        {{5, 5}, {6, 2}, 1},
        {{5, 5}, {4, 2}, 0},
        {{5, 5}, {7, 7}, 3},  // |dx| = |dy| counts as vertical
        {{5, 5}, {3, 3}, 0},
        // Straight down or up: right-hand only from an even row to an odd row.
        {{5, 2}, {5, 4}, 4},   // even to even
        {{5, 2}, {5, 3}, 3},   // even to odd
        {{5, 2}, {5, 1}, 1},   // even to odd, up
        {{5, 3}, {5, 4}, 4},   // odd to even
        {{5, 3}, {5, 2}, 0},   // odd to even, up
        {{5, 3}, {5, 5}, 4},   // odd to odd
        {{5, 0}, {5, -1}, 1},  // even row to the odd row above the map
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hex::Direction(c.a.x, c.a.y, c.b.x, c.b.y), c.direction) << Name(c.a) << " to " << Name(c.b);
    }
}

// The direction of every neighbour is the direction it was stepped in, on both row parities
// and on rows above the map.
TEST(HexGeometryTest, DirectionOfEachNeighbourIsItsOwn) {
    for (int y = -3; y < 8; ++y) {
        for (int x = -3; x < 8; ++x) {
            for (int d = 0; d < 6; ++d) {
                const POINT n = hex::Neighbour({x, y}, d);
                EXPECT_EQ(hex::Direction(x, y, n.x, n.y), d) << Name({x, y}) << " direction " << d;
            }
        }
    }
}

TEST(HexGeometryTest, LineStepRoundsUpOnlyPastAHalf) {
    struct Case {
        POINT from, to;
        int i;
        POINT expected;
    };
    const Case cases[] = {
        {{0, 0}, {4, 0}, 3, {3, 0}},                                       // flat
        {{0, 0}, {-4, 0}, 3, {-3, 0}},     {{0, 0}, {0, 5}, 2, {0, 2}},    // straight down
        {{0, 0}, {0, -5}, 2, {0, -2}},     {{0, 0}, {0, 0}, 2, {2, 0}},    // no difference steps along x
        {{0, 0}, {4, 2}, 1, {1, 0}},                                       // t = 50: not past a half
        {{0, 0}, {4, 2}, 3, {3, 1}},                                       // t = 150: half again
        {{0, 0}, {3, 2}, 1, {1, 1}},                                       // t = 66: rounds up
        {{0, 0}, {3, -2}, 1, {1, -1}},     {{0, 0}, {-3, 2}, 2, {-2, 1}},  // t = 133
        {{0, 0}, {2, 4}, 1, {0, 1}},                                       // steep, t = 50
        {{0, 0}, {2, 3}, 1, {1, 1}},                                       // steep, t = 66
        {{0, 0}, {-2, -3}, 2, {-1, -2}},                                   // t = 133, both negative
        {{10, 10}, {13, 12}, 4, {14, 13}},                                 // past the end the line runs on
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hex::LineStep(c.from, c.to, c.i), c.expected)
            << Name(c.from) << " to " << Name(c.to) << " step " << c.i;
    }
}

TEST(HexGeometryTest, HexMapMembersAreTheGeometry) {
    EXPECT_EQ(CHexMap::SamePoint({3, 4}, {3, 4}), 1);
    EXPECT_EQ(CHexMap::SamePoint({3, 4}, {4, 3}), 0);
    EXPECT_EQ(CHexMap::Distance({5, 2}, {6, 3}), 2);
    EXPECT_EQ(CHexMap::Neighbour({5, 2}, 4), (POINT{4, 3}));
    EXPECT_EQ(CHexMap::Neighbour({5, 3}, 4), (POINT{5, 4}));
    EXPECT_EQ(CHexMap::Direction(5, 2, 5, 3), 3);
}

}  // namespace
