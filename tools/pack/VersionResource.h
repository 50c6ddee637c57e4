#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The version resource of the Windows player, which Explorer shows in the file's
// properties. autorun.rc reserves room in it: its texts are padded with spaces, so that
// the packer can write a new resource of the author's texts over the old one in place,
// without moving a section of the program.
namespace autorun::pack {

// One text of the string table, as UTF-8: its key ("ProductName") and value.
using VersionText = std::pair<std::string, std::string>;

// The keys an author may set, in the order the player's resource holds them.
inline constexpr std::string_view VersionTextKeys[] = {
    "CompanyName", "FileDescription", "ProductName", "ProductVersion", "LegalCopyright",
};

// The texts of the version resource of `program`, trailing spaces dropped. Raises when the
// program has no version resource that can be read.
std::vector<VersionText> versionTextsOf(std::string_view program);

// `program` with the texts of `texts` set in its version resource (others keep theirs,
// without the padding); a ProductVersion of up to four numbers ("2.1") is also set as the
// numeric product version. Raises when `program` has no version resource, when a key is
// not one of VersionTextKeys, or when the texts take more room than the resource reserves.
std::string withVersionTexts(std::string program, const std::vector<VersionText>& texts);

}
