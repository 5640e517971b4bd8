/*
 * Checks the account records: Auth as cached JSON text, and two holders of login accounts that are
 * searched by provider. The JSON test reads a text into an Auth and writes it back, then reads a
 * shorter one. The lookup tests fill Auth::AccInfo by hand and ListSDKLoginAccount through Add,
 * then query both with the same provider enum. The last test covers the arguments that MetaData
 * refuses.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "gamedata/data/auth.h"

namespace {

using namespace Palvex::GameData::Data;
using Palvex::RestClient::Define::ExternalLoginProvider;

TEST(AuthRecords, CacheTextKeepsFieldsInOrderAndAbsentAccountAsNull) {
  Auth fresh;
  EXPECT_EQ(engine::json::ToJson(fresh), R"({"IsDeviceRegister":false,"Token":"","AccountInformation":null})");

  const char* cached =
      R"({"IsDeviceRegister":true,"Token":"tok","AccountInformation":{"Code":"ACC-9","Bound":[{"Provider":"google",)"
      R"("Name":"Anna","Email":"a@example.org","ExternalUserId":"g-77"}]}})";
  auto auth = engine::json::FromJson<Auth>(cached);
  EXPECT_TRUE(auth.IsDeviceRegister);
  ASSERT_TRUE(auth.AccountInformation.has_value());
  EXPECT_EQ(auth.AccountInformation->Bound.at(0).ExternalUserId, "g-77");
  // Writing the parsed record gives back the very text it was read from, so member names, their
  // order and spacing are part of the cache format.
  EXPECT_EQ(engine::json::ToJson(auth), cached);

  // Members absent from the text are no error: Token stays empty and the account has no value.
  auto old = engine::json::FromJson<Auth>(R"({"IsDeviceRegister":true})");
  EXPECT_TRUE(old.Token.empty());
  EXPECT_FALSE(old.AccountInformation.has_value());
}

TEST(AuthRecords, BoundAccountsAreFoundByTheProvidersMemberName) {
  Auth::AccInfo info;
  // Of two google entries the lookup returns the first, g-1. For an unbound provider
  // HaveBoundAccount answers false while GetBoundAcc throws, so ask before getting.
  info.Bound = {{"apple", "A", "", "a-1"}, {"google", "G1", "", "g-1"}, {"google", "G2", "", "g-2"}};
  EXPECT_TRUE(info.HaveBoundAccount(ExternalLoginProvider::google));
  EXPECT_TRUE(info.HaveBoundAccount(ExternalLoginProvider::apple));
  EXPECT_FALSE(info.HaveBoundAccount(ExternalLoginProvider::facebook));
  EXPECT_EQ(info.GetBoundAcc(ExternalLoginProvider::google).ExternalUserId, "g-1");
  EXPECT_THROW(info.GetBoundAcc(ExternalLoginProvider::facebook), engine::IndexOutOfRangeException);

  // The comparison is case-sensitive: "Google" does not match the member name google.
  Auth::AccInfo wrongCase;
  wrongCase.Bound = {{"Google", "", "", "g-1"}};
  EXPECT_FALSE(wrongCase.HaveBoundAccount(ExternalLoginProvider::google));
}

TEST(AuthRecords, AddingAnAccountReplacesTheOneOfItsProviderAtTheEnd) {
  ListSDKLoginAccount list;
  EXPECT_FALSE(list.HaveAccount(ExternalLoginProvider::google));
  EXPECT_FALSE(list.GetAccount(ExternalLoginProvider::google).has_value());

  SDKLoginAccount first{ExternalLoginProvider::google, "G", "", "g-1", {}};
  SDKLoginAccount apple{ExternalLoginProvider::apple, "A", "", "a-1", {}};
  SDKLoginAccount second{ExternalLoginProvider::google, "G", "", "g-2", {MetaData("id_token", "t")}};
  list.Add(first);
  list.Add(apple);
  // g-1 is removed and g-2 appended, so google, apple becomes apple, google and the size stays 2.
  list.Add(second);

  ASSERT_EQ(list.SDKLoginAccounts.size(), 2u);
  EXPECT_EQ(list.SDKLoginAccounts[0].Provider, ExternalLoginProvider::apple);
  EXPECT_EQ(list.SDKLoginAccounts[1].ExternalUserId, "g-2");
  auto got = list.GetAccount(ExternalLoginProvider::google);
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(got->ExternalUserId, "g-2");
  EXPECT_EQ(got->MetaData.at(0).Key, "id_token");
}

TEST(AuthRecords, MetaDataChecksTheKeyFirstAndThenTheValue) {
  try {
    MetaData m(std::nullopt, std::nullopt);
    ADD_FAILURE();
  } catch (const engine::ArgumentNullException& e) {
    EXPECT_EQ(e.ParamName(), "key");
  }
  try {
    MetaData m("auth_code", std::nullopt);
    ADD_FAILURE();
  } catch (const engine::ArgumentNullException& e) {
    EXPECT_EQ(e.ParamName(), "value");
  }
  MetaData m("auth_code", "c0de");
  EXPECT_EQ(m.Key, "auth_code");
  EXPECT_EQ(m.Value, "c0de");
}

}  // namespace
