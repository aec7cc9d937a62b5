// String: the program's one text type, a single owned NUL-terminated UTF-16 buffer.
//
// A string is in one of three states: text, empty with a buffer (just the NUL) and no buffer
// (null). Both empty states have length 0; they differ in Equals (no buffer equals nothing, not
// even the empty text) and in what a copy holds. A new string is empty with a buffer; Clear and
// every operation whose result has no characters leave no buffer.
//
// No capacity is kept: every change allocates exactly length + 1 characters and frees the old
// buffer. The changing operations are virtual so that font-bound text can redo each one and then
// re-measure itself.
#pragma once

#include <cstdarg>
#include <cstdint>

class String {
public:
    String();
    explicit String(const char16_t* text);
    // The copy keeps the source's state: no buffer stays no buffer, empty with a buffer stays so.
    String(const String& other);
    String& operator=(const String& other);
    virtual ~String();

    // The text must not be null.
    virtual bool Equals(const char16_t* text) const;
    // Set and Assign of a text behave alike; null leaves no buffer.
    virtual void Set(const char16_t* text);
    virtual void Assign(const char16_t* text);
    virtual void Assign(const String& other);
    // The operand may be this string or point into it.
    virtual void Append(const char16_t* text);
    virtual void Append(const String& other);
    virtual void Clear();
    // 1-based position of the first occurrence, 0 when absent or when either side is empty.
    virtual int Find(const char16_t* text) const;
    // Inserts before the 0-based position; below 0 counts as 0, beyond the length appends.
    virtual void Insert(int position, const char16_t* text);
    // Keeps count characters from the 0-based start; a negative start shortens the count.
    virtual void Mid(int start, int count);
    // The value in decimal, the sign before the zeros that pad it to width (0 to 19).
    virtual void SetNumber(int32_t value, int width);

    void Right(int n);
    // Removes U+0020 only, at both ends; a string of spaces ends with no buffer.
    void Trim();
    int Length() const;

    // Null when the string has no buffer.
    const char16_t* Buffer() const { return m_buffer; }
    bool HasBuffer() const { return m_buffer != nullptr; }

private:
    // Non-virtual bodies, so that an override is entered once per public call. Each builds the
    // new buffer before freeing the old one: the text may point into this string.
    void Replace(const char16_t* text);
    void Concatenate(const char16_t* text);
    void Release();

    char16_t* m_buffer;
};

// ASCII text widened one character to one, whatever its length; null gives no buffer.
String WidenAscii(const char* text);
// Numbers and ASCII text through a printf-style format, widened whole: nothing is cut.
[[gnu::format(printf, 1, 2)]] String FormatAscii(const char* format, ...);
// FormatAscii for the arguments of a caller's own variadic function.
[[gnu::format(printf, 1, 0)]] String VFormatAscii(const char* format, std::va_list arguments);
