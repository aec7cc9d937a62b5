// CVxDirtyList: the pool, its merging and the used list.
#include "framework/CVxDirtyList.h"

#include <algorithm>

// Keeps the invalidated rectangles in a doubly linked list, while spare nodes wait in a second
// list threaded through the same m_next. Add counts the rectangle, folds a crowded list together
// and lets Push take a spare node; Collect and the render step hand nodes back through Free. A
// node must therefore be in use when it is freed, and its m_next must be read beforehand.
CVxDirtyList& CVxDirtyList::Instance() {
    static CVxDirtyList list;
    return list;
}

CVxDirtyList::CVxDirtyList() {
    ResetPool();
}

void CVxDirtyList::Init(const Rect& screen) {
    ResetPool();
    ++m_adds;
    Push(screen, 0);
}

// Leaves m_adds alone, so the counter never falls.
void CVxDirtyList::ResetPool() {
    m_head = m_tail = nullptr;
    m_count = 0;
    m_free = nullptr;
    for (int i = kPoolSize - 1; i >= 0; --i) {
        m_pool[i].m_next = m_free;
        m_pool[i].m_previous = nullptr;
        m_free = &m_pool[i];
    }
}

void CVxDirtyList::Add(const Rect& rect, int tag) {
    ++m_adds;
    if (m_count >= kMergeAt) {
        Rect merged;
        if (Collect(0, merged)) {
            Push(merged, 0);
        }
        if (Collect(1, merged)) {
            Push(merged, 1);
        }
    }
    Push(rect, tag);
}

// Takes a spare node without testing for one: Add has merged beforehand, leaving at most two nodes
// in use.
void CVxDirtyList::Push(const Rect& rect, int tag) {
    Node* node = m_free;
    m_free = node->m_next;
    node->m_rect = rect;
    node->m_tag = static_cast<uint8_t>(tag);
    node->m_previous = nullptr;
    node->m_next = m_head;
    if (m_head != nullptr) {
        m_head->m_previous = node;
    } else {
        m_tail = node;
    }
    m_head = node;
    ++m_count;
}

bool CVxDirtyList::Collect(int tag, Rect& result) {
    result = Rect{};
    bool found = false;
    for (Node* node = m_head; node != nullptr;) {
        Node* next = node->m_next;
        if (node->m_tag == tag) {
            // The first rectangle is taken as it is; uniting it with the empty one would stretch
            // it to the origin.
            result = found ? Union(result, node->m_rect) : node->m_rect;
            found = true;
            Free(node);
        }
        node = next;
    }
    return found;
}

void CVxDirtyList::Free(Node* node) {
    if (node->m_previous != nullptr) {
        node->m_previous->m_next = node->m_next;
    } else {
        m_head = node->m_next;
    }
    if (node->m_next != nullptr) {
        node->m_next->m_previous = node->m_previous;
    } else {
        m_tail = node->m_previous;
    }
    node->m_previous = nullptr;
    node->m_next = m_free;
    m_free = node;
    --m_count;
}

Rect CVxDirtyList::Union(const Rect& a, const Rect& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}
