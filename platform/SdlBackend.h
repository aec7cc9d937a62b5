// The real desktop: one SDL2 window that shows the back buffer scaled by a whole factor
// (letterboxed when the window is resized), the mouse as the stylus and the keyboard as the
// device keys. Mouse positions arrive in screen pixels; key repeats of the desktop are dropped.
#pragma once

#include "platform/PlatformBackend.h"
#include "platform/Rect.h"
#include "platform/ShownFrame.h"

#include <string>
#include <string_view>
#include <vector>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

class SdlBackend : public PlatformBackend {
public:
    SdlBackend();
    ~SdlBackend() override;

    // The device key code of a desktop key, by SDL key code and scan code; 0 for keys the device
    // has no code for.
    static int DeviceKeyFor(int sdlKeycode, int sdlScancode);
    // The window scale for a screen: the chosen one, else the largest whole factor (at most 3)
    // whose window fits the desktop area given, else 2 for 240-pixel-wide screens and 1 for the
    // others.
    static int WindowScaleFor(int width, int height, int chosenScale, int desktopWidth,
                              int desktopHeight);
    int WindowScale() const { return m_scale; }

    // What an X error tells of the window watched (0: none). One that names the window, or a
    // failed request on a window or drawable, may mean another program destroyed it: a look at
    // the window decides, and the error is told only if the window is still there. Once the
    // window is known to be gone those are silent. Any other error is told on standard error
    // in one line, and play goes on.
    enum class XErrorMeaning { Told, AskWhetherWindowExists, Silent };
    static XErrorMeaning MeaningOfXError(int errorCode, unsigned long resource,
                                         unsigned long window, bool windowGone);
    // What an X event tells of the window watched: a DestroyNotify of it that the server made
    // is its end; one that another program sent (sent set) only claims it, and a look at the
    // window decides, as for an error that names it.
    enum class XEventMeaning { Nothing, WindowEnded, AskWhetherWindowExists };
    static XEventMeaning MeaningOfXEvent(int eventType, bool sent, unsigned long eventWindow,
                                         unsigned long window);
    // Why the window cannot be shown, given DISPLAY and WAYLAND_DISPLAY (empty when unset) and
    // what is known of why the X display would not open (empty when nothing is).
    static std::string NoDisplayText(std::string_view x11Display, std::string_view waylandDisplay,
                                     std::string_view x11Reason);

    // A test aid: this many requests per poll that the X server refuses, each naming a window
    // that no longer exists, so that the refusals are held and looked at as real ones are.
    static constexpr const char* kRefusedRequestsVariable = "ORVILANE_REFUSED_REQUESTS";

    // Feed the window's event queue as the desktop would, for tests under SDL's dummy driver.
    // Keys are named as SDL names them ("A", "Left", "Return", "Keypad 5", ";").
    void PushDesktopKey(const char* keyName, bool down, bool repeat);
    enum class MouseAction { Press, Move, Release };
    void PushDesktopMouse(MouseAction action, int windowX, int windowY);
    void PushWindowClose();
    // What reached the window, for the same tests: the pictures rendered and presented, the
    // area of the back buffer that the last presentation uploaded, and the picture rendered,
    // read back in RGB565 a screen pixel at a time, row by row, from a window of its first size
    // (empty without a window).
    int PicturesShown() const { return m_picturesShown; }
    Rect LastUpload() const { return m_lastUpload; }
    std::vector<std::uint16_t> ShownPicture();

    int ScreenWidth() override;
    int ScreenHeight() override;
    bool OpenWindow(const WindowSettings& settings) override;
    void CloseWindow() override;
    std::string ErrorText() override { return m_error; }
    bool PollEvent(PlatformEvent& event) override;
    bool CloseRequested() override;
    void Pace(std::uint32_t milliseconds, int descriptor) override;
    // A test aid: how many times a pace has gone to sleep waiting on the X connection.
    int PaceWaits() const { return m_paceWaits; }
    void Present(const Surface& backBuffer) override;
    void MinimiseWindow() override;
    void RaiseWindow() override;
    void SetWindowIcon(std::span<const std::uint8_t> imageBytes) override;
    void ShowFatalError(std::string_view title, std::string_view text) override;
    bool ShowMessage(std::string_view title, std::string_view text) override;
    std::uint32_t TickCount() override;
    void Sleep(std::uint32_t milliseconds) override;
    SystemTime LocalTime() override;
    PowerStatus Power() override;
    bool HasAudioDevice() override { return true; }

private:
    bool Translate(const SDL_Event& in, PlatformEvent& out);
    // Draws the picture again where the X server uncovered part of the window.
    void RedrawIfExposed();
    void Redraw();

    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_texture = nullptr;
    int m_width = 0;
    int m_height = 0;
    int m_scale = 1;
    // What the texture holds.
    ShownFrame m_shown;
    int m_picturesShown = 0;
    Rect m_lastUpload;
    int m_paceWaits = 0;
    bool m_stylusDown = false;
    std::string m_error;
};
