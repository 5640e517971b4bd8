/*
 * Checks the hashing, encryption, base64, random and UTF-8 helpers against values from published
 * vectors and command-line tools, and against their own round trips. The AES tests share one key
 * text and a golden table: decryption is fed vector plus ciphertext, and encryption is handed the
 * same vector and must give the same bytes back. Encrypted data is laid out as a 16-byte vector
 * followed by the padded blocks, and several tests cut or damage the output by that offset. One
 * test passes fresh output to the openssl command and is skipped where the command is not
 * installed.
 */
#include <gtest/gtest.h>

#include "support/command.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>

#include <unistd.h>

#include "engine/platform/crypto.h"

using namespace engine;
using namespace engine::crypto;

namespace {

// A 32-character key text and a fixed vector for golden data made with the openssl command:
//   openssl enc -aes-256-cbc -K <hex of kKeyText> -iv 000102030405060708090a0b0c0d0e0f
constexpr std::string_view kKeyText = "TestKey-0123456789-abcdefghijklm";
// The bytes of kKeyText in hex, 64 digits for 32 characters. The openssl command takes its key in
// this form, so the two constants must change together.
constexpr std::string_view kKeyHex = "546573744b65792d303132333435363738392d6162636465666768696a6b6c6d";
constexpr std::string_view kIvHex = "000102030405060708090a0b0c0d0e0f";

struct Golden {
  std::string plain;
  std::string ivHex;
  std::string cipherHex;  // openssl's output for plain under kKeyText and ivHex
};

// The ciphertext covers the padding too: the empty text still gives one 16-byte block. Literals
// such as "\x9F" "e" are split because a hex escape would otherwise take the following e as
// another digit.
const Golden kGolden[] = {
    {R"({"Heroes":[{"Id":1,"Name":"Aria","Atk":12.5}]})", std::string(kIvHex),
     "2e9de6ad9e5e78e9a0672a27df6482e1ea5cd493cdbed9680682aa1630d6a3c24123344698ebfda6a8431562ed1e1a6b"},
    {"{}", std::string(kIvHex), "9e49e8dca76d6daf189add1e917830eb"},
    {"", std::string(kIvHex), "7b5c1c18330c36e8d85ef1c1050cb0c6"},
    {"Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC", "ffeeddccbbaa99887766554433221100", "c65bace726f711fac3e1a66794ad0cf1"},
};

Bytes Concat(const Bytes& a, const Bytes& b) {
  Bytes out = a;
  out.insert(out.end(), b.begin(), b.end());
  return out;
}

using test_support::RunCommand;

}  // namespace

// The lengths run from 0 to 80 bytes. MD5 works on 64-byte blocks and appends at least 9 bytes, so
// the 62-character text (62 + 9 = 71) and the 80-character one each need a second block, while the
// shorter ones fit in one.
TEST(CryptoMd5, Rfc1321Vectors) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& [text, digest] : cases) EXPECT_EQ(Md5Hex(text), digest) << text;
}

// The text is reduced to ASCII before hashing, so different texts can share a digest: the second
// and third cases both hash "a?b".
TEST(CryptoMd5, HashesTheAsciiFormOfTheText) {
  // Digests of the "?"-replaced texts, from md5sum.
  const std::pair<const char*, const char*> cases[] = {
      {"Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC", "6ff8353a3b32abcd01a11f8ec8911a80"},  // "Gr??e ?"
      {"a\xF0\x9F\x98\x80" "b", "0166d849f21a9d699d896ea2a79a375f"},               // a 4-byte character is one "?"
      {"a\xFF" "b", "0166d849f21a9d699d896ea2a79a375f"},                           // a stray byte too
      {"token:salt1:salt2:1:\xC3\xA9", "81b333261baae78751dd5603a7398247"},
  };
  for (const auto& [text, digest] : cases) EXPECT_EQ(Md5Hex(text), digest) << text;
}

TEST(CryptoAes, DecryptsWhatTheOpensslCommandEncrypted) {
  for (const auto& g : kGolden) {
    // DecryptText takes the vector from the front of its data, so the golden vector is put before
    // openssl's bare ciphertext.
    Bytes combined = Concat(HexDecode(g.ivHex), HexDecode(g.cipherHex));
    EXPECT_EQ(DecryptText(kKeyText, combined), g.plain);
  }
}

TEST(CryptoAes, EncryptsWithAGivenVectorAsTheOpensslCommandDoes) {
  for (const auto& g : kGolden) {
    Bytes out = AesCbcEncrypt(AsBytes(kKeyText), AsBytes(g.plain), HexDecode(g.ivHex));
    // The output starts with the vector it was given, hence the expected text is the vector's hex
    // followed by the ciphertext's.
    EXPECT_EQ(HexEncode(out), g.ivHex + g.cipherHex) << g.plain;
  }
}

