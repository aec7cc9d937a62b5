// The text layout engine: tokenising, wrapping, alignment, the caret and in-place edits.
//
// The pixel layout (the strict "x + width < view width" fit, the halved shift of centred lines,
// truncated toward zero) is what the screens' layouts were drawn against; keep it exact.
#include "media/TextLayout.h"

#include "media/Graphic.h"

#include <algorithm>
#include <string>

namespace {

// Turns a source string into lines of placed tokens and lets a caret edit them. Tokenise splits
// the source into words, spaces and newlines with caret stops between them; Layout wraps these
// into lines and aligns them. Edits change the tokens, not the source, and GetText rebuilds the
// string from them. One dirty mark serves both steps: Tokenise runs only while it is set and
// Layout clears it, so a new source needs Tokenise first and Layout second, while an edit must be
// followed by Layout alone, since Tokenise would rebuild from the source and lose it.
constexpr char16_t kNewlineChar = u'\r';

} // namespace

TextLayout::TextLayout() {
    m_source.Set(nullptr);
    Tokenise();
    m_scroll = 0;
}

TextLayout::~TextLayout() {
    m_lines.DeleteAll();
    m_tokens.DeleteAll();
}

void TextLayout::SetSource(const String& source) {
    m_source.Assign(source);
    m_dirty = true;
}

bool TextLayout::SetView(const Rect& view) {
    if (view == m_view) {
        return false;
    }
    m_view = view;
    m_dirty = true;
    return true;
}

void TextLayout::SetSideRoom(int pixels) {
    if (pixels != m_sideRoom) {
        m_sideRoom = pixels;
        m_dirty = true;
    }
}

int TextLayout::LineWidth() const {
    // The side room is taken from both sides: a view 100 wide with room 10 leaves 80. The floor of
    // 1 keeps the width positive when the margins use up the view.
    return std::max(1, m_view.Width() - 2 * m_sideRoom);
}

int TextLayout::LineHeight() {
    Graphic* font = m_font.Get();
    return font ? font->GetHeight() : 0;
}

int TextLayout::PrefixWidth(const TextToken& token, int count) {
    Graphic* font = m_font.Get();
    if (count < 1 || font == nullptr) {
        return 0;
    }
    String prefix(token.m_text);
    prefix.Mid(0, count);
    return font->LayoutText(prefix, m_measureGlyphs);
}

TextToken* TextLayout::NewToken(TextToken::Kind kind) {
    auto* token = new TextToken(kind);
    token->m_text.SetFont(m_font);
    if (kind == TextToken::kSpace) {
        token->m_text.Set(u" ");
    } else if (kind == TextToken::kNewline) {
        // GetText goes by the kind and Layout gives a newline no width, so this letter counts in
        // neither the text nor the line's width.
        token->m_text.Set(u"a");
    }
    return token;
}

TextToken* TextLayout::InsertAfter(TextToken* at, TextToken::Kind kind) {
    TextToken* token = NewToken(kind);
    const int index = m_tokens.IndexOf(at) + 1;
    m_tokens.Add(token);
    m_tokens.Move(token, index);
    return token;
}

TextToken* TextLayout::InsertBefore(TextToken* at, TextToken::Kind kind) {
    TextToken* token = NewToken(kind);
    const int index = m_tokens.IndexOf(at);
    m_tokens.Add(token);
    m_tokens.Move(token, index < 0 ? m_tokens.Count() - 1 : index);
    return token;
}

TextToken* TextLayout::Next(const TextToken* token) {
    const int index = m_tokens.IndexOf(token);
    return index < 0 ? nullptr : m_tokens.GetAt(index + 1);
}

TextToken* TextLayout::Previous(const TextToken* token) {
    const int index = m_tokens.IndexOf(token);
    return index < 1 ? nullptr : m_tokens.GetAt(index - 1);
}

// A removed caret token hands the caret to its neighbour; KeepCaretInside settles it.
void TextLayout::RemoveToken(TextToken* token) {
    const int index = m_tokens.IndexOf(token);
    if (index < 0) {
        return;
    }
    if (m_caretToken == token) {
        TextToken* previous = Previous(token);
        m_caretToken = previous ? previous : Next(token);
        m_caretIndex = 0;
    }
    m_tokens.RemoveAt(index);
}

