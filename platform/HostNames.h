// HostNames: where device names meet host names. Device names are UTF-16 and compare without
// regard to letter case, as the device's file system and registry did; host names are UTF-8
// bytes and compare exactly. Folding covers ASCII and the Latin-1 letters, which is all the
// program's own names and the player's file names use.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

class HostNames {
public:
    // Nullopt for a text holding an unpaired surrogate.
    static std::optional<std::string> ToUtf8(std::u16string_view text);
    // Nullopt for bytes that are not well-formed UTF-8 (overlong forms and surrogates included).
    static std::optional<std::u16string> FromUtf8(std::string_view bytes);

    // A name as a host entry name that holds no '.', '/' or '%' of its own: letters, digits and
    // " !#$&'()+,-;=@[]^_`{}~" stay, every other byte of the UTF-8 form becomes %XX. Nullopt
    // for a text that is not UTF-16.
    static std::optional<std::string> Escape(std::u16string_view name);
    // The reverse, for exactly what Escape writes; nullopt for anything else.
    static std::optional<std::u16string> Unescape(std::string_view hostName);

    static char16_t Fold(char16_t c);
    static bool EqualsFolded(std::u16string_view a, std::u16string_view b);
    // '*' stands for any run of characters, '?' for any one; the rest compare folded. "*.*"
    // matches every name, names without a dot included, as it did on the device.
    static bool Matches(std::u16string_view pattern, std::u16string_view name);

    // Turns a host entry name back into the device name it stands for; nullopt for an entry
    // that stands for none.
    using Decoder = std::optional<std::u16string> (*)(std::string_view hostName);
    // The entry of folder for the device name: exactHost when an entry of that host name exists,
    // else the entry whose decoded name equals name folded (the first in byte order when there
    // are several); nullopt when there is none.
    static std::optional<std::filesystem::path> FindChild(const std::filesystem::path& folder,
                                                          std::string_view exactHost,
                                                          std::u16string_view name, Decoder decode);
};
