// CVxFrameKeyboard: the on-screen keyboard, 40 keys in 4 rows of 10 with four layers (lower
// case, upper case, two punctuation layers) cycled by the layer key. A key types nowhere in
// particular: it writes the global keyboard state as a hardware key would and runs the parent's
// key walk, so whichever text frame is editing receives it. Upper case lasts one character.
//
// Keys are addressed by column 0..9 and row 0..3, row 0 being the bottom row; key (c, r) shows
// character 10r + c of the layer's string. The four special keys sit at fixed places in every
// layer and are drawn with the special font, whose glyphs "A", "B", "C" and "D" stand for the
// layer key, space, Enter and Backspace.
#pragma once

#include "foundation/String.h"
#include "framework/CVxFrame.h"
#include "framework/CVxKeyboardStyle.h"

class CVxFrameKeyboardKey;

class CVxFrameKeyboard : public CVxFrame {
public:
    static constexpr int kColumns = 10;
    static constexpr int kRows = 4;
    static constexpr int kLayers = 4;

    explicit CVxFrameKeyboard(const CVxFrameParams& params);
    ~CVxFrameKeyboard() override;

    // The handlers of the five kinds of key; the arguments' sender is the key.
    virtual void InjectChar(const EventArgs& args);
    virtual void OnBackspaceKey();
    virtual void OnEnterKey();
    virtual void OnLayerKey();
    virtual void OnSpaceKey();
    virtual void BuildKeys();
    virtual void Relabel();

    int Layer() const { return m_layer; }
    // Null outside the grid.
    CVxFrameKeyboardKey* Key(int column, int row) const;
    // The character key (column, row) types on the given layer; 0 for a special key.
    static char16_t LayerCharacter(int layer, int column, int row);
    static bool IsSpecialKey(int column, int row);
    CVxKeyboardStyle& Style() { return m_style; }

    int GetHeight() override;
    void OnReleaseResources() override;
    void PaintSelf(Image* image, const Rect& clip, int alpha) override;
    void LayoutChildren(int left, int top, int right, int bottom) override;

private:
    enum class Kind { kCharacter, kLayer, kSpace, kBackspace, kEnter };
    static Kind KindOf(int column, int row);

    // Sends one key through the parent's key walk on a cleared keyboard state; the state is
    // cleared again afterwards whether or not a frame consumed it.
    void SendCharacter(char16_t character);
    void SendKey(bool enter);
    void Dispatch();

    CVxKeyboardStyle m_style;
    Handler* m_characterHandler;
    Handler* m_backspaceHandler;
    Handler* m_enterHandler;
    Handler* m_layerHandler;
    Handler* m_spaceHandler;
    String m_layers[kLayers];
    int m_layer = 0;
    // m_keys[10r + c], the index of the key's character in a layer string.
    CVxFrameKeyboardKey* m_keys[kColumns * kRows] = {};
};
