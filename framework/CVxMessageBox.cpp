// CVxMessageBox: the one factory that frames build their message boxes with.
#include "framework/CVxMessageBox.h"

namespace {

CVxMessageBox::Factory g_factory = nullptr;

} // namespace

void CVxMessageBox::SetFactory(Factory factory) {
    g_factory = factory;
}

CVxMessageBox::Factory CVxMessageBox::GetFactory() {
    return g_factory;
}
