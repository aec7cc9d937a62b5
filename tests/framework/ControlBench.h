// The headless bench with the theme loaded from the built archives, for the tests of the
// controls: a plain top frame over the whole screen, the controls placed in the root, and the
// signals they fire noted by name.
#pragma once

#include "foundation/Delegate.h"
#include "foundation/Handler.h"
#include "foundation/Signal.h"
#include "framework/CVxFrame.h"
#include "framework/CVxTheme.h"
#include "media/ImageResource.h"
#include "media/PlainImage.h"
#include "tests/support/BenchApplication.h"
#include "tests/support/HeadlessBench.h"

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

class ControlBench : public ::testing::Test, public HeadlessBench {
public:
    void SetUp() override {
        Attach();
        ASSERT_TRUE(Launch(std::make_unique<BenchApplication>()));
        UseProgramFolder();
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
        ResetBenchGlobals();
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

    std::unique_ptr<CVxTheme> theme;
    Events events;
    std::vector<std::unique_ptr<Handler>> handlers;
    std::vector<std::unique_ptr<ImageResource>> images;
};
