// UTF conversions, case folding, wildcard matching and the case-insensitive entry lookup.
#include "platform/HostNames.h"

#include <system_error>

// Converts names between UTF-16 and UTF-8, escapes them for use as host entry names, and compares
// or finds them without regard to case. Escape runs ToUtf8 and then rewrites single bytes;
// Unescape undoes the bytes first and ends in FromUtf8, so malformed text fails in both
// directions. EqualsFolded and Matches both rest on Fold, and FindChild uses EqualsFolded on the
// names its caller's decoder returns. No state is kept between calls.
std::optional<std::string> HostNames::ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 >= text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) {
                return std::nullopt;
            }
            // Joins the pair and steps over its second half: D83D DE00 gives 0x10000 + 0xF400 +
            // 0x200 = 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            return std::nullopt;
        }
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            // Two bytes carry 5 and 6 bits: 0xE9 becomes C3 A9.
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

std::optional<std::u16string> HostNames::FromUtf8(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        int extra = 0;
        char32_t c = 0;
        // The smallest value that needs this many bytes. The test after the loop uses it to refuse
        // overlong forms: C0 80 decodes to 0, which is below 0x80.
        char32_t least = 0;
        if (lead < 0x80) {
            c = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            c = lead & 0x1F;
            least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            c = lead & 0x0F;
            least = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            c = lead & 0x07;
            least = 0x10000;
        } else {
            // A continuation byte in lead position, or a lead of 0xF8 and above, ends up here.
            return std::nullopt;
        }
        // i is below the size, so the subtraction cannot wrap; the loop below then finds all its
        // bytes present.
        if (bytes.size() - i - 1 < static_cast<std::size_t>(extra)) {
            return std::nullopt;
        }
        for (int k = 1; k <= extra; ++k) {
            const auto b = static_cast<unsigned char>(bytes[i + k]);
            if ((b & 0xC0) != 0x80) {
                return std::nullopt;
            }
            // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            c = (c << 6) | (b & 0x3F);
        }
        if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            return std::nullopt;
        }
        if (c >= 0x10000) {
            // The inverse of the joining in ToUtf8: 0x1F600 less 0x10000 is 0xF600, whose upper
            // bits give D83D and lower ten bits DE00.
            out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
        i += 1 + static_cast<std::size_t>(extra);
    }
    return out;
}

namespace {

// Escape and Unescape must share this set. A byte added to it later would make existing host names
// that hold its %XX form unreadable, as Unescape refuses an escaped plain byte.
bool IsPlain(unsigned char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
        return true;
    }
    return std::string_view(" !#$&'()+,-;=@[]^_`{}~").find(static_cast<char>(c)) !=
           std::string_view::npos;
}

// Lower-case digits are refused on purpose of uniqueness: Escape writes capitals, so "%2e" is not
// a second spelling of "%2E".
int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

} // namespace

std::optional<std::string> HostNames::Escape(std::u16string_view name) {
    const std::optional<std::string> utf8 = ToUtf8(name);
    if (!utf8) {
        return std::nullopt;
    }
    static const char kHex[] = "0123456789ABCDEF";
    std::string escaped;
    // Works on bytes, not characters, so one character can give several escapes: "a.b" becomes
    // "a%2Eb" and 0xE9 becomes "%C3%A9".
    for (unsigned char c : *utf8) {
        if (IsPlain(c)) {
            escaped.push_back(static_cast<char>(c));
        } else {
            escaped.push_back('%');
            escaped.push_back(kHex[c >> 4]);
            escaped.push_back(kHex[c & 15]);
        }
    }
    return escaped;
}

std::optional<std::u16string> HostNames::Unescape(std::string_view hostName) {
    std::string utf8;
    for (std::size_t i = 0; i < hostName.size(); ++i) {
        const auto c = static_cast<unsigned char>(hostName[i]);
        if (IsPlain(c)) {
            utf8.push_back(static_cast<char>(c));
            continue;
        }
        // The length test must stand before the two digit reads, which would otherwise run past
        // the end of a name such as "a%2".
        if (c != '%' || i + 2 >= hostName.size() || HexDigit(hostName[i + 1]) < 0 ||
            HexDigit(hostName[i + 2]) < 0) {
            return std::nullopt;
        }
        // A plain byte written as %XX is no name Escape wrote: one name, one host name.
        const int byte = HexDigit(hostName[i + 1]) * 16 + HexDigit(hostName[i + 2]);
        if (IsPlain(static_cast<unsigned char>(byte))) {
            return std::nullopt;
        }
        utf8.push_back(static_cast<char>(byte));
        i += 2;
    }
    // Decoded only once all bytes are gathered, because the bytes of one character may be spread
    // over several escapes.
    return FromUtf8(utf8);
}

char16_t HostNames::Fold(char16_t c) {
    if (c >= u'A' && c <= u'Z') {
        return static_cast<char16_t>(c + 0x20);
    }
    // Latin-1 capitals, less the multiplication sign.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) {
        return static_cast<char16_t>(c + 0x20);
    }
    return c;
}

bool HostNames::EqualsFolded(std::u16string_view a, std::u16string_view b) {
    // Fold maps one unit to one unit, so names of different length can never be equal.
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Fold(a[i]) != Fold(b[i])) {
            return false;
        }
    }
    return true;
}

bool HostNames::Matches(std::u16string_view pattern, std::u16string_view name) {
    if (pattern == u"*.*") {
        pattern = u"*";
    }
    // Greedy match that backs up to the last star on a mismatch: linear in practice and never
    // worse than pattern length times name length.
    std::size_t p = 0;
    std::size_t n = 0;
    std::size_t star = std::u16string_view::npos;
    std::size_t resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == u'*') {
            // The star first takes an empty run; resume marks where that run ends in the name.
            star = p++;
            resume = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == u'?' || Fold(pattern[p]) == Fold(name[n]))) {
            ++p;
            ++n;
        } else if (star != std::u16string_view::npos) {
            // Lets the last star take one more character and tries again behind it. For "a*bc" on
            // "abbc", 'c' fails against the second 'b', so the run grows to one 'b' and "bc" then
            // fits.
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    // Stars left over match the empty rest, so "ab*" matches "ab".
    while (p < pattern.size() && pattern[p] == u'*') {
        ++p;
    }
    return p == pattern.size();
}

std::optional<std::filesystem::path> HostNames::FindChild(const std::filesystem::path& folder,
                                                          std::string_view exactHost,
                                                          std::u16string_view name,
                                                          Decoder decode) {
    std::error_code error;
    const std::filesystem::path exact = folder / std::string(exactHost);
    // The link itself is examined, not its target, so a link that leads nowhere still counts as an
    // existing entry.
    const std::filesystem::file_status status = std::filesystem::symlink_status(exact, error);
    if (!error && status.type() != std::filesystem::file_type::not_found) {
        return exact;
    }
    error.clear();
    std::optional<std::string> best;
    // A folder that cannot be opened sets error and skips the loop, which gives nullopt. An error
    // during the scan ends it with the best entry so far.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        const std::string host = it->path().filename().string();
        const std::optional<std::u16string> decoded = decode(host);
        // Directory order is unspecified, so keeping the lowest name makes the choice repeatable:
        // of "Foo" and "foo", "Foo" wins.
        if (decoded && EqualsFolded(*decoded, name) && (!best || host < *best)) {
            best = host;
        }
    }
    if (!best) {
        return std::nullopt;
    }
    return folder / *best;
}
