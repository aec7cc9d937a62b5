// CVxMessageBox: the one factory that frames build their message boxes with.
#include "framework/CVxMessageBox.h"

#include "framework/CVxFrameMessage.h"

namespace {

CVxMessageBox::Factory g_factory = &CVxFrameMessage::Create;

} // namespace

void CVxMessageBox::SetFactory(Factory factory) {
    g_factory = factory;
}

CVxMessageBox::Factory CVxMessageBox::GetFactory() {
    return g_factory;
}
