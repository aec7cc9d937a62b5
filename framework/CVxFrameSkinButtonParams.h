// CVxFrameSkinButtonParams: the creation record of a button drawn from a sliced skin. The skin
// is named by its holder, a slot of the skin resource set or a reference; when both are set the
// slot is used. Neither is owned.
#pragma once

#include "framework/CVxFrameImageButtonParams.h"

class ResourceSlot;

class CVxFrameSkinButtonParams : public CVxFrameImageButtonParams {
public:
    const ResourceSlot* m_skinSlot = nullptr;
    const ResourceRef* m_skinReference = nullptr;
};
