// Where the remote asset bundles of the build are fetched from:
//   <remote host> + "palvex-bundle/" + "Production" + "/" + <app version> + "/" + "Android".
// The host is a setting of the build; the app version is read from the version source on every
// read (the device and app information module installs the platform's version there at start).
#pragma once

#include <functional>
#include <string>

namespace Palvex::Define {

class AssetLoadDef {
 public:
  AssetLoadDef() = delete;

  // Built anew on every read.
  static std::string RemoteLoadpath();

  // The object-storage host, with scheme and a trailing "/" (a setting of the build).
  static const std::string& RemoteHost();
  static void SetRemoteHost(std::string host);
  // Where the app's version text comes from.
  static void SetAppVersionSource(std::function<std::string()> source);
};

}  // namespace Palvex::Define
