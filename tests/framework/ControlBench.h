// A running application on the headless backend with the theme loaded from the built archives,
// for the tests of the controls: gestures go in as window messages, the way a player makes
// them, and paints are read back from the back buffer.
#pragma once

#include "foundation/Delegate.h"
#include "foundation/Handler.h"
#include "foundation/Signal.h"
#include "framework/CVxApplication.h"
#include "framework/CVxDirtyList.h"
#include "framework/CVxFrame.h"
#include "framework/CVxTheme.h"
#include "media/Graphics.h"
#include "media/ImageResource.h"
#include "media/Keyboard.h"
#include "media/PlainImage.h"
#include "media/StylusState.h"
#include "platform/DeviceFiles.h"
#include "platform/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using Events = std::vector<std::string>;

// Notes each event it receives under its name, with "!" when the arguments carry no sender.
class NamedDelegate : public Delegate {
public:
    NamedDelegate(Events& events, std::string name) : m_events(events), m_name(std::move(name)) {}
    void Invoke(const EventArgs& args) override {
        m_events.push_back(args.Sender() == nullptr ? m_name + "!" : m_name);
    }
    Delegate* Clone() const override { return new NamedDelegate(m_events, m_name); }

private:
    Events& m_events;
    std::string m_name;
};

// An image made in memory: width x height, cut into cells of cellWidth, each filled with its
// own RGB565 colour.
class StripResource : public ImageResource {
public:
    StripResource(std::vector<std::uint16_t> cells, int cellWidth, int height)
        : m_cells(std::move(cells)), m_cellWidth(cellWidth), m_height(height) {}
    bool Load() override {
        auto* image = new PlainImage;
        image->Create(m_cellWidth * static_cast<int>(m_cells.size()), m_height);
        const Rect all{0, 0, image->GetWidth(), m_height};
        for (std::size_t i = 0; i < m_cells.size(); ++i) {
            const int left = static_cast<int>(i) * m_cellWidth;
            image->FillRect565(all, 255, left, 0, left + m_cellWidth, m_height, m_cells[i]);
        }
        Store(image);
        return true;
    }

private:
    std::vector<std::uint16_t> m_cells;
    int m_cellWidth;
    int m_height;
};

class ControlBench : public ::testing::Test {
public:
    void SetUp() override {
        PlatformBackend::SetActive(&backend);
        Graphics::Instance().DetectDisplay();
        Keyboard::Instance().Reset();
        app = std::make_unique<CVxApplication>();
        ASSERT_TRUE(app->Start());
        app->LayoutOnce();
        DeviceFiles::SetProgramHostFolder(ORV_PROGRAM_DIR);
        theme = std::make_unique<CVxTheme>();
        theme->Load();
    }
    // The frames go first: their signals hold links to the handlers, and their references name
    // the test's images.
    void TearDown() override {
        app.reset();
        handlers.clear();
        images.clear();
        theme.reset();
        Keyboard::Instance().Reset();
        StylusState::Instance().RecordUp(0, 0);
        StylusState::Instance().ReleaseCapture();
        PlatformBackend::SetActive(nullptr);
        Graphics::Instance().DetectDisplay();
        DeviceFiles::SetProgramHostFolder({});
    }

    CVxFrame* Root() { return app->Root(); }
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
    void PressKey(int key) {
        backend.KeyDown(key);
        backend.KeyUp(key);
        Deliver();
    }

    // The whole screen painted onto black; the result is the back buffer's pixel.
    void Paint() {
        PlainImage* screen = Graphics::Instance().GetScreenImage();
        const Rect& all = app->ScreenRect();
        screen->FillRect565(all, 255, all.left, all.top, all.right, all.bottom, 0);
        app->PaintScreen(all);
    }
    std::uint16_t Pixel(int x, int y) {
        return Graphics::Instance().GetScreenImage()->GetPixel(x, y);
    }

    // A handler noting the signal's events under the name; freed with the bench.
    void Listen(Signal* signal, const std::string& name) {
        handlers.push_back(std::make_unique<Handler>(u"", u"", new NamedDelegate(events, name)));
        signal->Connect(handlers.back().get());
    }

    // An image the test makes, alive until the frames are gone.
    ImageResource* Image(ImageResource* resource) {
        images.emplace_back(resource);
        return resource;
    }

    HeadlessBackend backend{240, 320};
    std::unique_ptr<CVxApplication> app;
    std::unique_ptr<CVxTheme> theme;
    Events events;
    std::vector<std::unique_ptr<Handler>> handlers;
    std::vector<std::unique_ptr<ImageResource>> images;
};
