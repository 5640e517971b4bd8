// AESEncrypt: the one cipher of the game's data files (the shipped static tables and the caches
// under the data folder alike).
//
// Encrypted form, byte by byte: a fresh random 16-byte initialisation vector (new for every
// encryption), then the AES-256-CBC cipher text, PKCS#7 padding, of the UTF-8 text (no byte-order
// mark). No header, version, length or checksum: n bytes of text give 16 + 16 × (n div 16 + 1)
// bytes, so "{}" gives 32. Reading back skips a leading byte-order mark.
//
// The key is the UTF-8 bytes of a key text of exactly 32 ASCII characters, which is a setting of
// the build ("aes_key" of the build settings, engine/settings.h), taken from there the first time a
// file is read or written unless SetKeyText installed another one first. There is no built-in key.
//
// Safe to call from any thread.
#pragma once

#include <string>
#include <string_view>

#include "engine/platform/crypto.h"

namespace Palvex::Common {

class AESEncrypt {
 public:
  AESEncrypt() = delete;

  // The encrypted form of the text: vector followed by cipher text.
  static engine::crypto::Bytes EncryptToByte(std::string_view plainText);
  // The Base64 text of EncryptToByte.
  static std::string EncryptToString(std::string_view plainText);
  // The plain text of an encrypted form. Raises engine::CryptographicException for data shorter
  // than a vector and one block, data that is not whole blocks, or wrong padding (another key,
  // damaged data). Byte sequences that are not UTF-8 read as U+FFFD.
  static std::string DecryptFromByte(engine::crypto::ByteView combinedData);
  // DecryptFromByte of the Base64-decoded text (engine::FormatException for text that is not Base64).
  static std::string DecryptFromString(std::string_view combinedString);

  // Installs the key text: exactly 32 ASCII characters, else ArgumentException (and the key in
  // place stays).
  static void SetKeyText(std::string_view keyText);
  static bool HasKeyText();
  // Forgets the key text (tests).
  static void ClearKeyText();
};

}  // namespace Palvex::Common
