// The global keyboard state that the application fills from key messages and frames read: the
// flags of the keys the program cares about, the last key code or typed character, whether the
// current key still needs handling, and the key auto-repeat counters.
//
// Repeat timing: a held key's first repeat is due on the 30th Update after the press, then on
// every 16th. The base class turns no key code into flags; Keyboard does.
#pragma once

#include "platform/HardwareKeys.h"

#include <cstdint>

class String;

class KeyboardBase {
public:
    static constexpr int kRepeatDelay = 30;
    static constexpr int kRepeatInterval = 15;
    static constexpr int kFirstTableCode = 32;
    static constexpr int kTableSize = 192; // key codes 32 to 223

    KeyboardBase();
    virtual ~KeyboardBase();
    KeyboardBase(const KeyboardBase&) = delete;
    KeyboardBase& operator=(const KeyboardBase&) = delete;

    // One frame of key auto-repeat counting; nothing while no key is held.
    virtual void Update();
    virtual void KeyDown(std::uint32_t code);
    virtual void KeyUp(std::uint32_t code);
    // Clears the key flags, the typed character, the key and the consumed flag.
    virtual void Reset();
    virtual void SetKey(std::uint32_t code, bool down);
    virtual void CharInput(std::uint32_t character);

    // The characters of key codes 32 to 223 without and with Shift (United Kingdom layout).
    const String& UnshiftedTable() const { return *m_unshifted; }
    const String& ShiftedTable() const { return *m_shifted; }
    const HardwareKeys::List& KeyList() const { return m_keyList; }
    void SetKeyList(const HardwareKeys::List& keys) { m_keyList = keys; }

    bool Consumed() const { return m_consumed; }
    void SetConsumed(bool consumed) { m_consumed = consumed; }
    // For keys a program types itself (the on-screen keyboard): Enter without the action key.
    void SetEnter(bool down) { m_enter = down; }
    void SetBackspace(bool down) { m_backspace = down; }
    void SetFunctionKey(bool down) { m_function = down; }
    bool KeyB() const { return m_keyB; }
    bool KeyC() const { return m_keyC; }
    bool KeyD() const { return m_keyD; }
    bool Left() const { return m_left; }
    bool Right() const { return m_right; }
    bool Up() const { return m_up; }
    bool Down() const { return m_down; }
    bool FunctionKey() const { return m_function; }
    bool Action() const { return m_action; }
    bool Enter() const { return m_enter; }
    bool Delete() const { return m_delete; }
    bool Backspace() const { return m_backspace; }
    bool Shift() const { return m_shift; }
    bool Ctrl() const { return m_ctrl; }
    bool CharacterAvailable() const { return m_characterAvailable; }
    // The last key code, or the typed character when one is available.
    std::uint32_t Key() const { return m_key; }

    bool Held() const { return m_held; }
    bool RepeatDue() const { return m_repeatDue; }
    void ClearRepeatDue() { m_repeatDue = false; }
    int RepeatCount() const { return m_repeatCount; }
    int RepeatPhase() const { return m_repeatPhase; }
    int RepeatDelay() const { return m_repeatDelay; }
    int RepeatInterval() const { return m_repeatInterval; }

protected:
    String* m_unshifted;
    String* m_shifted;
    bool m_consumed = false;
    bool m_keyB = false;
    bool m_keyC = false;
    bool m_keyD = false;
    bool m_left = false;
    bool m_right = false;
    bool m_up = false;
    bool m_down = false;
    bool m_function = false;
    bool m_action = false;
    bool m_enter = false;
    bool m_delete = false;
    bool m_backspace = false;
    bool m_shift = false;
    bool m_ctrl = false;
    bool m_characterAvailable = false;
    std::uint32_t m_key = 0;
    int m_repeatCount = 0;
    int m_repeatPhase = 0;
    bool m_held = false;
    bool m_repeatDue = false;
    int m_repeatDelay = kRepeatDelay;
    int m_repeatInterval = kRepeatInterval;
    HardwareKeys::List m_keyList{};
};
