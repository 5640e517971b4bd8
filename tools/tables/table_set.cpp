/*
 * Fills a TableSet from JSON texts and reports what does not fit the row records. LoadTables walks
 * the catalogue, asks the source for each text and passes it to ReadTable, which parses it into
 * the set's wrapper; ReadTableText does the same for one named table. To find misspelt members,
 * the record is written back to JSON and compared with the input by UnknownMembers. A failure is
 * reported under its own table and the remaining tables are still read.
 */
#include "tools/tables/table_set.h"

#include <fstream>
#include <sstream>

#include "engine/platform/crypto.h"
#include "engine/platform/json_document.h"

namespace Palvex::TablesTool {

namespace fs = std::filesystem;
using engine::json::Json;

namespace {

std::optional<std::string> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  return std::move(s).str();
}

}  // namespace

// Nothing is returned only when neither file exists. A file that exists but cannot be opened, or
// an encrypted one without a key text, raises instead, so that it is not reported as missing.
std::optional<std::string> FolderSource::Text(std::string_view file) {
  const fs::path plain = folder_ / (std::string(file) + ".json");
  if (fs::exists(plain)) {
    auto text = ReadFile(plain);
    if (!text) throw engine::IOException("cannot read " + plain.string());
    return text;
  }
  const fs::path encrypted = folder_ / (std::string(file) + std::string(Tables::kTableExtension));
  if (!fs::exists(encrypted)) return std::nullopt;
  if (!keyText_) throw engine::ArgumentException(encrypted.string() + " is encrypted and no key was given");
  auto bytes = ReadFile(encrypted);
  if (!bytes) throw engine::IOException("cannot read " + encrypted.string());
  return engine::crypto::DecryptText(*keyText_, engine::crypto::AsBytes(*bytes));
}

std::string FolderSource::Describe(std::string_view file) const {
  return (folder_ / (std::string(file) + ".json")).string() + " or " +
         (folder_ / (std::string(file) + std::string(Tables::kTableExtension))).string();
}

// Walks both trees together. With {"Heroes":[{"Qualty":2}]} given and a known row lacking that
// name, the path grows from "Heroes" to "Heroes[0]" to "Heroes[0].Qualty", which is returned.
// Values of differing kinds are not compared here.
std::vector<std::string> UnknownMembers(const Json& given, const Json& known, const std::string& path) {
  std::vector<std::string> out;
  if (given.is_object() && known.is_object()) {
    for (const auto& [name, value] : given.items()) {
      const std::string at = path.empty() ? name : path + "." + name;
      if (!known.contains(name)) {
        out.push_back(at);
        // An unknown member is listed once, without the members inside it.
        continue;
      }
      auto inner = UnknownMembers(value, known.at(name), at);
      out.insert(out.end(), inner.begin(), inner.end());
    }
  } else if (given.is_array() && known.is_array()) {
    // The shorter array sets the end, so no index runs past the written-back tree.
    for (std::size_t i = 0; i < given.size() && i < known.size(); ++i) {
      auto inner = UnknownMembers(given[i], known[i], path + "[" + std::to_string(i) + "]");
      out.insert(out.end(), inner.begin(), inner.end());
    }
  }
  return out;
}

namespace {

// Returns whether the record was filled, not whether the table is free of problems: a missing rows
// member or unknown members are reported and the result can still be true.
template <class Row>
bool ReadTable(std::string_view text, typename Tables::Table<Row>::Wrap& into, Report& report) {
  using T = Tables::Table<Row>;
  Json doc;
  try {
    doc = engine::json::Parse(text);
  } catch (const std::exception& e) {
    report.Error(T::File, std::string("not JSON: ") + e.what());
    return false;
  }
  if (!doc.is_object()) {
    report.Error(T::File, "the table should be one JSON object");
    return false;
  }
  if (!doc.contains(std::string(T::Member))) {
    report.Error(T::File, "the table has no member \"" + std::string(T::Member) + "\"");
  }
  try {
    // Read from the text as the client reads it, which gives the record and the error that
    // reading the document gives.
    into = Tables::ReadTable<Row>(text);
  } catch (const std::exception& e) {
    report.Error(T::File, e.what());
    // The exception comes before the assignment, so `into` keeps what it held.
    return false;
  }
  for (const auto& path : UnknownMembers(doc, engine::json::Parse(Tables::WriteTable<Row>(into)))) {
    report.Error(T::File, "unknown member " + path + " (no field of " + std::string(T::RowName) + " or " +
                              std::string(T::WrapName) + " has this name)");
  }
  return true;
}

}  // namespace

bool ReadTableText(std::string_view file, std::string_view text, TableSet& set, Report& report) {
  bool found = false, ok = false;
  Tables::ForEachTable(Tables::Catalogue{}, [&]<class Row>() {
    // The catalogue walk goes on after a match; `found` makes the later calls do nothing.
    if (found || Tables::Table<Row>::File != file) return;
    found = true;
    ok = ReadTable<Row>(text, set.Wrap<Row>(), report);
    if (ok) set.MarkLoaded(file);
  });
  if (!found) report.Error(file, "no table of that name");
  return ok;
}

TableSet LoadTables(TableSource& source, Report& report) {
  TableSet set;
  Tables::ForEachTable(Tables::Catalogue{}, [&]<class Row>() {
    using T = Tables::Table<Row>;
    std::optional<std::string> text;
    try {
      text = source.Text(T::File);
    } catch (const std::exception& e) {
      // Caught for each table, so one unreadable file does not end the whole load.
      report.Error(T::File, e.what());
      return;
    }
    if (!text) {
      report.Error(T::File, "missing: no " + source.Describe(T::File));
      return;
    }
    if (ReadTable<Row>(*text, set.Wrap<Row>(), report)) set.MarkLoaded(T::File);
  });
  return set;
}

}  // namespace Palvex::TablesTool
