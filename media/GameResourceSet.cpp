// The one resource set.
#include "media/GameResourceSet.h"

// Keeps one function-local static, so callers of Instance share the same set.
GameResourceSet& GameResourceSet::Instance() {
    static GameResourceSet set;
    return set;
}

GameResourceSet::GameResourceSet() = default;

GameResourceSet::~GameResourceSet() = default;
