/*
 * Pins down how records declared with the PALVEX_JSON macros become JSON text and how they are
 * read back. The record types at the top supply the field kinds; the tests write them with ToJson,
 * read them with FromJson or FromJsonOverwrite, and compare exact texts, field values or error
 * messages. Text can be read straight into a record or through a parsed document, and both routes
 * have to agree. A fresh record begins with its initialisers, which show through where a member is
 * absent or null, while ZeroFields clears them. The tests share no state, so their order does not
 * matter.
 */
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/platform/json_document.h"

using engine::json::FromJson;
using engine::json::FromJsonOverwrite;
using engine::json::JsonException;
using engine::json::ToJson;

namespace wire {

// Registered with names, so it is written as a name and read from a name or a number. Names match
// by exact case, and a value without a name is written as its number.
enum class ExternalLoginProvider : int32_t { None = 0, facebook = 1, google = 2, apple = 3 };
PALVEX_JSON_ENUM_NAMES(ExternalLoginProvider, {{ExternalLoginProvider::None, "None"},
                                               {ExternalLoginProvider::facebook, "facebook"},
                                               {ExternalLoginProvider::google, "google"},
                                               {ExternalLoginProvider::apple, "apple"}})

enum class GearType : int32_t { None = 0, Weapon = 1, Armor = 2, Boots = 3 };  // travels as a number

struct Resource {
  int32_t resource_id = 0;
  int32_t resource_subtype_id = 0;
  int32_t amount = 0;
  PALVEX_JSON_FIELDS(Resource, resource_id, resource_subtype_id, amount)
};

struct OwnedChest {
  int32_t owned_chest_id = 0;
  int32_t chest_id = 0;
  int32_t seconds_until_expired = 0;
  PALVEX_JSON_FIELDS(OwnedChest, owned_chest_id, chest_id, seconds_until_expired)
};

struct ClaimedGood {
  std::vector<Resource> claimed_resources;
  // The optional keeps "no list" apart from "an empty list": the first is written as null, the
  // second as [].
  std::optional<std::vector<OwnedChest>> claimed_chests;
  PALVEX_JSON_FIELDS(ClaimedGood, claimed_resources, claimed_chests)
};

struct MagicMeta {
  std::vector<int32_t> salt_indices;
  std::string magic_token;
  PALVEX_JSON_FIELDS(MagicMeta, salt_indices, magic_token)
};

struct StartNewVSBattle {
  int32_t tickets = 0;
  MagicMeta magic_meta;
  PALVEX_JSON_FIELDS(StartNewVSBattle, tickets, magic_meta)
};

struct StartBattleByCE : StartNewVSBattle {
  int32_t combat_energy = 0;
  // The macro also takes the base type, whose fields are written before this one and read and
  // zeroed along with it.
  PALVEX_JSON_FIELDS_DERIVED(StartBattleByCE, StartNewVSBattle, combat_energy)
};

struct ExternalLogin {
  ExternalLoginProvider provider = ExternalLoginProvider::None;
  std::optional<std::string> id_token;
  GearType favourite = GearType::None;
  PALVEX_JSON_FIELDS(ExternalLogin, provider, id_token, favourite)
};

struct VoidResponse {
  PALVEX_JSON_EMPTY(VoidResponse)
};

}  // namespace wire

namespace {

// A countdown-like type that is not a serialisable record.
struct Countdown {
  // Tests look for this 12: a read must leave it alone, and ZeroFields must bring it back.
  double seconds = 12;
  PALVEX_JSON_NOT_SERIALIZED
};

// Four fields that never travel sit between two that do, so the tests also show that skipping them
// leaves the commas right.
struct CacheRecord {
  int32_t id = 0;
  Countdown countdown;
  std::map<int32_t, int32_t> byId;
  std::unordered_map<std::string, float> byName;
  std::vector<Countdown> timers;
  float ratio = 0;
  PALVEX_JSON_FIELDS(CacheRecord, id, countdown, byId, byName, timers, ratio)
};

struct Floats {
  std::vector<float> values;
  double precise = 0;
  PALVEX_JSON_FIELDS(Floats, values, precise)
};

// Each initialiser differs from the zero value of its type, so a test can tell a field that kept
// its initial value from one that was cleared.
struct Setting {
  bool music = true;
  float volume = 0.8f;
  std::string language = "English";
  std::vector<int32_t> seen{1, 2};
  wire::Resource last{3, 0, 9};
  PALVEX_JSON_FIELDS(Setting, music, volume, language, seen, last)
};

// Contains itself, so a text can nest as deep as a test wants. Each level of kids adds two levels
// of JSON, an object and an array.
struct Nested {
  std::vector<Nested> kids;
  PALVEX_JSON_FIELDS(Nested, kids)
};

// Mixes integers of 8, 32 and 64 bits with a float, a text, a list, a fixed array and a nested
// record, so one type serves for the range, shape and agreement tests.
struct Row {
  int32_t id = 0;
  std::string name;
  float value = 0;
  bool active = false;
  std::vector<int32_t> tags;
  wire::Resource res;
  int64_t big = 0;
  uint8_t small = 0;
  std::array<int32_t, 2> pair{};
  PALVEX_JSON_FIELDS(Row, id, name, value, active, tags, res, big, small, pair)
};

}  // namespace

