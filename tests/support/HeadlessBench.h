// A running application on the headless backend, for the tests of controls and screens: taps,
// drags and keys go in as queued window messages, the way a player makes them, and the frames
// come back from the back buffer or from the last present. The layer benches build on it, each
// with its own application and resources; ResetBenchGlobals() puts back every global the
// frames and the backend touch, so that no test sees what an earlier one left.
#pragma once

#include "framework/CVxApplication.h"
#include "framework/CVxDirtyList.h"
#include "framework/CVxFrame.h"
#include "media/Graphics.h"
#include "media/Keyboard.h"
#include "media/PlainImage.h"
#include "media/StylusState.h"
#include "platform/DeviceFiles.h"
#include "platform/HeadlessBackend.h"
#include "platform/ProgramResources.h"

#include <memory>

// The rasterizer before the backend: the display it drew for goes with the backend.
inline void ResetBenchGlobals() {
    Keyboard::Instance().Reset();
    StylusState& stylus = StylusState::Instance();
    stylus.RecordUp(0, 0);
    stylus.ReleaseCapture();
    stylus.SetActiveText(nullptr);
    CVxDirtyList::Instance().Init({});
    Graphics::Instance().SetRasterizer(nullptr);
    ProgramResources::Install(nullptr);
    PlatformBackend::SetActive(nullptr);
    Graphics::Instance().DetectDisplay();
    DeviceFiles::SetProgramHostFolder({});
}

class HeadlessBench {
public:
    explicit HeadlessBench(int width = 240, int height = 320) : backend(width, height) {}

    // The backend in use at its screen size, the display detected for it and no key held.
    void Attach() {
        PlatformBackend::SetActive(&backend);
        Graphics::Instance().DetectDisplay();
        Keyboard::Instance().Reset();
    }
    // The archives the build put in the program's folder, for the theme and the skin.
    static void UseProgramFolder() { DeviceFiles::SetProgramHostFolder(ORV_PROGRAM_DIR); }
    // Starts the application and lays its top frame out over the screen at once, as the first
    // frame step would.
    bool Launch(std::unique_ptr<CVxApplication> application) {
        app = std::move(application);
        if (!app->Start()) {
            return false;
        }
        app->LayoutOnce();
        return true;
    }

    CVxFrame* Root() { return app->Root(); }
    // The frame added to the root at that place.
    template <typename T>
    T* Place(T* frame, Rect r) {
        Root()->AddChild(frame);
        frame->SetBounds(r.left, r.top, r.right, r.bottom);
        return frame;
    }

    // Every queued message delivered, one loop turn each.
    void Deliver() {
        while (backend.PendingEvents() > 0) {
            app->Step();
        }
    }
    void Down(int x, int y) {
        backend.StylusDown(x, y);
        Deliver();
    }
    void Move(int x, int y) {
        backend.StylusMove(x, y);
        Deliver();
    }
    void Up(int x, int y) {
        backend.StylusUp(x, y);
        Deliver();
    }
    void Tap(int x, int y) {
        Down(x, y);
        Up(x, y);
    }
    // A tap on the frame's centre.
    void TapOn(CVxFrame* frame) {
        const Rect& r = frame->GetRect();
        Tap((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    void PressKey(int key) {
        backend.KeyDown(key);
        backend.KeyUp(key);
        Deliver();
    }
    // Frame steps until both display buffers hold the same picture.
    void Settle() {
        app->Step();
        app->Step();
    }

    // The whole screen painted onto black; Pixel reads the back buffer.
    void Paint() {
        PlainImage* screen = Graphics::Instance().GetScreenImage();
        const Rect& all = app->ScreenRect();
        screen->FillRect565(all, 255, all.left, all.top, all.right, all.bottom, 0);
        app->PaintScreen(all);
    }
    std::uint16_t Pixel(int x, int y) {
        return Graphics::Instance().GetScreenImage()->GetPixel(x, y);
    }
    // The last presented frame's pixel.
    std::uint16_t Shown(int x, int y) const { return backend.FramePixel(x, y); }

    HeadlessBackend backend;
    std::unique_ptr<CVxApplication> app;
};
