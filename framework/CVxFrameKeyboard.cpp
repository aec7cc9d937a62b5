// CVxFrameKeyboard: the keys, the layers and the keys sent through the parent's key walk.
#include "framework/CVxFrameKeyboard.h"

#include "foundation/CallbackDelegate.h"
#include "foundation/EventArgs.h"
#include "foundation/Signal.h"
#include "framework/CVxFrameKeyboardKey.h"
#include "framework/CVxTheme.h"
#include "media/Graphics.h"
#include "media/Image.h"
#include "media/Keyboard.h"

namespace {

// Row 0 (bottom) first. "A", "B", "D" and "C" are the special font's glyphs of the layer key,
// space, Backspace and Enter; a space types a space.
constexpr const char16_t* kLayerStrings[CVxFrameKeyboard::kLayers] = {
    u"AzxcvbnmBDasdfghjklCqwertyuiop1234567890",
    u"AZXCVBNMBDASDFGHJKLCQWERTYUIOP!\"\u00a3$%^&*()",
    u"A\\   ,./BD      ;'#C        []`       -=",
    u"A|   <>?BD      :@~C        {}\u00ac       _+",
};

// Side in pixels of one square cell of the key strip; BuildKeys doubles it to 48 on a
// high-resolution screen.
constexpr int kKeyCell = 24;

// The five Call functions turn the plain function and pointer that a CallbackDelegate takes into a
// member call. The pointer is the `this` given in the constructor, so the cast must name this same
// class. The members are virtual, so an override in a derived keyboard is reached too.
void CallInjectChar(void* keyboard, const EventArgs& args) {
    static_cast<CVxFrameKeyboard*>(keyboard)->InjectChar(args);
}

void CallBackspace(void* keyboard, const EventArgs&) {
    static_cast<CVxFrameKeyboard*>(keyboard)->OnBackspaceKey();
}

void CallEnter(void* keyboard, const EventArgs&) {
    static_cast<CVxFrameKeyboard*>(keyboard)->OnEnterKey();
}

void CallLayer(void* keyboard, const EventArgs&) {
    static_cast<CVxFrameKeyboard*>(keyboard)->OnLayerKey();
}

void CallSpace(void* keyboard, const EventArgs&) {
    static_cast<CVxFrameKeyboard*>(keyboard)->OnSpaceKey();
}

// The function-key flag is cleared by its own call in addition to the reset. It runs before a
// character or Backspace is set and after every dispatch, so no key leaks into the next one.
void ClearKeyboardState() {
    Keyboard& keyboard = Keyboard::Instance();
    keyboard.Reset();
    keyboard.SetFunctionKey(false);
}

} // namespace

// The order matters: the handlers must exist before BuildKeys connects them, the style must be
// copied before the keys take their image, fonts and opacities from it, and the layer strings must
// be set before Relabel reads them.
CVxFrameKeyboard::CVxFrameKeyboard(const CVxFrameParams& params)
    : CVxFrame(params),
      m_characterHandler(CreateHandler(u"", u"", new CallbackDelegate(CallInjectChar, this))),
      m_backspaceHandler(CreateHandler(u"", u"", new CallbackDelegate(CallBackspace, this))),
      m_enterHandler(CreateHandler(u"", u"", new CallbackDelegate(CallEnter, this))),
      m_layerHandler(CreateHandler(u"", u"", new CallbackDelegate(CallLayer, this))),
      m_spaceHandler(CreateHandler(u"", u"", new CallbackDelegate(CallSpace, this))) {
    if (const CVxTheme* theme = CVxTheme::Instance()) {
        m_style = theme->Keyboard();
    }
    for (int i = 0; i < kLayers; ++i) {
        m_layers[i].Set(kLayerStrings[i]);
    }
    CVxFrameKeyboard::BuildKeys();
    CVxFrameKeyboard::Relabel();
}

CVxFrameKeyboard::~CVxFrameKeyboard() = default;

