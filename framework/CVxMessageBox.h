// CVxMessageBox: what a frame asks of the message box it owns. The box itself is a frame built
// by the dialog code, which also implements this interface and installs the factory; until a
// factory is installed, frames whose record asks for a message box simply have none.
#pragma once

#include <cstdint>

class CVxFrame;
class CVxFrameParams;
class ResourceRef;

class CVxMessageBox {
public:
    // Builds a box from the owner's common record (modal set); the factory adds the box's own
    // fields (caption "Message", movable). The result must also be a CVxMessageBox.
    using Factory = CVxFrame* (*)(const CVxFrameParams& common);

    static void SetFactory(Factory factory);
    static Factory GetFactory();

    virtual ~CVxMessageBox() = default;

    virtual void SetMessageText(const char16_t* text) = 0;
    virtual void SetShowCancel(bool showCancel) = 0;
    // 0x00BBGGRR; -1 returns to the theme's text-area colour.
    virtual void SetAreaColour(int32_t colour) = 0;
    virtual void SetFont(ResourceRef* font) = 0;
};
