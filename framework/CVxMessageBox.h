// CVxMessageBox: what a frame and its owner ask of the message box the frame owns. The box
// itself is a frame (CVxFrameMessage), which implements this interface; the factory builds one
// unless another factory is installed, and with a null factory frames whose record asks for a
// message box simply have none.
#pragma once

#include <cstdint>

class CVxFrame;
class CVxFrameParams;
class ResourceRef;
class Signal;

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
    // Null leaves the font as it is.
    virtual void SetFont(ResourceRef* font) = 0;

    // Fired when "OK" or "Cancel" answers the box, before it hides: owners that react to the
    // answer connect their handlers here.
    virtual Signal* OkSignal() = 0;
    virtual Signal* CancelSignal() = 0;
    // The answer to the last showing; both are cleared each time the box is shown.
    virtual bool IsConfirmed() const = 0;
    virtual bool IsCancelled() const = 0;
};
