/*
 * The buckets and the free list are chains through Node::next, and Push and Pop move one node from
 * the front of one chain to the front of another. Links are indexes, so they stay valid when the
 * vector reallocates.
 */
#include "battle/rules/MoveQueue.h"

MoveQueue::MoveQueue() {
    m_heads.fill(kNone);
    Grow(kInitialNodes);
}

void MoveQueue::Grow(std::size_t count) {
    const std::size_t first = m_nodes.size();
    m_nodes.resize(first + count);
    for (std::size_t i = first; i + 1 < m_nodes.size(); ++i) m_nodes[i].next = static_cast<std::int32_t>(i + 1);
    m_nodes.back().next = m_free;
    m_free = static_cast<std::int32_t>(first);
}

void MoveQueue::Push(int cost, int x, int y) {
    // Doubles the pool, 512 to 1024 at first. This must precede taking the node reference, which a
    // resize would invalidate.
    if (m_free == kNone) Grow(m_nodes.size());
    const std::int32_t n = m_free;
    Node& node = m_nodes[static_cast<std::size_t>(n)];
    m_free = node.next;
    node.x = static_cast<std::uint8_t>(x);
    node.y = static_cast<std::uint8_t>(y);
    // Costs 10 and 266 both land in bucket 10.
    std::int32_t& head = m_heads[Wrap(cost)];
    node.next = head;
    head = n;
    if (++m_queued > m_peak) m_peak = m_queued;
}

void MoveQueue::Pop(int bucket, int& x, int& y) {
    std::int32_t& head = m_heads[Wrap(bucket)];
    const std::int32_t n = head;
    if (n == kNone) {
        x = 0;
        y = 0;
        return;
    }
    Node& node = m_nodes[static_cast<std::size_t>(n)];
    x = node.x;
    y = node.y;
    head = node.next;
    node = Node{};
    node.next = m_free;
    m_free = n;
    --m_queued;
}

void MoveQueue::Clear() {
    for (int b = 0; b < kBuckets; ++b) {
        int x = 0;
        int y = 0;
        while (!IsEmpty(b)) Pop(b, x, y);
    }
}
