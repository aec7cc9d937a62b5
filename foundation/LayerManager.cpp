// LayerManager: the program's one, its layers empty for the whole run.
#include "foundation/LayerManager.h"

LayerManager& LayerManager::Instance() {
    static LayerManager layers;
    return layers;
}