// A text that already fills its blocks gets a whole block of padding: 15 bytes give 16 + 16 = 32,
// but 16 bytes give 16 + 32 = 48. For 100 bytes it is 16 + 16 × 7 = 128.
TEST(CryptoAes, SizeIsVectorPlusPaddedBlocks) {
  // 16 + 16 × (n div 16 + 1)
  const std::pair<size_t, size_t> cases[] = {{0, 32}, {1, 32}, {2, 32}, {15, 32}, {16, 48}, {17, 48}, {100, 128}};
  for (const auto& [n, size] : cases) {
    std::string plain(n, 'x');
    Bytes out = EncryptText(kKeyText, plain);
    EXPECT_EQ(out.size(), size) << n;
    EXPECT_EQ(DecryptText(kKeyText, out), plain);
  }
}

TEST(CryptoAes, EveryEncryptionHasAFreshVector) {
  Bytes a = EncryptText(kKeyText, "{}");
  Bytes b = EncryptText(kKeyText, "{}");
  EXPECT_NE(a, b);
  // The first 16 bytes are compared on their own so that a repeated vector shows up directly. With
  // the same key, text and vector, CBC would give the same output each time.
  EXPECT_NE(Bytes(a.begin(), a.begin() + 16), Bytes(b.begin(), b.begin() + 16));
  EXPECT_EQ(DecryptText(kKeyText, a), "{}");
  EXPECT_EQ(DecryptText(kKeyText, b), "{}");
}

TEST(CryptoAes, OpensslCommandDecryptsOurOutput) {
  int status = 0;
  // The exit status of this probe decides whether the test can run at all; its output is thrown
  // away.
  RunCommand("openssl version >/dev/null 2>&1", status);
  if (status != 0) GTEST_SKIP() << "the openssl command is not installed";

  // Raw literals do not process escapes, so the two bytes of the accented letter stand in an
  // ordinary literal between two raw ones.
  const std::string plain = R"({"Tutorials":[{"Id":3,"Done":true,"Note":"caf)" "\xC3\xA9" R"("}]})";
  Bytes out = EncryptText(kKeyText, plain);
  // The steps below read from offset 16, so a shorter result must stop the test here. The smallest
  // valid output is the vector and one block, 32 bytes.
  ASSERT_GE(out.size(), 32u);
  // The process id in the name keeps test processes that run at the same time from sharing the
  // file.
  auto path = std::filesystem::temp_directory_path() / ("palvex_crypto_" + std::to_string(::getpid()) + ".bin");
  {
    // The command gets the vector as an argument, so the file holds only what follows it. The
    // enclosing block closes the stream, which flushes the data before openssl opens the file.
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(out.data() + 16), static_cast<std::streamsize>(out.size() - 16));
  }
  std::string iv = HexEncode(ByteView(out).first(16));
  std::string got = RunCommand("openssl enc -d -aes-256-cbc -K " + std::string(kKeyHex) + " -iv " + iv + " -in " +
                                   path.string() + " 2>/dev/null",
                               status);
  std::filesystem::remove(path);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(got, plain);
}

TEST(CryptoAes, ReadingBackSkipsAByteOrderMark) {
  Bytes out = EncryptText(kKeyText, "\xEF\xBB\xBF{\"a\":1}");
  // Exactly one leading mark, the bytes EF BB BF, is missing from the result; the same three bytes
  // after the x stay.
  EXPECT_EQ(DecryptText(kKeyText, out), "{\"a\":1}");
  // Only a leading one.
  EXPECT_EQ(DecryptText(kKeyText, EncryptText(kKeyText, "x\xEF\xBB\xBF")), "x\xEF\xBB\xBF");
}

TEST(CryptoAes, DamagedOrForeignDataRaises) {
  Bytes good = EncryptText(kKeyText, "{}");
  // CBC xors the first decrypted block with the vector, so a flipped bit in the vector flips the
  // same bit of the text. "{}" is followed by 14 padding bytes of 0x0e; a last byte of 0x0f claims
  // 15 of them, which the others contradict.
  Bytes flippedPadding = good;
  flippedPadding[15] ^= 0x01;  // the vector's last byte changes the last padding byte: 0x0e becomes 0x0f
  // A fixed ciphertext keeps this case repeatable. With fresh data, a wrong key would now and then
  // end in bytes that happen to look like valid padding.
  Bytes otherKeyGolden = Concat(HexDecode(kIvHex), HexDecode(kGolden[0].cipherHex));

  struct Case {
    const char* what;
    Bytes data;
    std::string key;
  };
  const Case cases[] = {
      {"empty", {}, std::string(kKeyText)},
      {"15 bytes", Bytes(15, 1), std::string(kKeyText)},
      {"a vector and no block", Bytes(16, 1), std::string(kKeyText)},
      {"31 bytes", Bytes(31, 1), std::string(kKeyText)},
      {"not whole blocks", Bytes(good.begin(), good.end() - 1), std::string(kKeyText)},
      {"33 bytes", Concat(good, Bytes(1, 0)), std::string(kKeyText)},
      {"bad padding", flippedPadding, std::string(kKeyText)},
      {"another key", otherKeyGolden, "AnotherKey-0123456789-abcdefghij"},
  };
  for (const auto& c : cases) {
    EXPECT_THROW(DecryptText(c.key, c.data), CryptographicException) << c.what;
  }
  // The loop above already requires this input to throw; here only the message and the type name
  // are pinned.
  try {
    DecryptText(kKeyText, flippedPadding);
  } catch (const CryptographicException& e) {
    EXPECT_STREQ(e.what(), "Padding is invalid and cannot be removed.");
    EXPECT_STREQ(e.TypeName(), "CryptographicException");
  }
}