// Settles the caret where it may rest: on a caret stop with index 0, or in a word at an index from
// 1 to its length minus 1. The two ends of a word belong to the stops beside it: in abc, index 3
// moves on to the stop after the word and index 0 back to the stop before it.
void TextLayout::KeepCaretInside() {
    if (m_tokens.Count() == 0) {
        m_caretToken = nullptr;
        m_caretIndex = 0;
        return;
    }
    if (m_caretToken == nullptr || m_tokens.IndexOf(m_caretToken) < 0) {
        m_caretToken = m_tokens.GetAt(0);
        m_caretIndex = 0;
    }
    // Walk to the nearest stop: forward from past a word's end, back from anywhere else, and
    // the other way once an end of the text is reached.
    int direction = 0;
    bool turned = false;
    for (;;) {
        if (m_caretToken->IsCaretStop()) {
            m_caretIndex = 0;
            return;
        }
        const int length = m_caretToken->Length();
        if (m_caretToken->IsWord() && m_caretIndex >= 1 && m_caretIndex < length) {
            return;
        }
        if (direction == 0) {
            direction = m_caretToken->IsWord() && m_caretIndex >= length ? 1 : -1;
        }
        TextToken* to = direction > 0 ? Next(m_caretToken) : Previous(m_caretToken);
        if (to == nullptr) {
            if (turned) {
                m_caretToken = m_tokens.GetAt(0);
                m_caretIndex = 0;
                return;
            }
            turned = true;
            direction = -direction;
            continue;
        }
        m_caretToken = to;
        m_caretIndex = 0;
    }
}

// A stop opens the list and another follows each token, so "ab c" becomes stop, ab, stop, space,
// stop, c, stop. The caret movement and the edits count on this alternation. The dirty mark stays
// set for Layout to clear.
void TextLayout::Tokenise() {
    if (!m_dirty) {
        return;
    }
    m_lines.DeleteAll();
    m_tokens.DeleteAll();
    m_scrollRange = 0;
    m_caretToken = NewToken(TextToken::kCaretStop);
    m_tokens.Add(m_caretToken);
    m_caretIndex = 0;
    const char16_t* source = m_source.Buffer();
    if (source == nullptr || m_font.Get() == nullptr) {
        return;
    }
    for (const char16_t* c = source; *c != 0;) {
        if (*c == u' ') {
            m_tokens.Add(NewToken(TextToken::kSpace));
            ++c;
        } else if (*c == kNewlineChar) {
            m_tokens.Add(NewToken(TextToken::kNewline));
            ++c;
        } else {
            const char16_t* end = c;
            // A word runs to the next space, carriage return or end of the text; a tab or line
            // feed is an ordinary character of it.
            while (*end != 0 && *end != u' ' && *end != kNewlineChar) {
                ++end;
            }
            TextToken* word = NewToken(TextToken::kWord);
            word->m_text.Set(std::u16string(c, end).c_str());
            m_tokens.Add(word);
            c = end;
        }
        m_tokens.Add(NewToken(TextToken::kCaretStop));
    }
}

// Each soft break goes with one of the stops beside it: the one after, unless the caret is on
// it, then the one before. A break right after a word broke that word: its halves join again.
void TextLayout::RemoveSoftBreaks() {
    for (int i = 0; i < m_tokens.Count();) {
        TextToken* token = m_tokens.GetAt(i);
        if (!token->IsSoftBreak()) {
            ++i;
            continue;
        }
        TextToken* after = Next(token);
        TextToken* before = Previous(token);
        if (before != nullptr && before->IsWord()) {
            JoinBrokenWord(token);
            i = std::max(0, i - 1);
            continue;
        }
        TextToken* stop = nullptr;
        // A wrap between tokens left stop, break, stop; removing the break and one stop restores
        // the single stop that stood there. Sparing the caret's stop keeps the caret in place.
        if (after != nullptr && after->IsCaretStop() && after != m_caretToken) {
            stop = after;
        } else if (before != nullptr && before->IsCaretStop()) {
            stop = before;
        } else if (after != nullptr && after->IsCaretStop()) {
            stop = after;
        }
        RemoveToken(token);
        if (stop != nullptr) {
            if (stop == m_caretToken) {
                m_caretToken = stop == after ? before : after;
            }
            RemoveToken(stop);
        }
        // The break, and perhaps the stop before it, are gone and the later tokens moved down, so
        // the scan steps back one to miss none.
        i = std::max(0, i - 1);
    }
}

