#pragma once
// UTF-8 text to the single-byte Windows Cyrillic code page of the report file.
#include <string>
#include <string_view>

namespace lumenor {

// ASCII stays as it is; the Russian letters, "Ё", "ё" and "№" get their code-page bytes; every
// other character (and every malformed UTF-8 sequence) becomes "?".
std::string Utf8ToCp1251(std::string_view utf8);

}  // namespace lumenor
