// The step pool's list operations. Nothing is allocated while solving: records move between
// the active stretch and the free records of one chain.
#include "engine/StepNodePool.h"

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
