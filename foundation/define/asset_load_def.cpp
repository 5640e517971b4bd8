/*
 * Builds the remote bundle address from a host and a version source, both replaceable at run time.
 */
#include "foundation/define/asset_load_def.h"

#include <utility>

namespace Palvex::Define {

namespace {

struct Settings {
  std::string host = "https://storage.palvex.example/";
  std::function<std::string()> version = [] { return std::string("1.0.0"); };
};

// Created on the first call, so static initialisers in other files can use it.
Settings& S() {
  static Settings s;
  return s;
}

}  // namespace

std::string AssetLoadDef::RemoteLoadpath() {
  // Calling an empty std::function throws std::bad_function_call, so an unset source gives an
  // empty version instead.
  std::string version = S().version ? S().version() : std::string();
  return S().host + "palvex-bundle/" + "Production" + "/" + version + "/" + "Android";
}

const std::string& AssetLoadDef::RemoteHost() { return S().host; }
void AssetLoadDef::SetRemoteHost(std::string host) { S().host = std::move(host); }
void AssetLoadDef::SetAppVersionSource(std::function<std::string()> source) { S().version = std::move(source); }

}  // namespace Palvex::Define
