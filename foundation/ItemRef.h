// ItemRef: a reference record that does not own what it refers to; deleting it leaves the
// referenced object alone. Lists of frames and an event owner's records hold these.
#pragma once

template <typename T>
class ItemRef {
public:
    explicit ItemRef(T* object) : m_object(object) {}
    ItemRef(const ItemRef&) = delete;
    ItemRef& operator=(const ItemRef&) = delete;
    virtual ~ItemRef() = default;

    T* Get() const { return m_object; }

private:
    T* m_object;
};
