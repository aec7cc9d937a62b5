// One token of a text layout: a word, a space, a newline, a caret stop or a soft break, with
// its rectangle in the view (relative to the view's top-left corner, before scrolling) and its
// characters as font-bound text. A word's text holds its characters, a space's " ", a newline's
// the letter "a" (only so that it measures a line height; its width is forced to 0); caret stops
// and soft breaks hold nothing.
#pragma once

#include "foundation/Object.h"
#include "media/Text.h"
#include "platform/Rect.h"

class TextToken : public Object {
public:
    enum Kind { kNewline, kSoftBreak, kSpace, kCaretStop, kWord };

    explicit TextToken(Kind kind);
    ~TextToken() override;

    Kind GetKind() const { return m_kind; }
    bool IsNewline() const { return m_kind == kNewline; }
    bool IsSoftBreak() const { return m_kind == kSoftBreak; }
    bool IsSpace() const { return m_kind == kSpace; }
    bool IsCaretStop() const { return m_kind == kCaretStop; }
    bool IsWord() const { return m_kind == kWord; }
    int Length() const { return m_text.Length(); }

    Rect m_rect;
    Text m_text;
    // Set by the layout: 0 for caret stops and newlines, else the text's width.
    int m_width = 0;

private:
    Kind m_kind;
};
