// Key codes to flags and characters.
#include "media/Keyboard.h"

#include "foundation/String.h"

// Sorts key codes into flags or a typed character on one shared instance. The base's KeyDown and
// KeyUp call SetKey, which returns at the first group that claims the code, so the editing keys,
// arrows, action key and modifiers leave m_key and the character state as they were.
Keyboard& Keyboard::Instance() {
    static Keyboard keyboard;
    return keyboard;
}

void Keyboard::SetKey(std::uint32_t code, bool down) {
    // The configurable keys are flagged and then handled like any other code.
    if (code == m_keyList[5]) {
        m_keyB = down;
    } else if (code == m_keyList[6]) {
        m_keyC = down;
    } else if (code == m_keyList[7]) {
        m_keyD = down;
    }

    switch (code) {
    case HardwareKeys::kBackspace:
        m_backspace = down;
        return;
    case HardwareKeys::kEnter:
        m_enter = down;
        m_action = down;
        return;
    case HardwareKeys::kLeft:
        m_left = down;
        return;
    case HardwareKeys::kUp:
        m_up = down;
        return;
    case HardwareKeys::kRight:
        m_right = down;
        return;
    case HardwareKeys::kDown:
        m_down = down;
        return;
    case HardwareKeys::kDelete:
        m_delete = down;
        return;
    default:
        break;
    }

    if (code == m_keyList[4]) {
        m_action = down;
        return;
    }
    if (code == HardwareKeys::kShift) {
        // KeyDown clears this flag before calling SetKey, so pressing a modifier alone still ends
        // up consumed.
        m_consumed = true;
        m_shift = down;
        return;
    }
    if (code == HardwareKeys::kCtrl) {
        m_consumed = true;
        m_ctrl = down;
        return;
    }

    m_key = code;
    if (code >= HardwareKeys::kF1 && code <= HardwareKeys::kF9) {
        m_function = down;
        return;
    }
    // Keeps the table index below within 0 to 191.
    if (code < static_cast<std::uint32_t>(kFirstTableCode) ||
        code >= static_cast<std::uint32_t>(kFirstTableCode + kTableSize)) {
        m_characterAvailable = false;
        return;
    }
    m_characterAvailable = down;
    // Code 65 reads index 33: 'a', or 'A' while Shift is held.
    const char16_t entry = (m_shift ? m_shifted : m_unshifted)->Buffer()[code - kFirstTableCode];
    m_key = static_cast<std::uint32_t>(entry & 0xFF);
    // Unlisted codes hold a space in the table, so code 200 types "."; the space bar is exempt.
    if (code != HardwareKeys::kSpace && entry == u' ') {
        m_key = '.';
    }
}