// The places match the glyphs in the layer strings: (8, 0) is index 8, "B", (9, 0) is index 9,
// "D", and (9, 1) is index 19, "C". Moving a special key means changing this and all four strings
// together.
CVxFrameKeyboard::Kind CVxFrameKeyboard::KindOf(int column, int row) {
    if (row == 0 && column == 0) {
        return Kind::kLayer;
    }
    if (row == 0 && column == 8) {
        return Kind::kSpace;
    }
    if (row == 0 && column == 9) {
        return Kind::kBackspace;
    }
    if (row == 1 && column == 9) {
        return Kind::kEnter;
    }
    return Kind::kCharacter;
}

bool CVxFrameKeyboard::IsSpecialKey(int column, int row) {
    return KindOf(column, row) != Kind::kCharacter;
}

// Reads the constant table, whatever layer is showing: column 2, row 1 is index 12, "d" on layer 0
// and "D" on layer 1. Special keys give 0 so that their glyph letters are not taken for typed
// characters.
char16_t CVxFrameKeyboard::LayerCharacter(int layer, int column, int row) {
    if (layer < 0 || layer >= kLayers || column < 0 || column >= kColumns || row < 0 ||
        row >= kRows || IsSpecialKey(column, row)) {
        return 0;
    }
    return kLayerStrings[layer][row * kColumns + column];
}

CVxFrameKeyboardKey* CVxFrameKeyboard::Key(int column, int row) const {
    if (column < 0 || column >= kColumns || row < 0 || row >= kRows) {
        return nullptr;
    }
    return m_keys[row * kColumns + column];
}

// One record serves all 40 keys, and only its normal cell changes from key to key: 0 for a
// character key, 1 for a special one.
void CVxFrameKeyboard::BuildKeys() {
    const int cell = Graphics::Instance().Screen().IsHiRes() ? 2 * kKeyCell : kKeyCell;
    auto* record = new CVxFrameImageButtonParams;
    record->m_image.BindTo(m_style.m_keyImage, false);
    record->m_cellWidth = cell;
    record->m_cellHeight = cell;
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            const Kind kind = KindOf(column, row);
            record->m_normalCell = kind == Kind::kCharacter ? 0 : 1;
            auto* key = new CVxFrameKeyboardKey(*record);
            key->Style().m_normalOpacity = m_style.m_normalOpacity;
            key->Style().m_pressedOpacity = m_style.m_pressedOpacity;
            key->Style().m_font.SetFromStyle(
                kind == Kind::kCharacter ? m_style.m_keyFont : m_style.m_specialFont, false);
            AddChild(key);
            // m_keys is a lookup by grid position beside the child list; the destructor deletes
            // nothing through it.
            m_keys[row * kColumns + column] = key;
            Handler* handler = nullptr;
            switch (kind) {
            case Kind::kCharacter:
                handler = m_characterHandler;
                break;
            case Kind::kLayer:
                handler = m_layerHandler;
                break;
            case Kind::kSpace:
                handler = m_spaceHandler;
                break;
            case Kind::kBackspace:
                handler = m_backspaceHandler;
                break;
            case Kind::kEnter:
                handler = m_enterHandler;
                break;
            }
            // All 36 character keys share one handler, which tells them apart by the sender of the
            // click.
            key->ClickSignal()->Connect(handler);
        }
    }
    delete record;
}

// Indexes the layer's buffer without a length check, so each layer string must hold at least 40
// characters. It does not redraw; callers invalidate afterwards.
void CVxFrameKeyboard::Relabel() {
    const String& layer = m_layers[m_layer];
    for (int i = 0; i < kColumns * kRows; ++i) {
        const char16_t caption[2] = {layer.Buffer()[i], u'\0'};
        m_keys[i]->Caption().Set(caption);
    }
}

void CVxFrameKeyboard::InjectChar(const EventArgs& args) {
    // A key fires its repeats with itself cast to CVxFrameButton as the sender, so the cast back
    // must go through that same type.
    auto* key = static_cast<CVxFrameButton*>(args.Sender());
    const String& caption = key->Caption();
    SendCharacter(caption.Length() > 0 ? caption.Buffer()[0] : u' ');
    // The character goes out before the captions change, because the caption is what gets typed.
    // Holding "A" on layer 1 therefore types "A" once and "a" on the following repeats. Layers 2
    // and 3 stay until the layer key is tapped.
    if (m_layer == 1) {
        m_layer = 0;
        Relabel();
        Invalidate();
    }
}

