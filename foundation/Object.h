// Object: the common base of small polymorphic records, deletable through a base pointer.
//
// Its only virtual operation is the destructor, and it releases nothing.
#pragma once

class Object {
public:
    Object() = default;
    Object(const Object&) = default;
    Object& operator=(const Object&) = default;
    virtual ~Object() = default;
};
