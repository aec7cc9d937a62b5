// String: exact-length UTF-16 buffers; see String.h for the three states.
//
// Positions are signed 32-bit, so sums such as start + count are taken in 64 bits.
#include "foundation/String.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

int TextLength(const char16_t* text) {
    if (text == nullptr) {
        // Counting null as 0 lets Length and Concatenate take a string with no buffer.
        return 0;
    }
    int length = 0;
    while (text[length] != u'\0') {
        ++length;
    }
    return length;
}

// The length excludes the NUL. The text need not end there, which lets Mid copy out of the middle
// of a buffer.
char16_t* NewBuffer(const char16_t* text, int length) {
    char16_t* buffer = new char16_t[length + 1];
    std::copy(text, text + length, buffer);
    buffer[length] = u'\0';
    return buffer;
}

} // namespace

String::String() : m_buffer(new char16_t[1]{u'\0'}) {}

// Replace frees the old buffer, so the pointer must be null before the call.
String::String(const char16_t* text) : m_buffer(nullptr) {
    Replace(text);
}

String::String(const String& other) : m_buffer(nullptr) {
    if (other.m_buffer != nullptr) {
        m_buffer = NewBuffer(other.m_buffer, other.Length());
    }
}

String& String::operator=(const String& other) {
    // Goes through the virtual Assign, so a derived string's override also runs for plain
    // assignment.
    Assign(other);
    return *this;
}

String::~String() {
    Release();
}

bool String::Equals(const char16_t* text) const {
    if (m_buffer == nullptr) {
        return false;
    }
    for (int i = 0;; ++i) {
        // The difference is tested before the NUL, so neither text is read past its end: "ab"
        // against "abc" stops at index 2, NUL against c.
        if (m_buffer[i] != text[i]) {
            return false;
        }
        if (m_buffer[i] == u'\0') {
            return true;
        }
    }
}

void String::Set(const char16_t* text) {
    Replace(text);
}

void String::Assign(const char16_t* text) {
    Replace(text);
}

void String::Assign(const String& other) {
    Replace(other.m_buffer);
}

void String::Append(const char16_t* text) {
    Concatenate(text);
}

void String::Append(const String& other) {
    Concatenate(other.m_buffer);
}

void String::Clear() {
    Release();
}

int String::Find(const char16_t* text) const {
    const int length = Length();
    const int wanted = TextLength(text);
    if (length == 0 || wanted == 0) {
        return 0;
    }
    // The last start tried is length - wanted: "cab" in "abcab" matches at start 2, since 2 + 3 <=
    // 5, and gives 3.
    for (int start = 0; start + wanted <= length; ++start) {
        if (std::equal(text, text + wanted, m_buffer + start)) {
            return start + 1;
        }
    }
    return 0;
}

void String::Insert(int position, const char16_t* text) {
    position = std::max(position, 0);
    // Works on plain String copies and changes this string once, at the end, so the text may point
    // into it. Inserting "X" at 2 in "abcd" joins "ab", "X" and "cd".
    String left(*this);
    left.Mid(0, position);
    String rest(*this);
    rest.Mid(position, Length());
    left.Append(text);
    left.Append(rest);
    Replace(left.m_buffer);
}

void String::Mid(int start, int count) {
    const int64_t length = Length();
    int64_t first = start;
    int64_t n = count;
    // Mid(-2, 5) on "abcdef" becomes first 0, n 3 and keeps "abc".
    if (first < 0) {
        n += first;
        first = 0;
    }
    // Mid(4, 5) on "abcdef" is cut to n 2 and keeps "ef". A start beyond the end makes n negative,
    // which the next test turns into no buffer.
    if (length < first + n) {
        n = length - first;
    }
    if (n < 1) {
        Release();
        return;
    }
    char16_t* buffer = NewBuffer(m_buffer + first, static_cast<int>(n));
    Release();
    m_buffer = buffer;
}

void String::SetNumber(int32_t value, int width) {
    // 19 digits of padding fill the 20-character buffer; a 32-bit value needs at most 11.
    constexpr int kBufferSize = 20;
    // printf reads a negative width as left alignment, hence the lower bound. The sign counts
    // towards the width: -5 at width 4 gives "-005".
    width = std::clamp(width, 0, kBufferSize - 1);
    Replace(FormatAscii("%0*d", width, static_cast<int>(value)).Buffer());
}

void String::Right(int n) {
    const int length = Length();
    n = std::max(n, 0);
    Mid(n >= length ? 0 : length - n, n);
}

void String::Trim() {
    const int length = Length();
    int first = 0;
    int last = length;
    while (last > first && m_buffer[last - 1] == u' ') {
        --last;
    }
    while (first < last && m_buffer[first] == u' ') {
        ++first;
    }
    // Mid is skipped when there is nothing to remove, so an empty string that has a buffer keeps
    // it.
    if (first != 0 || last != length) {
        Mid(first, last - first);
    }
}

int String::Length() const {
    return TextLength(m_buffer);
}

// Builds the new buffer before freeing the old, so the text may be this string's own.
void String::Concatenate(const char16_t* text) {
    const int length = Length();
    const int extra = TextLength(text);
    if (length + extra == 0) {
        Release();
        return;
    }
    char16_t* buffer = new char16_t[length + extra + 1];
    std::copy(m_buffer, m_buffer + length, buffer);
    std::copy(text, text + extra, buffer + length);
    buffer[length + extra] = u'\0';
    Release();
    m_buffer = buffer;
}

void String::Replace(const char16_t* text) {
    // Empty text still gets a buffer holding the NUL; only null leaves none.
    char16_t* buffer = text == nullptr ? nullptr : NewBuffer(text, TextLength(text));
    Release();
    m_buffer = buffer;
}

void String::Release() {
    delete[] m_buffer;
    m_buffer = nullptr;
}

String WidenAscii(const char* text) {
    if (text == nullptr) {
        return String(nullptr);
    }
    std::u16string widened;
    for (const char* c = text; *c != '\0'; ++c) {
        // Without the cast a signed char would be sign-extended: byte 0xE9 would become 0xFFE9
        // instead of 0x00E9.
        widened.push_back(static_cast<unsigned char>(*c));
    }
    return String(widened.c_str());
}

String FormatAscii(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    String text = VFormatAscii(format, arguments);
    va_end(arguments);
    return text;
}

String VFormatAscii(const char* format, std::va_list arguments) {
    // Measuring uses up an argument list, so it runs on a copy and the original is left for the
    // real formatting.
    va_list measuring;
    va_copy(measuring, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, measuring);
    va_end(measuring);
    // The measured length leaves out the NUL, hence the extra 1. A format failure gives a negative
    // length and ends as empty text.
    std::vector<char> narrow(length > 0 ? static_cast<size_t>(length) + 1 : 1, '\0');
    if (length > 0) {
        std::vsnprintf(narrow.data(), narrow.size(), format, arguments);
    }
    return WidenAscii(narrow.data());
}
