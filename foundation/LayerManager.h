// LayerManager: ten layers of drawable items, back (0) to front (9). The program keeps one,
// built with ten empty layers among the other globals and destroyed with them; nothing adds an
// item, so it offers only the layers themselves.
#pragma once

#include "foundation/Object.h"
#include "foundation/PtrArray.h"

class LayerManager : public Object {
public:
    static constexpr int kLayers = 10;

    static LayerManager& Instance();

    // index 0 to 9. Each layer owns its items.
    PtrArray<Object>& Layer(int index) { return m_layers[index]; }

private:
    PtrArray<Object> m_layers[kLayers];
};