// The halves are word, break, stop, word; a caret on the stop or the second half moves onto the
// first, at the same character.
void TextLayout::JoinBrokenWord(TextToken* softBreak) {
    TextToken* word = Previous(softBreak);
    TextToken* stop = Next(softBreak);
    TextToken* rest = stop != nullptr ? Next(stop) : nullptr;
    // An edit may have changed the pattern: a space typed at the stop gives word, break, stop,
    // space, stop, word. The halves are then separate words and only the break goes.
    if (stop == nullptr || !stop->IsCaretStop() || rest == nullptr || !rest->IsWord()) {
        RemoveToken(softBreak);
        return;
    }
    // The length is read before the halves are joined: with abcd and ef, a caret at index 1 of ef
    // becomes index 5 of abcdef.
    const int length = word->Length();
    if (m_caretToken == stop) {
        m_caretToken = word;
        m_caretIndex = length;
    } else if (m_caretToken == rest) {
        m_caretToken = word;
        m_caretIndex += length;
    }
    word->m_text.Append(rest->m_text);
    RemoveToken(rest);
    RemoveToken(stop);
    RemoveToken(softBreak);
}

bool TextLayout::BreakWord(TextToken* word, int viewWidth) {
    const int length = word->Length();
    if (length < 2) {
        return false;
    }
    // At least one character stays and at least one goes on, so each break makes progress however
    // narrow the view. With characters 10 wide and a view of 35, abcdef is cut into abc and def,
    // as a fourth character would need 40.
    int keep = 1;
    while (keep + 1 < length && PrefixWidth(*word, keep + 1) <= viewWidth) {
        ++keep;
    }
    TextToken* rest = InsertAfter(word, TextToken::kWord);
    rest->m_text.Assign(word->m_text);
    rest->m_text.Mid(keep, length - keep);
    rest->m_width = rest->m_text.GetWidth();
    word->m_text.Mid(0, keep);
    word->m_width = word->m_text.GetWidth();
    // Each insertion lands directly behind the word, so this reverse order yields word, break,
    // stop, rest, which PlaceTokens and JoinBrokenWord expect.
    InsertAfter(word, TextToken::kCaretStop);
    InsertAfter(word, TextToken::kSoftBreak);
    return true;
}

void TextLayout::Layout() {
    if (!m_dirty) {
        return;
    }
    m_lines.DeleteAll();
    m_scrollRange = 0;
    m_dirty = false;
    // The old wraps go before anything is measured, so that a broken word gets its full width
    // again and lines are filled afresh for the present view.
    RemoveSoftBreaks();
    // Every token starts without a place, so one left out of every line is never hit.
    for (TextToken* token : m_tokens) {
        token->m_width = token->IsCaretStop() || token->IsNewline() ? 0 : token->m_text.GetWidth();
        token->m_rect = Rect{};
    }
    Graphic* font = m_font.Get();
    if (font != nullptr && m_view.Width() >= 1 && m_view.Height() >= 1) {
        PlaceTokens(*font);
        m_scrollRange = std::max(0, font->GetHeight() * m_lines.Count() - m_view.Height());
        AlignLines();
    }
    KeepCaretInside();
}