void CVxFrameKeyboard::OnBackspaceKey() {
    SendKey(false);
}

void CVxFrameKeyboard::OnEnterKey() {
    SendKey(true);
}

void CVxFrameKeyboard::OnLayerKey() {
    // Cycles 0, 1, 2, 3 and back to 0, since (3 + 1) % 4 is 0.
    m_layer = (m_layer + 1) % kLayers;
    Relabel();
    Invalidate();
}

void CVxFrameKeyboard::OnSpaceKey() {
    // The space key's caption is the glyph letter "B", so going through InjectChar would type that
    // letter. The layer is left alone, so a space does not end upper case.
    SendCharacter(u' ');
}

void CVxFrameKeyboard::SendCharacter(char16_t character) {
    ClearKeyboardState();
    Keyboard::Instance().CharInput(character);
    Dispatch();
}

// Enter leaves whatever state the previous key left: that was cleared after it.
void CVxFrameKeyboard::SendKey(bool enter) {
    Keyboard& keyboard = Keyboard::Instance();
    if (enter) {
        keyboard.SetEnter(true);
    } else {
        ClearKeyboardState();
        keyboard.SetBackspace(true);
    }
    Dispatch();
}

// The walk starts at the parent so that it reaches the keyboard's siblings, where the text frame
// may be. Without a parent nothing is sent, but the state is still cleared.
void CVxFrameKeyboard::Dispatch() {
    if (CVxFrame* parent = GetParent()) {
        parent->DispatchKey();
    }
    ClearKeyboardState();
}

int CVxFrameKeyboard::GetHeight() {
    return kRows * m_style.m_rowHeight;
}

// The keys hold their own references to the key strip; hidden, they give them back too.
void CVxFrameKeyboard::OnReleaseResources() {
    m_style.m_keyImage.Release();
    m_style.m_secondImage.Release();
    for (CVxFrameKeyboardKey* key : m_keys) {
        key->Strip().Release();
    }
}

void CVxFrameKeyboard::PaintSelf(Image* image, const Rect& clip, int alpha) {
    const Rect& r = GetRect();
    image->FillRect(clip, alpha, r.left, r.top, r.right, r.bottom, m_style.m_backgroundColour);
}

// Wider than high: rows from the bottom up, columns from the left. Otherwise the keyboard lies
// on its side: rows from the right leftwards, columns from the bottom up.
void CVxFrameKeyboard::LayoutChildren(int left, int top, int right, int bottom) {
    const int width = right - left;
    const int height = bottom - top;
    // A square area counts as upright. At 320 by 120 the keys are 32 by 30 with key (0, 0) at the
    // bottom left; at 120 by 320 they are 30 by 32 with key (0, 0) at the bottom right. Division
    // remainders stay as an empty strip on the side where the last column or row ends.
    const bool upright = width >= height;
    const int keyWidth = upright ? width / kColumns : width / kRows;
    const int keyHeight = upright ? height / kRows : height / kColumns;
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            CVxFrameKeyboardKey* key = m_keys[row * kColumns + column];
            if (upright) {
                key->SetBounds(left + column * keyWidth, bottom - (row + 1) * keyHeight,
                               left + (column + 1) * keyWidth, bottom - row * keyHeight);
            } else {
                key->SetBounds(right - (row + 1) * keyWidth, bottom - (column + 1) * keyHeight,
                               right - row * keyWidth, bottom - column * keyHeight);
            }
            // Gives the key a cell of its laid-out size in place of the one set in BuildKeys.
            key->SetCellSize(keyWidth, keyHeight);
        }
    }
    // A message child, when there is one, covers the whole keyboard.
    if (CVxFrame* message = MessageChild()) {
        message->SetBounds(left, top, right, bottom);
    }
}
