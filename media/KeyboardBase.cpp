// The character tables and the press, release and repeat bookkeeping.
#include "media/KeyboardBase.h"

#include "foundation/String.h"

namespace {

// One table of 192 characters for key codes 32 to 223; codes not listed type a space.
String* BuildTable(const char16_t* digits, char16_t firstLetter, const char16_t* oem1,
                   const char16_t* oem2) {
    char16_t table[KeyboardBase::kTableSize + 1];
    for (char16_t& c : table) {
        c = u' ';
    }
    table[KeyboardBase::kTableSize] = u'\0';
    for (int i = 0; i < 10; ++i) {
        table[48 - 32 + i] = digits[i];
    }
    for (int i = 0; i < 26; ++i) {
        table[65 - 32 + i] = static_cast<char16_t>(firstLetter + i);
    }
    for (int i = 0; i < 7; ++i) {
        table[186 - 32 + i] = oem1[i];
    }
    for (int i = 0; i < 5; ++i) {
        table[219 - 32 + i] = oem2[i];
    }
    return new String(table);
}

} // namespace

KeyboardBase::KeyboardBase()
    : m_unshifted(BuildTable(u"0123456789", u'a', u";=,-./'", u"[\\]#`")),
      m_shifted(BuildTable(u")!\"\u00a3$%^&*(", u'A', u":+<_>?@", u"{|}~\u00ac")) {}

KeyboardBase::~KeyboardBase() {
    delete m_unshifted;
    delete m_shifted;
}

void KeyboardBase::Update() {
    if (!m_held) {
        return;
    }
    // The phase only counts once the delay has run out: the first repeat is due on the 30th
    // frame, the following ones every interval + 1 frames after it.
    if (m_repeatCount < m_repeatDelay) {
        if (++m_repeatCount == m_repeatDelay) {
            m_repeatDue = true;
        }
    } else if (++m_repeatPhase > m_repeatInterval) {
        m_repeatPhase = 0;
        m_repeatDue = true;
    }
}

void KeyboardBase::KeyDown(std::uint32_t code) {
    m_consumed = false;
    SetKey(code, true);
    m_held = true;
    m_repeatCount = 0;
    m_repeatPhase = 0;
    m_repeatDue = false;
}

void KeyboardBase::KeyUp(std::uint32_t code) {
    m_consumed = true;
    SetKey(code, false);
    m_held = false;
}

void KeyboardBase::Reset() {
    m_keyB = m_keyC = m_keyD = false;
    m_left = m_right = m_up = m_down = false;
    m_action = m_enter = m_delete = m_backspace = false;
    m_shift = m_ctrl = false;
    m_characterAvailable = false;
    m_key = 0;
    m_consumed = false;
}

void KeyboardBase::SetKey(std::uint32_t, bool) {}

void KeyboardBase::CharInput(std::uint32_t character) {
    m_characterAvailable = true;
    m_key = character;
    m_consumed = false;
    m_held = false;
    m_repeatCount = 0;
    m_repeatPhase = 0;
    m_repeatDue = false;
}
