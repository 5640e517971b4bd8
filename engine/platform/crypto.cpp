/*
 * Wraps OpenSSL for AES-256-CBC encryption, MD5 and random bytes, and hand-codes Base64,
 * hexadecimal and UTF-8 handling. Encryption draws a random vector, writes it first and puts the
 * cipher text after it; decryption splits the same layout again, and the text forms add only byte
 * views and the skipping of a byte-order mark. The UTF-8 functions share one decoder that reports
 * how far to advance even on bad input. Failures surface as exceptions, with OpenSSL's error queue
 * emptied on the way. The only state kept between calls is the pair of algorithm handles, each set
 * up on first use.
 */
#include "engine/platform/crypto.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <limits>
#include <memory>

namespace engine {
namespace {

// Takes the oldest queued error, usually the root cause, and drops the rest, so that a later
// failure on this thread does not report a stale one. With an empty queue the message is `what`
// alone.
std::string OpenSslError(const char* what) {
  unsigned long code = ERR_get_error();
  ERR_clear_error();
  if (code == 0) return what;
  char buf[256];
  ERR_error_string_n(code, buf, sizeof buf);
  return std::string(what) + " (" + buf + ")";
}

// Lets the unique_ptr free the context on every exit, including the throws in the middle of a
// cipher loop.
struct CipherCtxFree {
  void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree>;

// The cipher is fetched once: an implicit fetch on every initialisation costs more than a small
// file's decryption.
const EVP_CIPHER* Aes256Cbc() {
  // A function-local static is initialised once even when threads race here. The fetched object is
  // kept for the life of the process and so never freed; if the fetch fails, the built-in handle
  // takes its place.
  static const EVP_CIPHER* cipher = [] {
    EVP_CIPHER* c = EVP_CIPHER_fetch(nullptr, "AES-256-CBC", nullptr);
    return c ? static_cast<const EVP_CIPHER*>(c) : EVP_aes_256_cbc();
  }();
  return cipher;
}

// The MD5 counterpart of Aes256Cbc: fetched on first use, kept from then on, with the same
// fallback.
const EVP_MD* Md5Digest() {
  static const EVP_MD* md = [] {
    EVP_MD* m = EVP_MD_fetch(nullptr, "MD5", nullptr);
    return m ? static_cast<const EVP_MD*>(m) : EVP_md5();
  }();
  return md;
}

// Must run before a key reaches EVP, which takes a bare pointer and reads 32 bytes from it
// whatever the view's length.
void CheckKey(crypto::ByteView key) {
  if (key.size() != crypto::AesKeySize) {
    throw ArgumentException("Specified key is not a valid size for this algorithm.", "key");
  }
}

CipherCtx NewCtx() {
  CipherCtx ctx(EVP_CIPHER_CTX_new());
  if (!ctx) throw CryptographicException(OpenSslError("Cannot create a cipher context."));
  return ctx;
}

// The size of the next piece, at most half of INT_MAX. The margin keeps the int output count from
// overflowing when the cipher returns up to a block more than it was given.
int ChunkSize(std::size_t n) {
  // EVP takes int lengths; callers feed larger inputs in pieces.
  constexpr std::size_t kMax = static_cast<std::size_t>(std::numeric_limits<int>::max()) / 2;
  return static_cast<int>(n < kMax ? n : kMax);
}

// One UTF-8 sequence at `i`: its code point and length, or -1 (and length 1) when ill-formed.
constexpr char32_t kInvalid = static_cast<char32_t>(-1);
// Sets `len` on every path, so a caller's loop moves on even over bad bytes. An ill-formed
// sequence consumes one byte and decoding resumes at the next: a truncated E2 82 counts as two
// errors, not one. `i` must be inside the text.
char32_t DecodeOne(std::string_view s, std::size_t i, std::size_t& len) {
  auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = b(i);
  len = 1;
  if (c < 0x80) return c;
  std::size_t need;
  char32_t cp;
  char32_t min;
  // C0 and C1 are left out because they could only start overlong forms of ASCII; 80 to BF are
  // continuation bytes and cannot lead.
  if (c >= 0xC2 && c <= 0xDF) {
    need = 1, cp = c & 0x1F, min = 0x80;
  } else if (c >= 0xE0 && c <= 0xEF) {
    need = 2, cp = c & 0x0F, min = 0x800;
  } else if (c >= 0xF0 && c <= 0xF4) {
    need = 3, cp = c & 0x07, min = 0x10000;
  } else {
    return kInvalid;
  }
  // i + need is the index of the sequence's last byte, so it has to be below the size; this keeps
  // the loop from reading past the end.
  if (i + need >= s.size()) return kInvalid;
  for (std::size_t k = 1; k <= need; ++k) {
    unsigned char d = b(i + k);
    if ((d & 0xC0) != 0x80) return kInvalid;
    cp = (cp << 6) | (d & 0x3F);
  }
  // `min` rejects overlong forms: E0 80 80 decodes to 0, below the 0x800 that three bytes must
  // reach. The other tests reject F4 90 and up, which pass U+10FFFF, and the surrogates.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kInvalid;
  len = need + 1;
  return cp;
}

// Writes one to four bytes by the size of the code point, without checking that it is valid.
// U+FFFD, for example, becomes EF BF BD.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

constexpr char kHexDigits[] = "0123456789abcdef";

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

[[noreturn]] void BadBase64() {
  throw FormatException(
      "The input is not a valid Base-64 string as it contains a non-base 64 character, more than two "
      "padding characters, or an illegal character among the padding characters.");
}

}  // namespace

namespace crypto {

Bytes AesCbcEncrypt(ByteView key, ByteView plain) {
  std::array<std::uint8_t, AesBlockSize> iv;
  FillRandom(iv);
  return AesCbcEncrypt(key, plain, iv);
}

// Both overloads end here. The vector is checked as strictly as the key, since EVP reads 16 bytes
// through its pointer too.
Bytes AesCbcEncrypt(ByteView key, ByteView plain, ByteView iv) {
  CheckKey(key);
  if (iv.size() != AesBlockSize) {
    throw ArgumentException("Specified initialization vector (IV) does not match the block size for this algorithm.", "iv");
  }
  CipherCtx ctx = NewCtx();
  if (EVP_EncryptInit_ex2(ctx.get(), Aes256Cbc(), key.data(), iv.data(), nullptr) != 1) {
    throw CryptographicException(OpenSslError("Cannot initialise the cipher."));
  }
  // Exact room for the vector and the padded text. Padding always adds 1 to 16 bytes, so 16 plain
  // bytes give 16 + 32 = 48 and an empty text gives 32.
  Bytes out(AesBlockSize + (plain.size() / AesBlockSize + 1) * AesBlockSize);
  std::copy(iv.begin(), iv.end(), out.begin());
  std::size_t written = AesBlockSize;
  std::size_t pos = 0;
  while (pos < plain.size()) {
    int n = ChunkSize(plain.size() - pos);
    int got = 0;
    // `got` may differ from `n`: the context holds back an incomplete block until more input or
    // the final call, hence separate counters for reading and writing.
    if (EVP_EncryptUpdate(ctx.get(), out.data() + written, &got, plain.data() + pos, n) != 1) {
      throw CryptographicException(OpenSslError("Encryption failed."));
    }
    pos += static_cast<std::size_t>(n);
    written += static_cast<std::size_t>(got);
  }
  // Writes the padded last block; without this call the output would lack its end. It runs for
  // empty input too, where the loop above never does.
  int got = 0;
  if (EVP_EncryptFinal_ex(ctx.get(), out.data() + written, &got) != 1) {
    throw CryptographicException(OpenSslError("Encryption failed."));
  }
  written += static_cast<std::size_t>(got);
  out.resize(written);
  return out;
}

// Checks the lengths before touching the cipher, so the two views below cannot run past the data
// and at least one whole block remains to carry the padding.
Bytes AesCbcDecrypt(ByteView key, ByteView combined) {
  CheckKey(key);
  if (combined.size() < 2 * AesBlockSize) {
    throw CryptographicException("The encrypted data is too short: " + std::to_string(combined.size()) +
                                 " bytes, where a 16-byte initialization vector and at least one 16-byte block are needed.");
  }
  ByteView iv = combined.first(AesBlockSize);
  ByteView cipher = combined.subspan(AesBlockSize);
  if (cipher.size() % AesBlockSize != 0) throw CryptographicException("The input data is not a complete block.");

  CipherCtx ctx = NewCtx();
  if (EVP_DecryptInit_ex2(ctx.get(), Aes256Cbc(), key.data(), iv.data(), nullptr) != 1) {
    throw CryptographicException(OpenSslError("Cannot initialise the cipher."));
  }
  // One block more than the cipher text, the room EVP asks for when decrypting with padding; the
  // final resize cuts it to the real length.
  Bytes out(cipher.size() + AesBlockSize);
  std::size_t written = 0;
  std::size_t pos = 0;
  while (pos < cipher.size()) {
    // Whole blocks per piece, so that the cipher keeps no partial block between pieces.
    int n = ChunkSize(cipher.size() - pos) & ~static_cast<int>(AesBlockSize - 1);
    int got = 0;
    if (EVP_DecryptUpdate(ctx.get(), out.data() + written, &got, cipher.data() + pos, n) != 1) {
      throw CryptographicException(OpenSslError("Decryption failed."));
    }
    pos += static_cast<std::size_t>(n);
    written += static_cast<std::size_t>(got);
  }
  int got = 0;
  // With padding on, the update calls hold back the last block; it is checked and stripped of its
  // padding here, so the plain text is complete only after this succeeds.
  if (EVP_DecryptFinal_ex(ctx.get(), out.data() + written, &got) != 1) {
    // The message below is fixed and does not pass through OpenSslError, so the queue has to be
    // emptied by hand.
    ERR_clear_error();
    throw CryptographicException("Padding is invalid and cannot be removed.");
  }
  written += static_cast<std::size_t>(got);
  out.resize(written);
  return out;
}

Bytes EncryptText(std::string_view keyText, std::string_view plainText) {
  return AesCbcEncrypt(AsBytes(keyText), AsBytes(plainText));
}

// `text` only views `plain`, so the result is copied out before the buffer goes. The bytes are not
// checked to be valid UTF-8.
std::string DecryptText(std::string_view keyText, ByteView combined) {
  Bytes plain = AesCbcDecrypt(AsBytes(keyText), combined);
  std::string_view text(reinterpret_cast<const char*>(plain.data()), plain.size());
  return std::string(encoding::StripUtf8Bom(text));
}

Bytes Md5(ByteView data) {
  Bytes out(16);
  unsigned int len = 0;
  if (EVP_Digest(data.data(), data.size(), out.data(), &len, Md5Digest(), nullptr) != 1 || len != 16) {
    throw CryptographicException(OpenSslError("MD5 failed."));
  }
  return out;
}

// Different texts can share a digest when they differ only outside ASCII: "é" and "ü" are both
// hashed as "?".
std::string Md5Hex(std::string_view text) {
  std::string ascii = encoding::ToAscii(text);
  return HexEncode(Md5(AsBytes(ascii)));
}

// Packs three bytes into 24 bits and cuts them into four 6-bit indexes. A leftover byte gives two
// characters and two "=", leftover two give three and one: the single byte 0x41 has indexes 16 and
// 16, so "QQ==".
std::string Base64Encode(ByteView data) {
  std::string out;
  out.reserve((data.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= data.size(); i += 3) {
    std::uint32_t v = (std::uint32_t{data[i]} << 16) | (std::uint32_t{data[i + 1]} << 8) | data[i + 2];
    out += kBase64Alphabet[(v >> 18) & 63];
    out += kBase64Alphabet[(v >> 12) & 63];
    out += kBase64Alphabet[(v >> 6) & 63];
    out += kBase64Alphabet[v & 63];
  }
  std::size_t rest = data.size() - i;
  if (rest == 1) {
    std::uint32_t v = std::uint32_t{data[i]} << 16;
    out += kBase64Alphabet[(v >> 18) & 63];
    out += kBase64Alphabet[(v >> 12) & 63];
    out += "==";
  } else if (rest == 2) {
    std::uint32_t v = (std::uint32_t{data[i]} << 16) | (std::uint32_t{data[i + 1]} << 8);
    out += kBase64Alphabet[(v >> 18) & 63];
    out += kBase64Alphabet[(v >> 12) & 63];
    out += kBase64Alphabet[(v >> 6) & 63];
    out += '=';
  }
  return out;
}

Bytes Base64Decode(std::string_view text) {
  // Collect the significant characters first (white space may appear anywhere).
  std::string chars;
  chars.reserve(text.size());
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    chars += c;
  }
  if (chars.size() % 4 != 0) {
    throw FormatException("The input is not a valid Base-64 string as it is not a multiple of 4 characters long.");
  }
  std::size_t pad = 0;
  // Counts at most two padding characters at the end; "=" anywhere else is caught in the loop
  // below. Empty input leaves `pad` at 0 and yields no bytes.
  if (!chars.empty() && chars.back() == '=') pad = (chars.size() >= 2 && chars[chars.size() - 2] == '=') ? 2 : 1;
  Bytes out;
  out.reserve(chars.size() / 4 * 3);
  for (std::size_t i = 0; i < chars.size(); i += 4) {
    bool last = i + 4 == chars.size();
    std::uint32_t v = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      char c = chars[i + k];
      int d;
      if (c == '=') {
        // Padding may fill only the last `pad` places of the last group. "A===" fails here: `pad`
        // is 2, so "=" is allowed from k = 2 on, but one stands at k = 1.
        if (!last || k < 4 - pad) BadBase64();
        d = 0;
      } else {
        d = Base64Value(c);
        if (d < 0) BadBase64();
      }
      v = (v << 6) | static_cast<std::uint32_t>(d);
    }
    // A group gives three bytes less its padding: "QQ==" gives one, 0x41. Bits left over in a
    // padded group are dropped without a check.
    out.push_back(static_cast<std::uint8_t>(v >> 16));
    if (!last || pad < 2) out.push_back(static_cast<std::uint8_t>(v >> 8));
    if (!last || pad < 1) out.push_back(static_cast<std::uint8_t>(v));
  }
  return out;
}

std::string HexEncode(ByteView data) {
  std::string out;
  out.reserve(data.size() * 2);
  for (std::uint8_t b : data) {
    out += kHexDigits[b >> 4];
    out += kHexDigits[b & 15];
  }
  return out;
}

// Reads two digits per byte, high half first and in either case: "4F" gives 4 × 16 + 15 = 79.
// Empty text gives no bytes.
Bytes HexDecode(std::string_view hex) {
  if (hex.size() % 2 != 0) throw FormatException("A hexadecimal text must have an even number of digits.");
  Bytes out(hex.size() / 2);
  for (std::size_t i = 0; i < out.size(); ++i) {
    int hi = HexValue(hex[2 * i]);
    int lo = HexValue(hex[2 * i + 1]);
    if (hi < 0 || lo < 0) throw FormatException("The text is not hexadecimal.");
    out[i] = static_cast<std::uint8_t>(hi << 4 | lo);
  }
  return out;
}

// Asks in pieces because RAND_bytes takes an int count. If a piece fails the exception leaves the
// buffer partly filled, so its content must not be used.
void FillRandom(std::span<std::uint8_t> out) {
  std::size_t pos = 0;
  while (pos < out.size()) {
    int n = ChunkSize(out.size() - pos);
    if (RAND_bytes(out.data() + pos, n) != 1) {
      throw CryptographicException(OpenSslError("The secure random source failed."));
    }
    pos += static_cast<std::size_t>(n);
  }
}

Bytes RandomBytes(std::size_t count) {
  Bytes out(count);
  FillRandom(out);
  return out;
}

std::string NewGuid() {
  std::array<std::uint8_t, 16> b;
  FillRandom(b);
  // Bytes 6 and 8 give up six bits to fixed marks, leaving 122 random ones. The third group
  // therefore starts with 4 and the fourth with 8, 9, a or b.
  b[6] = static_cast<std::uint8_t>((b[6] & 0x0F) | 0x40);  // version 4
  b[8] = static_cast<std::uint8_t>((b[8] & 0x3F) | 0x80);  // RFC 4122 variant
  std::string out;
  out.reserve(36);
  for (std::size_t i = 0; i < b.size(); ++i) {
    // Hyphens go before these bytes, giving groups of 8, 4, 4, 4 and 12 digits.
    if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
    out += kHexDigits[b[i] >> 4];
    out += kHexDigits[b[i] & 15];
  }
  return out;
}

}  // namespace crypto

namespace encoding {

// Returns a view into the caller's text, which must outlive it. Only one mark is removed, and a
// text shorter than the mark is returned as it is.
std::string_view StripUtf8Bom(std::string_view text) {
  if (text.substr(0, Utf8Bom.size()) == Utf8Bom) text.remove_prefix(Utf8Bom.size());
  return text;
}

bool IsValidUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    std::size_t len;
    if (DecodeOne(text, i, len) == kInvalid) return false;
    i += len;
  }
  return true;
}

std::string ToAscii(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    std::size_t len;
    char32_t cp = DecodeOne(utf8, i, len);
    // kInvalid is the largest char32_t value, so ill-formed bytes fail the same comparison as
    // non-ASCII code points and need no case of their own.
    out += (cp < 0x80) ? static_cast<char>(cp) : '?';
    i += len;
  }
  return out;
}

// Copies well-formed sequences byte for byte and puts U+FFFD for each byte DecodeOne rejects. The
// result can outgrow the reserved size, as one bad byte becomes three.
std::string SanitizeUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    std::size_t len;
    char32_t cp = DecodeOne(text, i, len);
    if (cp == kInvalid) {
      AppendUtf8(out, 0xFFFD);
    } else {
      out.append(text.substr(i, len));
    }
    i += len;
  }
  return out;
}

}  // namespace encoding

}  // namespace engine
