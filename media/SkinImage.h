// A holder of one skin image reference, a member of themes, style records and screens.
#pragma once

#include "media/ResourceRef.h"

class SkinImage {
public:
    SkinImage();
    virtual ~SkinImage();

    ResourceRef& Reference() { return m_reference; }
    const ResourceRef& Reference() const { return m_reference; }

private:
    ResourceRef m_reference;
};
