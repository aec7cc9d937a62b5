// The step pool's list operations. Nothing is allocated while solving: records move between
// the active stretch and the free records of one chain.
#include "engine/StepNodePool.h"

#include <cstring>

StepNodePool::StepNodePool() {
    Init();
}

void StepNodePool::Init() {
    for (int i = 0; i < kSize; ++i) {
        m_records[i].m_forward = i + 1 < kSize ? &m_records[i + 1] : nullptr;
        m_records[i].m_back = i > 0 ? &m_records[i - 1] : nullptr;
    }
    m_freeHead = &m_records[0];
    m_head = nullptr;
    m_tail = nullptr;
    m_count = 0;
    m_lastPlacement = nullptr;
}

StepNode* StepNodePool::Allocate() {
    StepNode* record;
    if (m_count == kSize - 1) {
        record = &m_records[kSize - 1];
    } else {
        record = m_freeHead;
        m_freeHead = record->m_forward;
        if (m_head == nullptr) {
            m_tail = record;
        }
        m_head = record;
        ++m_count;
    }
    // Records that are never marked (placements, singles, reductions) are read by the
    // dependency walk and the hints all the same: they must not show an earlier use's marks.
    record->m_used = 0;
    record->m_visited = 0;
    std::memset(record->m_highlight, 0, sizeof record->m_highlight);
    record->m_highlightReady = 1;
    return record;
}

void StepNodePool::Release(StepNode* record) {
    if (record == m_lastPlacement) {
        m_lastPlacement = nullptr;
    }
    if (IsSpare(record)) {
        return;
    }
    --m_count;
    if (record == m_head) {
        // It already sits right before the free records.
        m_head = record->m_back;
        if (m_head == nullptr) {
            m_tail = nullptr;
        }
        m_freeHead = record;
        return;
    }
    // Older than the head: unlink it and put it at the front of the free records.
    if (record == m_tail) {
        m_tail = record->m_forward;
    }
    if (record->m_back != nullptr) {
        record->m_back->m_forward = record->m_forward;
    }
    record->m_forward->m_back = record->m_back;
    record->m_back = m_head;
    record->m_forward = m_head->m_forward;
    if (m_head->m_forward != nullptr) {
        m_head->m_forward->m_back = record;
    }
    m_head->m_forward = record;
    m_freeHead = record;
}

void StepNodePool::DropNewest() {
    if (m_count != 0) {
        Release(m_head);
    }
}

void StepNodePool::Clear() {
    if (m_tail != nullptr) {
        m_freeHead = m_tail;
    }
    m_head = nullptr;
    m_tail = nullptr;
    m_count = 0;
    m_lastPlacement = nullptr;
}
