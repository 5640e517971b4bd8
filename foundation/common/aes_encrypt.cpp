#include "foundation/common/aes_encrypt.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <mutex>

#include "engine/base/exceptions.h"
#include "engine/platform/settings.h"

namespace Palvex::Common {

namespace {

struct KeyStore {
  std::mutex mutex;
  bool set = false;
  std::array<char, engine::crypto::AesKeySize> key{};
};

KeyStore& Store() {
  static KeyStore s;
  return s;
}

// A copy of the installed key (the key may be replaced while another thread encrypts).
// Until a key is installed, the one of the build settings is taken.
std::array<char, engine::crypto::AesKeySize> CurrentKey() {
  KeyStore& s = Store();
  {
    std::lock_guard lock(s.mutex);
    if (s.set) return s.key;
  }
  AESEncrypt::SetKeyText(engine::Settings::Current().aes_key);
  std::lock_guard lock(s.mutex);
  return s.key;
}

std::string_view View(const std::array<char, engine::crypto::AesKeySize>& key) { return {key.data(), key.size()}; }

}  // namespace

engine::crypto::Bytes AESEncrypt::EncryptToByte(std::string_view plainText) {
  const auto key = CurrentKey();
  // The text goes out as UTF-8: a byte sequence that is not UTF-8 becomes U+FFFD, as the text
  // writer of the original did with text it could not encode.
  if (!engine::encoding::IsValidUtf8(plainText)) {
    return engine::crypto::EncryptText(View(key), engine::encoding::SanitizeUtf8(plainText));
  }
  return engine::crypto::EncryptText(View(key), plainText);
}

std::string AESEncrypt::EncryptToString(std::string_view plainText) {
  return engine::crypto::Base64Encode(EncryptToByte(plainText));
}

std::string AESEncrypt::DecryptFromByte(engine::crypto::ByteView combinedData) {
  const auto key = CurrentKey();
  std::string text = engine::crypto::DecryptText(View(key), combinedData);
  if (!engine::encoding::IsValidUtf8(text)) return engine::encoding::SanitizeUtf8(text);
  return text;
}

std::string AESEncrypt::DecryptFromString(std::string_view combinedString) {
  return DecryptFromByte(engine::crypto::Base64Decode(combinedString));
}

void AESEncrypt::SetKeyText(std::string_view keyText) {
  if (keyText.size() != engine::crypto::AesKeySize) {
    throw engine::ArgumentException("The key text must be exactly 32 ASCII characters.", "keyText");
  }
  for (char c : keyText) {
    if (static_cast<unsigned char>(c) > 0x7F) {
      throw engine::ArgumentException("The key text must be exactly 32 ASCII characters.", "keyText");
    }
  }
  KeyStore& s = Store();
  std::lock_guard lock(s.mutex);
  std::copy(keyText.begin(), keyText.end(), s.key.begin());
  s.set = true;
}

bool AESEncrypt::HasKeyText() {
  KeyStore& s = Store();
  std::lock_guard lock(s.mutex);
  return s.set;
}

void AESEncrypt::ClearKeyText() {
  KeyStore& s = Store();
  std::lock_guard lock(s.mutex);
  s.key.fill('\0');
  s.set = false;
}

}  // namespace Palvex::Common
