// CVxDirtyList: the rectangles invalidated since the last repaint, in a fixed pool of 200 nodes
// that never allocates after start-up. Tag 0 marks a change, tag 1 a 250 ms tick; the render
// step merges every tag-0 node but only one tag-1 node per step, so ticks spread over steps.
//
// A full list never refuses a rectangle: at 195 nodes in use each tag is merged into one node
// before the new rectangle goes in.
#pragma once

#include "platform/Rect.h"

#include <cstdint>

class CVxDirtyList {
public:
    static constexpr int kPoolSize = 200;
    static constexpr int kMergeAt = 195;

    struct Node {
        Rect m_rect;
        uint8_t m_tag = 0;
        Node* m_next = nullptr;
        Node* m_previous = nullptr;
    };

    static CVxDirtyList& Instance();

    CVxDirtyList();
    CVxDirtyList(const CVxDirtyList&) = delete;
    CVxDirtyList& operator=(const CVxDirtyList&) = delete;

    // Every node free, then the whole screen added with tag 0.
    void Init(const Rect& screen);
    void Add(const Rect& rect, int tag);
    // The union of every node with the tag, each freed; false (and an empty result) when none
    // had it.
    bool Collect(int tag, Rect& result);
    void Free(Node* node);

    // Newest first.
    Node* Head() const { return m_head; }
    Node* Tail() const { return m_tail; }
    int Count() const { return m_count; }
    bool IsEmpty() const { return m_count == 0; }
    // Rectangles added since the program began (merges not counted): a change of it since a
    // moment means something was invalidated meanwhile.
    uint64_t Adds() const { return m_adds; }

    static Rect Union(const Rect& a, const Rect& b);

private:
    void ResetPool();
    void Push(const Rect& rect, int tag);

    Node m_pool[kPoolSize];
    uint64_t m_adds = 0;
    Node* m_head = nullptr;
    Node* m_tail = nullptr;
    int m_count = 0;
    // Singly linked through m_next.
    Node* m_free = nullptr;
};