TEST(JsonWrite, NestedRecordsArraysAndOptionals) {
  wire::ClaimedGood g;
  g.claimed_resources = {{1, 0, 50}, {12, 3, 2}};
  EXPECT_EQ(ToJson(g),
            R"({"claimed_resources":[{"resource_id":1,"resource_subtype_id":0,"amount":50},)"
            R"({"resource_id":12,"resource_subtype_id":3,"amount":2}],"claimed_chests":null})");
  // Gives the optional an empty list, which changes the output from null to [].
  g.claimed_chests.emplace();
  EXPECT_EQ(ToJson(g), R"({"claimed_resources":[{"resource_id":1,"resource_subtype_id":0,"amount":50},)"
                       R"({"resource_id":12,"resource_subtype_id":3,"amount":2}],"claimed_chests":[]})");
  EXPECT_EQ(ToJson(wire::VoidResponse{}), "{}");
  EXPECT_EQ(ToJson(std::vector<wire::Resource>{}), "[]");
}

TEST(JsonWrite, DerivedRecordWritesBaseFieldsFirst) {
  wire::StartBattleByCE b;
  b.tickets = 3;
  b.magic_meta = {{1, 5, 15}, "tok"};
  b.combat_energy = 6;
  EXPECT_EQ(ToJson(b), R"({"tickets":3,"magic_meta":{"salt_indices":[1,5,15],"magic_token":"tok"},"combat_energy":6})");
}

TEST(JsonWrite, EnumsAsNamesOrNumbers) {
  wire::ExternalLogin l{wire::ExternalLoginProvider::google, std::string("abc"), wire::GearType::Boots};
  EXPECT_EQ(ToJson(l), R"({"provider":"google","id_token":"abc","favourite":3})");
  l.provider = wire::ExternalLoginProvider::None;
  l.id_token.reset();
  EXPECT_EQ(ToJson(l), R"({"provider":"None","id_token":null,"favourite":3})");
  l.provider = static_cast<wire::ExternalLoginProvider>(7);  // no name: its number
  // An empty text is still a value and is written as "", unlike the reset optional above, which
  // became null.
  l.id_token = "";
  EXPECT_EQ(ToJson(l), R"({"provider":7,"id_token":"","favourite":3})");
}

TEST(JsonWrite, FloatsInTheirShortestForm) {
  // Shortest digits that give the same float (checked independently by a float32 round trip).
  const std::pair<float, const char*> cases[] = {
      {0.1f, "0.1"},
      {0.3f, "0.3"},
      {1.1f, "1.1"},
      {-2.5f, "-2.5"},
      {3.0f, "3.0"},  // integral floats keep a ".0"
      {0.0f, "0.0"},
      {16777216.0f, "16777216.0"},
      {1e10f, "10000000000.0"},
      {1e16f, "1e+16"},
      {1e20f, "1e+20"},
      {3.4028235e38f, "3.4028235e+38"},
      {123456.789f, "123456.79"},
      {0.0001f, "0.0001"},
      {1.5e-5f, "1.5e-05"},
      {1e-7f, "1e-07"},
      {1e-45f, "1e-45"},
      {std::numeric_limits<float>::quiet_NaN(), "null"},
      {std::numeric_limits<float>::infinity(), "null"},
  };
  // Each float is written as the sole element of a list, so the expected text is its digits in a
  // fixed frame. Large and small magnitudes switch to an exponent: 1e10 is written out, 1e16 is
  // not. NaN and infinity have no JSON form and become null.
  for (const auto& [f, text] : cases) {
    Floats r;
    r.values = {f};
    EXPECT_EQ(ToJson(r), std::string(R"({"values":[)") + text + R"(],"precise":0.0})") << text;
  }
  Floats d;
  // The double gets its own shortest digits. Sent through a float it would come out as
  // 0.10000000149011612.
  d.precise = 0.1;
  EXPECT_EQ(ToJson(d), R"({"values":[],"precise":0.1})");
}

