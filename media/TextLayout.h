// TextLayout: the token, wrap, caret and edit engine behind the framework's text box. A source
// text becomes tokens that alternate caret stop, content token (word, space or newline), caret
// stop, ..., caret stop; Layout wraps them into lines inside the view with one bitmap font,
// inserting a soft break and a caret stop at each wrap point (and removing them again at the next
// Layout), works out how far the text can scroll and aligns the lines. While editing, the caret
// sits on a caret stop (index 0) or between two characters of a word (index 1 to length - 1),
// and edits change the tokens in place; GetText rebuilds the plain text from them.
//
// Invariants kept whatever the edits and taps: the caret names one of the tokens, and its index
// lies inside that token. A newline in the source is U+000D; tabs and line feeds are word
// characters. A source without a buffer is the empty text.
#pragma once

#include "foundation/ItemRef.h"
#include "foundation/PlainPtrArray.h"
#include "foundation/PtrArray.h"
#include "foundation/PtrList.h"
#include "foundation/String.h"
#include "media/ResourceRef.h"
#include "media/TextToken.h"
#include "platform/Rect.h"

class Graphic;

class TextLayout {
public:
    using Line = PtrList<ItemRef<TextToken>>;

    TextLayout();
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;
    virtual ~TextLayout();

    // Rebuilds the tokens from the source when dirty; the caret goes to the first stop.
    void Tokenise();
    // Rebuilds lines, rectangles, widths, the scroll range and the alignment when dirty.
    void Layout();
    // Binds another font and lays out again; nothing for the font already bound.
    void SetFont(const ResourceRef& font);
    // The text rebuilt from the tokens.
    const String& GetText();

    // Puts the caret at a point of the view (before scrolling is added back).
    void HitTest(int x, int y);
    // False when the caret cannot move or the layout is not editing.
    bool CaretLeft();
    bool CaretRight();
    // Pixel width of the caret word's characters left of the caret; 0 on a stop.
    int CaretOffsetInToken();
    // False, changing nothing, while not editing (and, for a newline, in single-line mode).
    bool InsertChar(char16_t ch);
    bool InsertSpace();
    bool InsertNewline();
    // True when something was deleted.
    bool DeleteForward();

    // Editing starts with the caret on the first token; false when already editing or empty.
    bool BeginEditing();
    void EndEditing() { m_editing = false; }
    bool IsEditing() const { return m_editing; }

    const String& Source() const { return m_source; }
    // Takes effect at the next Tokenise.
    void SetSource(const String& source);
    // Marks the layout dirty when the view changes; true when it did.
    bool SetView(const Rect& view);
    const Rect& View() const { return m_view; }
    int Scroll() const { return m_scroll; }
    void SetScroll(int scroll) { m_scroll = scroll; }
    int ScrollRange() const { return m_scrollRange; }
    bool IsCentred() const { return m_centred; }
    bool IsRightAligned() const { return m_rightAligned; }
    bool IsSingleLine() const { return m_singleLine; }
    void SetCentred(bool centred) { m_centred = centred; }
    void SetRightAligned(bool rightAligned) { m_rightAligned = rightAligned; }
    void SetSingleLine(bool singleLine) { m_singleLine = singleLine; }
    // Off by default. On, a word too wide for a line of its own is broken where the line ends,
    // and joined again at the next Layout; meant for texts that are read, not edited.
    void SetBreakLongWords(bool on) { m_breakLongWords = on; }
    // Pixels kept free at both ends of every line: lines wrap in the view's width less twice
    // this and are aligned inside what is left. 0 by default.
    void SetSideRoom(int pixels);
    int SideRoom() const { return m_sideRoom; }
    bool IsDirty() const { return m_dirty; }
    void MarkDirty() { m_dirty = true; }

    TextToken* CaretToken() const { return m_caretToken; }
    int CaretIndex() const { return m_caretIndex; }
    PtrArray<TextToken>& Tokens() { return m_tokens; }
    PtrArray<Line>& Lines() { return m_lines; }
    const ResourceRef& Font() const { return m_font; }
    // The font image's height; 0 without a font.
    int LineHeight();
    // The width of a token's first count characters in the layout's font.
    int PrefixWidth(const TextToken& token, int count);

private:
    TextToken* NewToken(TextToken::Kind kind);
    TextToken* InsertAfter(TextToken* at, TextToken::Kind kind);
    TextToken* InsertBefore(TextToken* at, TextToken::Kind kind);
    TextToken* Next(const TextToken* token);
    TextToken* Previous(const TextToken* token);
    void RemoveToken(TextToken* token);
    void RemoveSoftBreaks();
    // Joins a word broken at the soft break to the word it was broken from.
    void JoinBrokenWord(TextToken* softBreak);
    // Breaks a word wider than the view after the most characters that fit, at least one: the
    // word, a soft break, a caret stop, the rest. False for a word of one character.
    bool BreakWord(TextToken* word, int viewWidth);
    // The width lines wrap in: the view's less the side room, at least 1.
    int LineWidth() const;
    void PlaceTokens(Graphic& font);
    // Moves each line to its alignment and in by the side room.
    void AlignLines();
    bool InsertBreak(TextToken::Kind kind);
    // Brings the caret back onto a stop or inside a word of the text.
    void KeepCaretInside();

    int m_scroll = 0;
    bool m_dirty = true;
    bool m_centred = false;
    bool m_rightAligned = false;
    bool m_singleLine = true;
    bool m_breakLongWords = false;
    PtrArray<Line> m_lines;
    PtrArray<TextToken> m_tokens;
    bool m_editing = false;
    TextToken* m_caretToken = nullptr;
    int m_caretIndex = 0;
    int m_scrollRange = 0;
    int m_sideRoom = 0;
    Rect m_view;
    String m_source;
    String m_output;
    ResourceRef m_font;
    PlainPtrArray<Rect> m_measureGlyphs;
};