void TextLayout::PlaceTokens(Graphic& font) {
    const int h = font.GetHeight();
    const int viewWidth = LineWidth();
    int x = 0;
    int y = 0;
    Line* line = new Line;
    m_lines.Add(line);
    for (int i = 0; i < m_tokens.Count(); ++i) {
        TextToken* token = m_tokens.GetAt(i);
        if (token->IsCaretStop()) {
            token->m_rect = {x, y, x, y + h};
            line->Items().Add(new ItemRef<TextToken>(token));
            continue;
        }
        // A token too wide for an empty line is placed all the same and overhangs.
        if (x + token->m_width >= viewWidth && x > 0) {
            TextToken* softBreak = InsertBefore(token, TextToken::kSoftBreak);
            softBreak->m_rect = {x, y, x, y + h};
            line->Items().Add(new ItemRef<TextToken>(softBreak));
            line = new Line;
            m_lines.Add(line);
            y += h;
            TextToken* stop = InsertBefore(token, TextToken::kCaretStop);
            stop->m_rect = {0, y, 0, y + h};
            line->Items().Add(new ItemRef<TextToken>(stop));
            x = 0;
            i += 2;
        }
        // Alone on its line and still too wide: the word, when it may be, is broken there.
        if (m_breakLongWords && token->IsWord() && x == 0 && token->m_width > viewWidth &&
            BreakWord(token, viewWidth)) {
            token->m_rect = {0, y, token->m_width, y + h};
            line->Items().Add(new ItemRef<TextToken>(token));
            TextToken* softBreak = m_tokens.GetAt(i + 1);
            softBreak->m_rect = {token->m_width, y, token->m_width, y + h};
            line->Items().Add(new ItemRef<TextToken>(softBreak));
            line = new Line;
            m_lines.Add(line);
            y += h;
            TextToken* stop = m_tokens.GetAt(i + 2);
            stop->m_rect = {0, y, 0, y + h};
            line->Items().Add(new ItemRef<TextToken>(stop));
            // Skips the break and stop just placed; the loop then comes to the rest of the word at
            // x 0 and breaks it again if it is still too wide.
            i += 2;
            continue;
        }
        if (token->IsSpace() && x == 0) {
            // Since x stays 0, a whole run of spaces at the start of a line takes no room, the
            // first line included. They remain in the token list, so GetText still writes them.
            token->m_rect = {0, y, 0, y + h};
        } else {
            token->m_rect = {x, y, x + token->m_width, y + h};
            line->Items().Add(new ItemRef<TextToken>(token));
            x += token->m_width;
        }
        if (token->IsNewline()) {
            line = new Line;
            m_lines.Add(line);
            x = 0;
            y += h;
        }
    }
}

// A line is as wide as its words reach: the spaces after its last word, where it wraps, do not
// count, or a centred line would stand half a space left of centre. An overhanging line shifts
// left.
void TextLayout::AlignLines() {
    const int room = LineWidth();
    for (Line* line : m_lines) {
        int used = 0;
        for (const ItemRef<TextToken>* ref : line->Items()) {
            const TextToken& token = *ref->Get();
            if (token.IsWord()) {
                used = std::max(used, token.m_rect.right);
            }
        }
        int shift = 0;
        if (m_rightAligned) {
            shift = room - used;
        } else if (m_centred) {
            // With a room of 100, a line of 70 shifts by 15 and one of 111 by -5, as -11 / 2 drops
            // the half.
            shift = (room - used) / 2;
        }
        // Alignment is worked out within the room between the margins, so the left margin is added
        // last, for left-aligned lines too.
        shift += m_sideRoom;
        for (const ItemRef<TextToken>* ref : line->Items()) {
            Rect& rect = ref->Get()->m_rect;
            rect.left += shift;
            rect.right += shift;
        }
    }
}

void TextLayout::SetFont(const ResourceRef& font) {
    if (font.GetTarget() == m_font.GetTarget()) {
        return;
    }
    m_font.SetFrom(font);
    for (TextToken* token : m_tokens) {
        token->m_text.SetFont(m_font);
    }
    m_dirty = true;
    // This lays out the present tokens, which keeps edits, and clears the dirty mark. A new source
    // therefore has to be set after the font: between SetSource and Tokenise, this call would
    // leave Tokenise nothing to do.
    Layout();
}

// Soft breaks and caret stops are passed over, so wrapping leaves no trace and a broken word comes
// out whole. The reference is to a member that the next call overwrites.
const String& TextLayout::GetText() {
    std::u16string text;
    for (const TextToken* token : m_tokens) {
        if (token->IsWord()) {
            text += token->m_text.HasBuffer() ? token->m_text.Buffer() : u"";
        } else if (token->IsSpace()) {
            text += u' ';
        } else if (token->IsNewline()) {
            text += kNewlineChar;
        }
    }
    m_output.Set(text.c_str());
    return m_output;
}