TEST(JsonWrite, TextsStayUtf8AndEscapeWhatJsonNeeds) {
  // The literal is split before "e", which the hex escape would otherwise swallow. Letters beyond
  // ASCII pass through as they are; quotes, backslashes and control characters are escaped.
  wire::MagicMeta m{{}, "Gr\xC3\xBC\xC3\x9F" "e \"q\" \\ \n\t\x01"};
  EXPECT_EQ(ToJson(m), "{\"salt_indices\":[],\"magic_token\":\"Gr\xC3\xBC\xC3\x9F" "e \\\"q\\\" \\\\ \\n\\t\\u0001\"}");
  // The byte FF never occurs in UTF-8. It is replaced by U+FFFD, the bytes EF BF BD, so the output
  // stays valid text.
  m.magic_token = "bad\xFF";
  EXPECT_EQ(ToJson(m), "{\"salt_indices\":[],\"magic_token\":\"bad\xEF\xBF\xBD\"}");
}

TEST(JsonNotSerialized, NeverWrittenNeverRead) {
  CacheRecord c;
  c.id = 1;
  // The skipped fields are filled first, so their absence from the output cannot be put down to
  // their being empty.
  c.byId[1] = 2;
  c.byName["x"] = 1;
  c.timers.resize(2);
  c.ratio = 0.5f;
  EXPECT_EQ(ToJson(c), R"({"id":1,"ratio":0.5})");

  CacheRecord r;
  r.byId[9] = 9;
  // The text has members for the skipped fields, some of the wrong shape, such as a list for
  // byName and a number for timers. They raise no error because they are treated like unknown
  // members.
  FromJsonOverwrite(R"({"id":2,"countdown":{"seconds":1},"byId":{"1":2},"byName":[],"timers":7,"ratio":2})", r);
  EXPECT_EQ(r.id, 2);
  EXPECT_EQ(r.countdown.seconds, 12);
  // The entry put in before the read is still there and the text's own entry was not added.
  EXPECT_EQ(r.byId, (std::map<int32_t, int32_t>{{9, 9}}));
  EXPECT_TRUE(r.timers.empty());
  EXPECT_EQ(r.ratio, 2.0f);
}