// Key lengths of 5 and 33 and a vector of 8 bytes are refused as bad arguments, not as damaged
// data. The 32 bytes given to DecryptText are a valid size, so the key is what is wrong there.
TEST(CryptoAes, KeyMustBe32Bytes) {
  EXPECT_THROW(EncryptText("short", "{}"), ArgumentException);
  EXPECT_THROW(DecryptText(std::string(33, 'k'), Bytes(32, 0)), ArgumentException);
  EXPECT_THROW(AesCbcEncrypt(AsBytes(kKeyText), AsBytes("{}"), Bytes(8, 0)), ArgumentException);
}

TEST(CryptoBase64, Rfc4648Vectors) {
  // The plain texts are std::string and not char pointers because the last one starts with a zero
  // byte, which needs its length of 3 stated.
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},          {"f", "Zg=="},         {"fo", "Zm8="},
      {"foo", "Zm9v"},   {"foob", "Zm9vYg=="},  {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"}, {std::string("\x00\xff\xfe", 3), "AP/+"},  // from the base64 command
  };
  for (const auto& [plain, text] : cases) {
    EXPECT_EQ(Base64Encode(AsBytes(plain)), text);
    EXPECT_EQ(AsString(Base64Decode(text)), plain);
  }
  // Spaces and line breaks are skipped even inside a group of four characters.
  EXPECT_EQ(AsString(Base64Decode(" Zm9v\r\nYmE=\n")), "fooba");
}

TEST(CryptoBase64, MalformedTextRaisesFormatException) {
  // These cover incomplete groups, too much padding, padding at the front, data after padding, a
  // character outside the alphabet, the "-" of the URL alphabet, and bytes above 0x7F.
  const char* cases[] = {"Zg=", "Z", "Zg===", "Z===", "====", "Zm9v!A==", "=Zg=", "Zg==Zg==", "Zm-v", "Zm9v\x80\x80\x80\x80"};
  for (const char* c : cases) EXPECT_THROW(Base64Decode(c), FormatException) << c;
}

TEST(CryptoRandom, GuidsAreVersion4InLowerCase) {
  // The third group must start with the version digit 4, and the fourth with 8, 9, a or b, whose
  // top two bits are the variant 10.
  const std::regex form("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    std::string g = NewGuid();
    EXPECT_TRUE(std::regex_match(g, form)) << g;
    seen.insert(g);
  }
  // A set drops duplicates, so 200 entries mean that no id was repeated.
  EXPECT_EQ(seen.size(), 200u);
}

TEST(CryptoRandom, RandomBytesHaveTheAskedSizeAndDiffer) {
  EXPECT_TRUE(RandomBytes(0).empty());
  Bytes a = RandomBytes(32), b = RandomBytes(32);
  EXPECT_EQ(a.size(), 32u);
  EXPECT_NE(a, b);
}

TEST(Encoding, Utf8Helpers) {
  struct Case {
    std::string text;
    bool valid;
    std::string ascii;
  };
  const Case cases[] = {
      {"plain", true, "plain"},
      {"\xC3\xA9t\xC3\xA9", true, "?t?"},
      {"\xE2\x82\xAC", true, "?"},
      {"\xF0\x9F\x98\x80", true, "?"},
      {"\xC0\xAF", false, "??"},          // overlong "/"
      {"\xED\xA0\x80", false, "???"},     // a surrogate
      {"\xF4\x90\x80\x80", false, "????"},  // past U+10FFFF
      {"a\xE2\x82", false, "a??"},        // cut short
      {"\x80", false, "?"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(encoding::IsValidUtf8(c.text), c.valid) << c.ascii;
    EXPECT_EQ(encoding::ToAscii(c.text), c.ascii);
  }
  // The stray byte is replaced by U+FFFD, which is EF BF BD in UTF-8, and the valid character
  // after it is kept.
  EXPECT_EQ(encoding::SanitizeUtf8("a\xFF" "b\xC3\xA9"), "a\xEF\xBF\xBD" "b\xC3\xA9");
  EXPECT_EQ(encoding::StripUtf8Bom("\xEF\xBB\xBFx"), "x");
  // Two of the mark's three bytes are not a mark, so the text comes back unchanged.
  EXPECT_EQ(encoding::StripUtf8Bom("\xEF\xBBx"), "\xEF\xBBx");
}