bool TextLayout::BeginEditing() {
    if (m_editing || m_tokens.Count() == 0) {
        return false;
    }
    m_editing = true;
    m_caretToken = m_tokens.GetAt(0);
    m_caretIndex = 0;
    return true;
}

void TextLayout::HitTest(int x, int y) {
    // Token rectangles are in unscrolled text coordinates, with the first line at 0.
    y += m_scroll;
    if (y < 0 || !m_editing || m_tokens.Count() == 0) {
        return;
    }
    TextToken* hit = nullptr;
    for (TextToken* token : m_tokens) {
        if (token->m_rect.Contains(x, y)) {
            hit = token;
            break;
        }
        // Past the tapped line: the caret ends the line above.
        if (token->m_rect.top > y) {
            // After a wrap between tokens this is the stop that opens the next line; CaretLeft
            // passes over the break before it to the stop that ends the tapped line.
            m_caretToken = token;
            m_caretIndex = 0;
            CaretLeft();
            KeepCaretInside();
            return;
        }
    }
    if (hit == nullptr) {
        hit = m_tokens.GetAt(m_tokens.Count() - 1);
    }
    m_caretIndex = 0;
    if (hit->IsCaretStop()) {
        m_caretToken = hit;
    } else if (hit->IsWord()) {
        const int room = x - hit->m_rect.left;
        int k = 0;
        // Counts the characters that end at or before the tap, short of the last: 25 pixels into a
        // word of 10-pixel characters gives 2. With none, the caret goes to the stop before the
        // word.
        while (k + 1 < hit->Length() && PrefixWidth(*hit, k + 1) <= room) {
            ++k;
        }
        if (k == 0) {
            m_caretToken = Previous(hit);
        } else {
            m_caretToken = hit;
            m_caretIndex = k;
        }
    } else {
        m_caretToken = Previous(hit);
    }
    KeepCaretInside();
}

bool TextLayout::CaretRight() {
    if (!m_editing || m_caretToken == nullptr) {
        return false;
    }
    if (m_caretToken->IsWord()) {
        if (++m_caretIndex >= m_caretToken->Length()) {
            m_caretToken = Next(m_caretToken);
            m_caretIndex = 0;
        }
        KeepCaretInside();
        return true;
    }
    TextToken* next = Next(m_caretToken);
    if (next == nullptr) {
        return false;
    }
    // A word of two or more characters has a place after its first one. A one-letter word has
    // none, so it is passed like a space, straight to the stop beyond it.
    if (next->IsWord() && next->Length() >= 2) {
        m_caretToken = next;
        m_caretIndex = 1;
        return true;
    }
    TextToken* after = Next(next);
    if (after == nullptr) {
        return false;
    }
    m_caretToken = after;
    m_caretIndex = 0;
    KeepCaretInside();
    return true;
}

bool TextLayout::CaretLeft() {
    if (!m_editing || m_caretToken == nullptr) {
        return false;
    }
    if (m_caretToken->IsWord()) {
        if (--m_caretIndex <= 0) {
            m_caretToken = Previous(m_caretToken);
            m_caretIndex = 0;
        }
        KeepCaretInside();
        return true;
    }
    TextToken* previous = Previous(m_caretToken);
    if (previous == nullptr) {
        return false;
    }
    if (previous->IsWord() && previous->Length() >= 2) {
        m_caretToken = previous;
        m_caretIndex = previous->Length() - 1;
        return true;
    }
    TextToken* before = Previous(previous);
    if (before == nullptr) {
        return false;
    }
    m_caretToken = before;
    m_caretIndex = 0;
    KeepCaretInside();
    return true;
}

int TextLayout::CaretOffsetInToken() {
    if (m_caretToken == nullptr || m_caretIndex < 1) {
        return 0;
    }
    return PrefixWidth(*m_caretToken, m_caretIndex);
}

