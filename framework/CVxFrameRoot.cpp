// CVxFrameRoot: the default root frame.
#include "framework/CVxFrameRoot.h"

void CVxFrameRoot::CreateContent(int) {}
