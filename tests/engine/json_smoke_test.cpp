/*
 * Takes one derived record through the JSON writer and reader to check the basic rules: base
 * fields are written first, maps are left out, absent members keep their initial values, and
 * broken or wrongly typed text throws.
 */
#include <gtest/gtest.h>

#include "engine/json.h"

namespace {
struct Inner {
  int32_t a = 1;
  float f = 0;
  PALVEX_JSON_FIELDS(Inner, a, f)
};
struct Outer {
  std::string name;
  std::vector<Inner> items;
  std::optional<std::vector<int32_t>> maybe;
  std::map<int, int> skipped;
  PALVEX_JSON_FIELDS(Outer, name, items, maybe, skipped)
};
struct Derived : Outer {
  bool flag = false;
  PALVEX_JSON_FIELDS_DERIVED(Derived, Outer, flag)
};
}  // namespace

TEST(JsonSmoke, WritesAndReads) {
  Derived d;
  d.name = "x";
  // 0.1f must come out as 0.1, not as its longer double expansion.
  d.items.push_back(Inner{2, 0.1f});
  d.skipped[1] = 2;
  EXPECT_EQ(engine::json::ToJson(d), R"({"name":"x","items":[{"a":2,"f":0.1}],"maybe":null,"flag":false})");
  auto r = engine::json::FromJson<Derived>(R"({"flag":true,"items":[{"f":2.5}],"zzz":1})");
  EXPECT_TRUE(r.flag);
  ASSERT_EQ(r.items.size(), 1u);
  EXPECT_EQ(r.items[0].a, 1);
  EXPECT_FALSE(r.maybe.has_value());
  EXPECT_THROW(engine::json::FromJson<Derived>("{"), engine::json::JsonException);
  EXPECT_THROW(engine::json::FromJson<Derived>(R"({"name":3})"), engine::json::JsonException);
}
