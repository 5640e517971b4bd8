// Encrypting and decrypting table files in the game's asset format (a random 16-byte vector and
// the AES-256-CBC cipher text of the UTF-8 JSON), and where the key text comes from.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Palvex::TablesTool {

// The key text: the member "aes_key" of the build settings file when `settingsFile` names a
// file that exists, otherwise `keyOption`. Raises ArgumentException when neither gives one, or
// when the key is not 32 ASCII characters (the message never shows the key).
std::string ResolveKeyText(const std::optional<std::filesystem::path>& settingsFile,
                           const std::optional<std::string>& keyOption);

// One file: `in` (JSON text) to `out` (encrypted). The text must parse as JSON. The output is
// written to a temporary file first and renamed, so a failed run leaves no half-written asset.
void EncryptFile(std::string_view keyText, const std::filesystem::path& in, const std::filesystem::path& out);
// One file: `in` (encrypted) to `out` (the JSON text). Raises CryptographicException on a wrong
// key or damaged data.
void DecryptFile(std::string_view keyText, const std::filesystem::path& in, const std::filesystem::path& out);

// A file, or every "<name>.json" of a folder to "<out>/<name>.json.bytes". Returns the number of
// files written.
int EncryptPath(std::string_view keyText, const std::filesystem::path& in, const std::filesystem::path& out);
// A file, or every "<name>.json.bytes" of a folder to "<out>/<name>.json". Returns the number of
// files written.
int DecryptPath(std::string_view keyText, const std::filesystem::path& in, const std::filesystem::path& out);

}  // namespace Palvex::TablesTool