TEST(JsonRead, MissingMembersKeepInitialValuesUnknownOnesAreIgnored) {
  Setting s = FromJson<Setting>("{}");
  EXPECT_TRUE(s.music);
  EXPECT_EQ(s.volume, 0.8f);
  EXPECT_EQ(s.language, "English");
  EXPECT_EQ(s.seen, (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(s.last.amount, 9);

  // Unknown members are passed over whole, with whatever is nested in them. A nested record is
  // filled member by member, so last takes amount 4 and keeps its initial resource_id of 3.
  s = FromJson<Setting>(R"({"zzz":[1,{"a":null}],"music":false,"volume":null,"last":{"amount":4,"extra":"x"},"more":{}})");
  EXPECT_FALSE(s.music);
  EXPECT_EQ(s.volume, 0.8f);  // null reads as missing
  EXPECT_EQ(s.last.resource_id, 3);
  EXPECT_EQ(s.last.amount, 4);
  EXPECT_EQ(s.language, "English");

  // A byte-order mark before the text is skipped.
  EXPECT_FALSE(FromJson<Setting>("\xEF\xBB\xBF{\"music\":false}").music);
}

TEST(JsonRead, DerivedRecordReadsBaseAndOwnFields) {
  auto b = FromJson<wire::StartBattleByCE>(
      R"({"tickets":3,"magic_meta":{"salt_indices":[1,5],"magic_token":"t"},"combat_energy":6})");
  EXPECT_EQ(b.tickets, 3);
  EXPECT_EQ(b.magic_meta.salt_indices, (std::vector<int32_t>{1, 5}));
  EXPECT_EQ(b.magic_meta.magic_token, "t");
  EXPECT_EQ(b.combat_energy, 6);
  // Members in any order.
  auto c = FromJson<wire::StartBattleByCE>(R"({"combat_energy":2,"magic_meta":{"magic_token":"u"},"tickets":1})");
  EXPECT_EQ(c.tickets, 1);
  EXPECT_EQ(c.combat_energy, 2);
  EXPECT_EQ(c.magic_meta.magic_token, "u");
}

TEST(JsonRead, EnumsFromNamesOrNumbers) {
  using wire::ExternalLoginProvider;
  EXPECT_EQ(FromJson<wire::ExternalLogin>(R"({"provider":"google"})").provider, ExternalLoginProvider::google);
  EXPECT_EQ(FromJson<wire::ExternalLogin>(R"({"provider":"apple"})").provider, ExternalLoginProvider::apple);
  EXPECT_EQ(FromJson<wire::ExternalLogin>(R"({"provider":1})").provider, ExternalLoginProvider::facebook);
  EXPECT_EQ(FromJson<wire::ExternalLogin>(R"({"favourite":2})").favourite, wire::GearType::Armor);
  // Names must match exactly, case included, and a boolean does not stand for a number. GearType
  // has no registered names, so a text is refused there, and a fraction is no enumeration value.
  const char* bad[] = {
      R"({"provider":"twitter"})", R"({"provider":"Google"})", R"({"provider":""})",
      R"({"provider":true})",      R"({"favourite":"Armor"})", R"({"favourite":1.5})",
  };
  for (const char* text : bad) EXPECT_THROW(FromJson<wire::ExternalLogin>(text), JsonException) << text;
}

TEST(JsonRead, OptionalTellsAbsentFromEmpty) {
  EXPECT_FALSE(FromJson<wire::ExternalLogin>("{}").id_token.has_value());
  EXPECT_FALSE(FromJson<wire::ExternalLogin>(R"({"id_token":null})").id_token.has_value());
  auto empty = FromJson<wire::ExternalLogin>(R"({"id_token":""})").id_token;
  ASSERT_TRUE(empty.has_value());
  EXPECT_EQ(*empty, "");
  // A claim without claimed_chests has no list; an empty one has an empty list.
  EXPECT_FALSE(FromJson<wire::ClaimedGood>(R"({"claimed_resources":[]})").claimed_chests.has_value());
  auto chests = FromJson<wire::ClaimedGood>(R"({"claimed_chests":[]})").claimed_chests;
  ASSERT_TRUE(chests.has_value());
  EXPECT_TRUE(chests->empty());
}

TEST(JsonRead, NumbersIntoFieldsOfEachWidth) {
  // 2.0 is accepted for an integer because it is whole. 9007199254740993 is 2^53 + 1, which no
  // double can hold; a reader that went through a double would return a value ending in 992. 255
  // is the largest value of small.
  auto r = FromJson<Row>(R"({"id":2.0,"value":3,"big":9007199254740993,"small":255,"pair":[1,null],"tags":[4,null]})");
  EXPECT_EQ(r.id, 2);
  EXPECT_EQ(r.value, 3.0f);
  EXPECT_EQ(r.big, 9007199254740993LL);
  EXPECT_EQ(r.small, 255);
  EXPECT_EQ(r.pair, (std::array<int32_t, 2>{1, 0}));
  EXPECT_EQ(r.tags, (std::vector<int32_t>{4, 0}));  // a null element is an element at its initial value
  EXPECT_EQ(FromJson<Row>(R"({"id":-2147483648})").id, std::numeric_limits<int32_t>::min());
  EXPECT_EQ(FromJson<Row>(R"({"value":0.1})").value, 0.1f);
  // A number too large for a float becomes infinity, whereas one too large for an integer field is
  // an error.
  EXPECT_EQ(FromJson<Row>(R"({"value":1e39})").value, std::numeric_limits<float>::infinity());
  EXPECT_EQ(FromJson<Row>(R"({"value":-1e39})").value, -std::numeric_limits<float>::infinity());
}

TEST(JsonRead, MalformedOrWrongShapeRaises) {
  struct Case {
    const char* text;
    // A piece of the expected message. Checking it proves that the text failed for the intended
    // reason and that the error names the right field or element.
    const char* mentions;
  };
  // The range cases lie just outside or clearly beyond the limits: -2147483649 is one below the
  // smallest 32-bit value, 256 one above the largest of 8 bits, and 1e19 exceeds 2^63 - 1, about
  // 9.22e18.
  const Case cases[] = {
      {"", "parse error"},
      {"{", "parse error"},
      {R"({"id":})", "parse error"},
      {R"({"id":1,})", "parse error"},
      {"{'id':1}", "parse error"},
      {"\xFF", "parse error"},
      {"null", "should be an object but is null"},
      {"[1]", "should be an object but is array"},
      {"42", "should be an object"},
      {R"({"id":"3"})", "'id' should be a number but is string"},
      {R"({"id":1.5})", "'id' should be a whole number"},
      {R"({"id":3000000000})", "does not fit"},
      {R"({"id":-2147483649})", "does not fit"},
      {R"({"id":1e10})", "does not fit"},
      {R"({"big":1e19})", "does not fit"},
      {R"({"big":18446744073709551615})", "does not fit"},
      {R"({"small":256})", "does not fit"},
      {R"({"small":-1})", "does not fit"},
      {R"({"name":3})", "'name' should be a string"},
      {R"({"value":"x"})", "'value' should be a number"},
      {R"({"active":1})", "'active' should be a boolean"},
      {R"({"tags":{}})", "'tags' should be an array"},
      {R"({"tags":[1,"a"]})", "element 1 of 'tags'"},
      {R"({"res":[]})", "'res' should be an object"},
      {R"({"res":{"amount":"x"}})", "'amount' should be a number"},
      {R"({"pair":[1]})", "should hold 2 elements"},
  };
  for (const auto& c : cases) {
    try {
      FromJson<Row>(c.text);
      // Reached when the read did not throw, which would otherwise pass unnoticed.
      ADD_FAILURE() << "no error for " << c.text;
    } catch (const JsonException& e) {
      EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << c.text << " -> " << e.what();
    }
  }
  // The first element is good and the second is a number; one bad element fails the whole list.
  EXPECT_THROW(FromJson<std::vector<wire::Resource>>(R"([{"amount":1},3])"), JsonException);
}

TEST(JsonRead, TheFastReaderAndTheDocumentReaderAgree) {
  // Record texts are read by simdjson; documents (FromJsonValue) by the parser behind Parse. Every
  // text reads the same through both, errors word for word.
  const char* texts[] = {
      R"({"id":7,"name":"x","value":1.5,"active":true,"tags":[1,2],"res":{"amount":3},"big":-4,"small":9,"pair":[5,6]})",
      R"({"zzz":{"a":[1,{"b":null}]},"pair":[null,2],"id":2.0})",
      R"({"name":"first","name":"second","res":{"amount":1},"res":{"resource_id":4}})",  // the last member of a name
                                                                                         // counts
      R"({"tags":[1,"a"]})",
      R"({"res":{"amount":"x"}})",
      R"({"name":3,"id":"x"})",  // the first field in declared order reports, whatever the text's order
      R"({"id":18446744073709551616})",
      R"({"big":-9223372036854775809})",
      R"({"value":1e-400,"id":-0})",
      R"({"res":{"amount":1,"resource_id":2},"tags":[3]})",  // a nested record out of order
      R"({"id":null,"id":5})",
      R"({"id":5,"id":null})",       // the last member is null: the field keeps its initial value
      R"({"tags":[1,2],"id":"x"})",  // out of order and wrong: the error is the declared order's
      R"({"id":1,"zzz":[{"id":"x"}],"name":"n","tags":[1],"xyz":2})",
      "[1]",
      R"("text")",
  };
  for (const char* text : texts) {
    // Both messages stay empty when a read succeeds, so one comparison covers equal success, equal
    // errors and the case where just one route fails.
    std::string fast, document;
    // A read that throws assigns nothing, so the record keeps its initial values and the
    // comparison of the two still holds.
    Row a, b;
    try {
      a = FromJson<Row>(text);
    } catch (const JsonException& e) {
      fast = e.what();
    }
    try {
      b = engine::json::FromJsonValue<Row>(engine::json::Parse(text));
    } catch (const JsonException& e) {
      document = e.what();
    }
    EXPECT_EQ(fast, document) << text;
    EXPECT_EQ(ToJson(a), ToJson(b)) << text;
  }
  auto r = FromJson<Row>(R"({"name":"first","name":"second","res":{"amount":1},"res":{"resource_id":4}})");
  EXPECT_EQ(r.name, "second");
  EXPECT_EQ(r.res.resource_id, 4);
  EXPECT_EQ(r.res.amount, 0);  // the earlier "res" is not read at all
}

// Names of the lengths that member names are compared at (a word holds the length and 4 bytes,
// then 8 bytes each; names past 28 bytes are compared as texts), each a prefix of the next.
struct NameLengths {
  // The names are 1, 4, 5, 12, 13, 20, 28, 29 and 40 bytes long. 4, 12, 20 and 28 fill their words
  // exactly, while 5, 13 and 29 spill one byte into the next step of the comparison.
  int32_t a = 0;
  int32_t abcd = 0;
  int32_t abcde = 0;
  int32_t abcdefghijkl = 0;
  int32_t abcdefghijklm = 0;
  int32_t abcdefghijklmnopqrst = 0;
  int32_t abcdefghijklmnopqrstuvwxyzAB = 0;
  int32_t abcdefghijklmnopqrstuvwxyzABC = 0;
  int32_t abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMN = 0;
  PALVEX_JSON_FIELDS(NameLengths, a, abcd, abcde, abcdefghijkl, abcdefghijklm, abcdefghijklmnopqrst,
                     abcdefghijklmnopqrstuvwxyzAB, abcdefghijklmnopqrstuvwxyzABC,
                     abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMN)
};

TEST(JsonRead, MemberNamesMatchWholeAtEveryLength) {
  // Listed in the order of the fields, so that the name at index i expects the value i + 1.
  const std::vector<std::string> names = {"a",
                                          "abcd",
                                          "abcde",
                                          "abcdefghijkl",
                                          "abcdefghijklm",
                                          "abcdefghijklmnopqrst",
                                          "abcdefghijklmnopqrstuvwxyzAB",
                                          "abcdefghijklmnopqrstuvwxyzABC",
                                          "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMN"};
  // After each member, names that differ from it in the last byte or the first, or that extend
  // it by one byte (none of them a field): each is ignored (taken for the field, it would be its
  // last member), and each field reads its own member.
  std::string text = "{";
  // For "abcd" this appends "abcd":2 and then "abc_", "_bcd" and "abcd_", each with 99. A 99 in
  // the result would thus show that a near miss was taken for the field.
  for (size_t i = 0; i < names.size(); ++i) {
    std::string last = names[i], first = names[i];
    last.back() = '_';
    first.front() = '_';
    text += "\"" + names[i] + "\":" + std::to_string(i + 1);
    for (const std::string& near : {last, first, names[i] + "_"}) text += ",\"" + near + "\":99";
    text += i + 1 < names.size() ? "," : "}";
  }
  // The same text goes through both readers, since each has to match names in full.
  for (const auto& r :
       {FromJson<NameLengths>(text), engine::json::FromJsonValue<NameLengths>(engine::json::Parse(text))}) {
    EXPECT_EQ(ToJson(r), R"({"a":1,"abcd":2,"abcde":3,"abcdefghijkl":4,"abcdefghijklm":5,"abcdefghijklmnopqrst":6,)"
                         R"("abcdefghijklmnopqrstuvwxyzAB":7,"abcdefghijklmnopqrstuvwxyzABC":8,)"
                         R"("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMN":9})")
        << text;
  }
}

TEST(JsonRead, TextsOnlyTheFullParserTakesReadTheSame) {
  // Texts simdjson does not take as they stand; Parse reads them, and so do the records, alike.
  EXPECT_EQ(FromJson<Row>("\xEF\xBB\xBF{\"id\":3}").id, 3);
  // The number is 2^64, one more than an unsigned 64-bit integer holds, yet a double represents it
  // exactly.
  EXPECT_EQ(FromJson<Floats>(R"({"precise":18446744073709551616})").precise, 18446744073709551616.0);
  // The length is given because the text contains a zero byte: 8 bytes of JSON, the zero, and 9
  // bytes after it. Reading ends at the zero, and the rest is no error.
  EXPECT_EQ(FromJson<Row>(std::string_view("{\"id\":4}\0 trailing", 18)).id, 4);
  // Parse keeps an integer beyond 64 bits as the nearest double: -2^63 here, which fits.
  EXPECT_EQ(FromJson<Row>(R"({"big":-9223372036854775809})").big, std::numeric_limits<int64_t>::min());
}

TEST(JsonRead, TextsEndingNextToUnmappedMemoryRead) {
  // The parser reads some bytes past a text's end: a text that ends just before a page that may
  // not be read, at every distance up to past that read-ahead, must read without touching it.
  const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  // Two neighbouring pages are mapped, and the second is then closed to all access, so a single
  // byte read across the border stops the test with a fault.
  void* map = mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(map, MAP_FAILED);
  ASSERT_EQ(mprotect(static_cast<char*>(map) + page, page, PROT_NONE), 0);
  const std::string text = R"({"resource_id":7,"resource_subtype_id":8,"amount":9})";
  for (std::size_t gap = 0; gap <= 128; ++gap) {
    // Places the text so that its last byte lies gap bytes before the closed page; at gap 0 it
    // touches the border. No terminating zero is copied, and from gap 1 on the bytes behind the
    // text hold braces from earlier rounds, so just the given length marks the end.
    char* at = static_cast<char*>(map) + page - gap - text.size();
    std::memcpy(at, text.data(), text.size());
    const auto r = FromJson<wire::Resource>(std::string_view(at, text.size()));
    // Folds the three fields into one number: 7 × 100 + 8 × 10 + 9 = 789.
    EXPECT_EQ(r.resource_id * 100 + r.resource_subtype_id * 10 + r.amount, 789) << gap;
  }
  munmap(map, 2 * page);
}

TEST(JsonRead, ReadsOnSeveralThreadsAtOnce) {
  // Forty rows with distinct ids and names, so a mix-up between threads would change the text.
  std::vector<Row> rows(40);
  for (size_t i = 0; i < rows.size(); ++i) rows[i].id = static_cast<int32_t>(i), rows[i].name = "row " + std::to_string(i);
  const std::string text = ToJson(rows);
  std::vector<std::thread> threads;
  std::atomic<int> mismatches{0};
  for (int t = 0; t < 4; ++t) {
    // Each thread reads the shared text 50 times into records of its own and writes them out
    // again. Buffers shared between calls without protection could show up as a mismatch; the
    // counter is atomic because several threads may raise it.
    threads.emplace_back([&] {
      for (int k = 0; k < 50; ++k) {
        if (ToJson(FromJson<std::vector<Row>>(text)) != text) ++mismatches;
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(mismatches.load(), 0);
}

TEST(JsonRead, ErrorsNeverQuoteTheContent) {
  // A damaged login cache holds a bearer token; what the reader says about it goes to the log.
  const std::string token = "eyMoyKrdCtPIZbI2AzR4LSSQOQ";
  struct Case {
    std::string text;
    const char* mentions;
  };
  // Each text breaks at a different place around the token: an open quote, a bare word, a missing
  // comma, an unknown escape, and a number out of range beside it.
  const Case cases[] = {
      {R"({"magic_token":")" + token, "missing closing quote"},
      {R"({"magic_token":)" + token + "}", "invalid literal"},
      {R"({"magic_token":")" + token + R"(" "salt_indices":[]})", "parse error"},
      {R"({"magic_token":")" + token + R"(\q"})", "backslash"},
      {R"({"tickets":31415926535, "magic_meta":{"magic_token":")" + token + R"("}})", "does not fit a 32-bit integer"},
  };
  for (const auto& c : cases) {
    try {
      FromJson<wire::StartNewVSBattle>(c.text);
      ADD_FAILURE() << "no error for " << c.text;
    } catch (const JsonException& e) {
      const std::string message = e.what();
      EXPECT_EQ(message.find("SECRET"), std::string::npos) << message;
      EXPECT_EQ(message.find("eyJ"), std::string::npos) << message;
      // Numbers from the text are content as well, so the range error names the width that was
      // exceeded and not the value.
      EXPECT_EQ(message.find("31415926535"), std::string::npos) << message;
      EXPECT_NE(message.find(c.mentions), std::string::npos) << message;
    }
  }
  try {
    // An unknown enumeration name must also be reported without repeating it.
    FromJson<wire::ExternalLogin>(R"({"provider":")" + token + R"("})");
    ADD_FAILURE() << "an unknown provider name was read";
  } catch (const JsonException& e) {
    EXPECT_EQ(std::string(e.what()).find("SECRET"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("no name of the enumeration"), std::string::npos) << e.what();
  }
}

// An array nested `depth` levels deep, built without recursion.
engine::json::Json DeepArray(int depth) {
  engine::json::Json j = engine::json::Json::array();
  // Counts from 1 because j already is one level: depth 3 wraps it twice and gives [[[]]]. Moving
  // j keeps each step short; copying would walk the whole nest every time.
  for (int i = 1; i < depth; ++i) {
    engine::json::Json outer = engine::json::Json::array();
    outer.push_back(std::move(j));
    j = std::move(outer);
  }
  return j;
}

TEST(JsonDepth, ReadingAndWritingAreBounded) {
  using engine::json::kMaxDepth;
  // Builds the text directly, so text(3) is [[[]]]; no parser or writer is needed to make it.
  auto text = [](int depth) { return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']'); };
  EXPECT_NO_THROW(engine::json::Parse(text(kMaxDepth)));
  EXPECT_THROW(engine::json::Parse(text(kMaxDepth + 1)), JsonException);
  // A million levels would exhaust the stack of a reader that recursed first and checked later.
  EXPECT_THROW(engine::json::Parse(text(1000000)), JsonException);
  // A record's text is bounded the same way, with the same error.
  std::string deep, shallow;
  // Each round opens an object and an array, so half of the 256 permitted levels gives 128 rounds
  // and lands exactly on the bound.
  for (int i = 0; i < kMaxDepth / 2; ++i) shallow += R"({"kids":[)";
  for (int i = 0; i < kMaxDepth / 2; ++i) shallow += "]}";
  EXPECT_NO_THROW(engine::json::FromJson<Nested>(shallow));
  // One more array around it makes 257 levels, the first depth that is refused.
  deep = "[" + shallow + "]";
  try {
    engine::json::FromJson<std::vector<Nested>>(deep);
    ADD_FAILURE() << "a text nesting deeper than the bound was read";
  } catch (const JsonException& e) {
    EXPECT_NE(std::string(e.what()).find("deeper than 256 levels"), std::string::npos) << e.what();
  }
  // Brackets inside texts are no nesting.
  EXPECT_NO_THROW(engine::json::Parse("{\"a\":\"" + std::string(1000, '[') + "\\\"{\"}"));

  EXPECT_EQ(engine::json::Dump(DeepArray(3)), "[[[]]]");
  EXPECT_NO_THROW(engine::json::Dump(DeepArray(kMaxDepth)));
  EXPECT_THROW(engine::json::Dump(DeepArray(kMaxDepth + 1)), JsonException);
  // The writer would recurse a million times.
  EXPECT_THROW(engine::json::Dump(DeepArray(1000000)), JsonException);
  engine::json::Json object = engine::json::Json::object();
  // The list alone is as deep as allowed, and the object around it adds the level too many.
  // Objects therefore count like arrays.
  object["list"] = DeepArray(kMaxDepth);
  EXPECT_THROW(engine::json::Dump(object), JsonException);
}

TEST(JsonZero, EveryFieldTakesItsZeroValue) {
  Setting s;  // initialisers: music on, volume 0.8, "English", {1, 2}, a resource {3, 0, 9}
  // Sets fields to the zero of their type and not back to their initialisers, and goes into nested
  // records: last becomes {0, 0, 0}, not {3, 0, 9}.
  engine::json::ZeroFields(s);
  EXPECT_FALSE(s.music);
  EXPECT_EQ(s.volume, 0.0f);
  EXPECT_EQ(s.language, "");
  EXPECT_TRUE(s.seen.empty());
  EXPECT_EQ(s.last.resource_id, 0);
  EXPECT_EQ(s.last.amount, 0);

  wire::StartBattleByCE derived;
  derived.tickets = 4;
  derived.magic_meta.salt_indices = {1};
  derived.combat_energy = 5;
  // The base record's fields and those of the record within it are cleared together with the
  // derived one.
  engine::json::ZeroFields(derived);
  EXPECT_EQ(ToJson(derived), R"({"tickets":0,"magic_meta":{"salt_indices":[],"magic_token":""},"combat_energy":0})");

  Row row;
  row.pair = {1, 2};
  row.small = 3;
  engine::json::ZeroFields(row);
  EXPECT_EQ(row.pair, (std::array<int32_t, 2>{0, 0}));
  EXPECT_EQ(row.small, 0);

  wire::ExternalLogin login{wire::ExternalLoginProvider::google, "token", wire::GearType::Boots};
  // The optional ends up without a value, not with an empty text, and both enumerations go to the
  // value 0.
  engine::json::ZeroFields(login);
  EXPECT_EQ(login.provider, wire::ExternalLoginProvider::None);
  EXPECT_FALSE(login.id_token.has_value());
  EXPECT_EQ(login.favourite, wire::GearType::None);

  CacheRecord cache;
  cache.byId[1] = 2;
  cache.countdown.seconds = 1;
  // Fields that never travel are cleared too, so byId is emptied although neither the writer nor
  // the reader touches it.
  engine::json::ZeroFields(cache);
  EXPECT_TRUE(cache.byId.empty());
  EXPECT_EQ(cache.countdown.seconds, 12);  // a type of memory only takes its default
}

TEST(JsonRead, OverwriteKeepsWhatTheTextLacks) {
  Setting s;
  // These values differ from the initialisers, so the checks can tell a field left alone from one
  // reset to its start value.
  s.language = "Deutsch";
  s.seen = {7};
  FromJsonOverwrite(R"({"volume":0.25,"last":{"resource_id":5}})", s);
  EXPECT_EQ(s.volume, 0.25f);
  EXPECT_EQ(s.language, "Deutsch");
  EXPECT_EQ(s.seen, (std::vector<int32_t>{7}));
  EXPECT_EQ(s.last.resource_id, 5);
  EXPECT_EQ(s.last.amount, 9);  // nested records are overwritten member by member
}

TEST(JsonRoundTrip, TableOfRecordsReadsBackEqual) {
  std::vector<Row> rows(3);
  for (int i = 0; i < 3; ++i) {
    auto& r = rows[static_cast<size_t>(i)];
    r.id = i + 1;
    r.name = "row " + std::to_string(i);
    // Products such as 0.1f × 3 are rarely tidy decimals. The comparison below is exact, so the
    // written digits must lead back to the very same float.
    r.value = 0.1f * static_cast<float>(i + 1);
    r.active = i % 2 == 0;
    r.tags = {i, i * 2};
    r.res = {i, 1, 100 * i};
    // Gives 2^40, 2^41 and 2^42, all beyond 32 bits, so a narrowing on the way would lose the
    // value.
    r.big = 1LL << (40 + i);
    r.pair = {i, -i};
  }
  std::string text = ToJson(rows);
  auto back = FromJson<std::vector<Row>>(text);
  // Stops here if the count is wrong, because the loop indexes both lists.
  ASSERT_EQ(back.size(), rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(back[i].id, rows[i].id);
    EXPECT_EQ(back[i].name, rows[i].name);
    EXPECT_EQ(back[i].value, rows[i].value);
    EXPECT_EQ(back[i].active, rows[i].active);
    EXPECT_EQ(back[i].tags, rows[i].tags);
    EXPECT_EQ(back[i].res.amount, rows[i].res.amount);
    EXPECT_EQ(back[i].big, rows[i].big);
    EXPECT_EQ(back[i].pair, rows[i].pair);
  }
  // Writing the result again also covers the fields the loop does not compare, such as small and
  // the ids within res.
  EXPECT_EQ(ToJson(back), text);
}