bool TextLayout::InsertChar(char16_t ch) {
    if (!m_editing || m_caretToken == nullptr || ch == 0) {
        return false;
    }
    const char16_t one[2] = {ch, 0};
    m_dirty = true;
    if (m_caretToken->IsWord()) {
        m_caretToken->m_text.Insert(m_caretIndex, one);
        CaretRight();
        return true;
    }
    TextToken* previous = Previous(m_caretToken);
    TextToken* next = Next(m_caretToken);
    // The character joins a word beside the caret where there is one, so that typing does not
    // split a word into several tokens. The caret's stop already lies behind the appended
    // character and need not move.
    if (previous != nullptr && previous->IsWord()) {
        previous->m_text.Append(one);
        return true;
    }
    if (next != nullptr && next->IsWord()) {
        next->m_text.Insert(0, one);
        CaretRight();
        return true;
    }
    // A new word needs a stop on both sides; between two spaces there is just one, so a second is
    // added.
    if (next == nullptr || !next->IsCaretStop()) {
        InsertAfter(m_caretToken, TextToken::kCaretStop);
    }
    TextToken* word = InsertAfter(m_caretToken, TextToken::kWord);
    word->m_text.Set(one);
    CaretRight();
    return true;
}

bool TextLayout::InsertBreak(TextToken::Kind kind) {
    if (m_caretToken == nullptr) {
        return false;
    }
    m_dirty = true;
    if (m_caretToken->IsWord()) {
        TextToken* word = m_caretToken;
        // The second half is copied before the word is cut: a space at index 2 of abcd gives ab,
        // stop, space, stop, cd, with the caret on the second stop. Both halves have characters
        // because the caret's index lies inside the word.
        String rest(word->m_text);
        rest.Mid(m_caretIndex, rest.Length() - m_caretIndex);
        word->m_text.Mid(0, m_caretIndex);
        TextToken* stop = InsertAfter(word, TextToken::kCaretStop);
        TextToken* gap = InsertAfter(stop, kind);
        TextToken* stopAfter = InsertAfter(gap, TextToken::kCaretStop);
        TextToken* second = InsertAfter(stopAfter, TextToken::kWord);
        second->m_text.Assign(rest);
        m_caretToken = stopAfter;
        m_caretIndex = 0;
        return true;
    }
    TextToken* gap = InsertAfter(m_caretToken, kind);
    m_caretToken = InsertAfter(gap, TextToken::kCaretStop);
    m_caretIndex = 0;
    return true;
}

bool TextLayout::InsertSpace() {
    return m_editing && InsertBreak(TextToken::kSpace);
}

bool TextLayout::InsertNewline() {
    return m_editing && !m_singleLine && InsertBreak(TextToken::kNewline);
}

bool TextLayout::DeleteForward() {
    if (!m_editing || m_caretToken == nullptr) {
        return false;
    }
    // Each pass either deletes, fails or steps over a soft break, so it ends within the text.
    for (;;) {
        if (m_caretToken->IsWord()) {
            std::u16string characters(m_caretToken->m_text.Buffer());
            characters.erase(static_cast<std::size_t>(m_caretIndex), 1);
            m_caretToken->m_text.Set(characters.c_str());
            m_dirty = true;
            if (m_caretIndex >= m_caretToken->Length()) {
                m_caretToken = Next(m_caretToken);
                m_caretIndex = 0;
            }
            KeepCaretInside();
            return true;
        }
        TextToken* next = Next(m_caretToken);
        if (next == nullptr) {
            return false;
        }
        // A soft break is no character, so deleting at the end of a wrapped line goes on to the
        // first character of the next line.
        if (next->IsSoftBreak()) {
            TextToken* after = Next(next);
            if (after == nullptr) {
                return false;
            }
            m_caretToken = after;
            m_caretIndex = 0;
            continue;
        }
        if (next->IsWord() && next->Length() >= 2) {
            next->m_text.Mid(1, next->Length() - 1);
            m_dirty = true;
            return true;
        }
        if (next->IsWord() || next->IsSpace() || next->IsNewline()) {
            // Next needs the token in the list, so the stop behind is found first. It goes with
            // the token, or two stops would stand side by side.
            TextToken* after = Next(next);
            RemoveToken(next);
            if (after != nullptr && after->IsCaretStop()) {
                RemoveToken(after);
            }
            m_dirty = true;
            return true;
        }
        return false;
    }
}
