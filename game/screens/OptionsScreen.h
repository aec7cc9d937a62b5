// OptionsScreen: the modal dialog in which the player edits the options record, in the tabs
// "Game", "Sym", "Board", "Pencil", "Shapes" and "Extreme". It is not kept: its launcher builds
// it from the current options each time it is shown and deletes it when it is hidden.
//
// The check boxes write their option bytes (0 or 1) as they are toggled, the board-tile view
// and the colour pickers write theirs as they change; the Extreme counts are copied from the
// spinners only on "OK". There is no cancel. The boxes edit booleans of the screen's own, read
// from the bytes when the screen is built, because a stored byte may hold any value.
//
// With the greater/less option on the "Extreme" page, its labels and its spinners are not
// built at all.
#pragma once

#include "framework/CVxFrameDialog.h"
#include "framework/CVxRadioGroup.h"
#include "game/Options.h"

#include <array>
#include <cstdint>

class CVxFrameCheckbox;
class CVxFrameColourPicker;
class CVxFrameImageView;
class CVxFrameLabel;
class CVxFrameSkinButton;
class CVxFrameSpinner;
class CVxFrameTab;
class CVxFrameTabView;
class EventArgs;
class GameFlow;

class OptionsScreen : public CVxFrameDialog {
public:
    // The pages in the order of their tabs.
    enum Page { kGamePage, kSymPage, kBoardPage, kPencilPage, kShapesPage, kExtremePage, kPages };
    static constexpr int kCheckboxes = 28;

    OptionsScreen(const CVxFrameDialogParams& params, GameFlow& flow);
    ~OptionsScreen() override;

    // A box on the page's row that edits the option byte.
    virtual CVxFrameCheckbox* CreateCheckbox(const char16_t* caption, uint8_t* option, Page page,
                                             int row);
    virtual CVxFrameColourPicker* CreateColourPicker(uint32_t colour);
    virtual CVxFrameImageView* CreateTileView();
    virtual CVxFrameLabel* CreateNumberColourSample();
    virtual CVxFrameLabel* CreatePencilColourSample();
    virtual CVxFrameLabel* CreateLabel(const char16_t* text, bool centred);
    virtual CVxFrameSpinner* CreateSpinner(int value);
    virtual CVxFrameTab* CreateTab(const char16_t* title);
    virtual CVxFrameTabView* CreateTabView();
    // Hides the screen, stores the Extreme counts and applies the sound option.
    virtual void OnOk(const EventArgs& args);
    virtual void OnNumberColourPicked(const EventArgs& args);
    virtual void OnPencilColourPicked(const EventArgs& args);

    CVxFrameSkinButton* OkButton() const { return m_ok; }
    CVxFrameTabView* TabView() const { return m_tabView; }
    // Null for the Extreme page while the greater/less option is on.
    CVxFrameTab* PageAt(Page page) const { return m_pages[page]; }
    // The box that edits the byte, null for none.
    CVxFrameCheckbox* BoxFor(const uint8_t* option) const;
    CVxFrameImageView* TileView() const { return m_tileView; }
    CVxFrameColourPicker* NumberPicker() const { return m_numberPicker; }
    CVxFrameColourPicker* PencilPicker() const { return m_pencilPicker; }
    CVxFrameLabel* NumberSample() const { return m_numberSample; }
    CVxFrameLabel* PencilSample() const { return m_pencilSample; }
    // By Options::Technique; null without the Extreme page.
    CVxFrameSpinner* MinimumSpinner(int technique) const { return m_minimum[technique]; }
    CVxFrameSpinner* MaximumSpinner(int technique) const { return m_maximum[technique]; }
    CVxFrameLabel* TechniqueLabel(int technique) const { return m_names[technique]; }

    int OnVisibleChange(bool visible) override;
    void LayoutChildren(int left, int top, int right, int bottom) override;

private:
    // One check box, the byte it writes and the boolean it edits.
    struct Binding {
        CVxFrameCheckbox* m_box = nullptr;
        uint8_t* m_option = nullptr;
        bool m_value = false;
        int m_row = 0;
    };

    void StyleTabs();
    void CreateCheckboxes();
    void CreateExtremeControls();
    void OnBoxChanged(const EventArgs& args);
    void LayoutExtreme(int left, int top, int right, int s);

    GameFlow& m_flow;
    Options& m_options;
    CVxRadioGroup m_symmetryGroup;
    Handler* m_boxHandler = nullptr;
    CVxFrameSkinButton* m_ok = nullptr;
    CVxFrameTabView* m_tabView = nullptr;
    std::array<CVxFrameTab*, kPages> m_pages{};
    std::array<Binding, kCheckboxes> m_bindings{};
    int m_boxCount = 0;
    CVxFrameImageView* m_tileView = nullptr;
    CVxFrameColourPicker* m_numberPicker = nullptr;
    CVxFrameColourPicker* m_pencilPicker = nullptr;
    CVxFrameLabel* m_numberSample = nullptr;
    CVxFrameLabel* m_pencilSample = nullptr;
    CVxFrameLabel* m_minLabel = nullptr;
    CVxFrameLabel* m_maxLabel = nullptr;
    std::array<CVxFrameSpinner*, Options::kTechniques> m_minimum{};
    std::array<CVxFrameSpinner*, Options::kTechniques> m_maximum{};
    std::array<CVxFrameLabel*, Options::kTechniques> m_names{};
};
