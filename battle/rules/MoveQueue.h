// The bucket queue of the movement-cost fills: 256 buckets by accumulated cost (mod 256), each a
// stack (the cell queued last comes out first), over one pool of nodes addressed by index. The
// pool starts with 512 nodes on a free list in index order and grows by whole blocks when a fill
// queues more cells at once than it holds, so no fill ever runs out; growing never changes
// which cell comes out next, since that depends only on the order the cells were queued.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class MoveQueue {
public:
    static constexpr int kBuckets = 256;
    static constexpr std::size_t kInitialNodes = 512;

    MoveQueue();

    // Queues a cell in the bucket of `cost` (taken mod 256).
    void Push(int cost, int x, int y);
    // False when the bucket holds nothing.
    bool IsEmpty(int bucket) const { return m_heads[Wrap(bucket)] == kNone; }
    // Takes the cell queued last in the bucket out and gives its node back to the pool; an empty
    // bucket gives (0, 0).
    void Pop(int bucket, int& x, int& y);
    // Gives every queued node back to the pool: all buckets empty.
    void Clear();

    // Nodes in the pool, and how many are queued now.
    std::size_t Capacity() const { return m_nodes.size(); }
    std::size_t Queued() const { return m_queued; }
    // The most nodes queued at once since the queue was built.
    std::size_t PeakQueued() const { return m_peak; }

private:
    static constexpr std::int32_t kNone = -1;

    struct Node {
        std::uint8_t x = 0;
        std::uint8_t y = 0;
        std::int32_t next = kNone;
    };

    static std::size_t Wrap(int bucket) { return static_cast<std::size_t>(bucket) & (kBuckets - 1); }
    // Appends `count` fresh nodes to the pool, linked in index order in front of the free list.
    void Grow(std::size_t count);

    std::vector<Node> m_nodes;
    std::array<std::int32_t, kBuckets> m_heads;
    std::int32_t m_free = kNone;
    std::size_t m_queued = 0;
    std::size_t m_peak = 0;
};
