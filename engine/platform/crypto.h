// Cryptography and text encodings: AES-256-CBC with PKCS#7 padding in the "vector first" form of
// the game's data files, MD5 of a text's ASCII form, Base64, secure random bytes and GUID texts,
// and the few UTF-8 helpers they need.
//
// The encrypted form is the 16 bytes of a fresh random initialisation vector followed by the
// cipher text, with no header, length or checksum: 16 + 16 × (n div 16 + 1) bytes for n bytes of
// plain text, so "{}" encrypts to 32 bytes.
//
// Every function here is safe to call from any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/exceptions.h"

namespace engine {

// A cipher operation failed: wrong padding (wrong key or damaged data), incomplete blocks, or
// the platform's random source is unavailable.
class CryptographicException : public SystemException {
 public:
  explicit CryptographicException(const std::string& message) : SystemException(message) {}
  const char* TypeName() const override { return "CryptographicException"; }
};

namespace crypto {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

inline constexpr std::size_t AesKeySize = 32;
inline constexpr std::size_t AesBlockSize = 16;

// The bytes of a text, as a view (no copy).
inline ByteView AsBytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}
// The bytes as a text (a copy).
inline std::string AsString(ByteView bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// AES-256-CBC with PKCS#7 padding. `key` must be 32 bytes (else ArgumentException). The result is
// a fresh random vector followed by the cipher text.
Bytes AesCbcEncrypt(ByteView key, ByteView plain);
// The same with a given 16-byte vector (tools and tests; never reuse a vector for real data).
Bytes AesCbcEncrypt(ByteView key, ByteView plain, ByteView iv);
// The plain bytes of vector + cipher text. Raises CryptographicException when the data is shorter
// than a vector and one block, is not whole blocks, or its padding is wrong.
Bytes AesCbcDecrypt(ByteView key, ByteView combined);

// The text forms: the key is the UTF-8 bytes of a 32-character key text, the plain text is written
// as UTF-8 without byte-order mark; reading back skips a leading byte-order mark.
Bytes EncryptText(std::string_view keyText, std::string_view plainText);
std::string DecryptText(std::string_view keyText, ByteView combined);

// MD5 (RFC 1321) of bytes.
Bytes Md5(ByteView data);
// MD5 of the ASCII form of a UTF-8 text (every character outside ASCII becomes "?"), as 32
// lower-case hexadecimal digits.
std::string Md5Hex(std::string_view text);

// Standard Base64 with padding and no line breaks.
std::string Base64Encode(ByteView data);
// Reads standard Base64 with padding; white space is skipped. Raises FormatException on anything else.
Bytes Base64Decode(std::string_view text);

// Lower-case hexadecimal digits of bytes, and back (FormatException on odd length or non-digits).
std::string HexEncode(ByteView data);
Bytes HexDecode(std::string_view hex);

// Bytes from the operating system's secure random source.
Bytes RandomBytes(std::size_t count);
void FillRandom(std::span<std::uint8_t> out);

// A random (version 4) GUID in its 36-character hyphenated lower-case form.
std::string NewGuid();

}  // namespace crypto

namespace encoding {

inline constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";

// The text without a leading UTF-8 byte-order mark.
std::string_view StripUtf8Bom(std::string_view text);
// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool IsValidUtf8(std::string_view text);
// The ASCII form of a UTF-8 text: each code point outside ASCII becomes one "?", and so does each
// byte that is not part of a well-formed sequence.
std::string ToAscii(std::string_view utf8);
// Well-formed UTF-8: each ill-formed byte sequence becomes U+FFFD.
std::string SanitizeUtf8(std::string_view text);

}  // namespace encoding

}  // namespace engine
