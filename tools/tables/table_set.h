// The 57 static tables as parsed by their wrapper records, and how they are read from a folder.
//
// The client's managers read each table through `Helper.ParseFromEncryptedData` into its wrapper
// and keep the wrapper's rows; this does the same for all of them at once, so that the checks can
// look at every table together. Once the managers' own loaders exist, a loader that fills a
// TableSet from them can stand in for LoadTables: the checks only read the rows.
#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/platform/json.h"
#include "gamedata/tables/catalogue.h"
#include "tools/tables/report.h"

namespace Palvex::TablesTool {

namespace Tables = ::Palvex::GameData::Tables;

namespace detail {
template <class List>
struct WrapTuple;
template <class... Rows>
struct WrapTuple<Tables::TableList<Rows...>> {
  using type = std::tuple<typename Tables::Table<Rows>::Wrap...>;
};
}  // namespace detail

class TableSet {
 public:
  template <class Row>
  const std::vector<Row>& Rows() const {
    using T = Tables::Table<Row>;
    return std::get<typename T::Wrap>(wraps_).*T::Rows;
  }
  template <class Row>
  std::vector<Row>& MutableRows() {
    using T = Tables::Table<Row>;
    return std::get<typename T::Wrap>(wraps_).*T::Rows;
  }
  template <class Row>
  typename Tables::Table<Row>::Wrap& Wrap() {
    return std::get<typename Tables::Table<Row>::Wrap>(wraps_);
  }
  // Whether the table's file was found and read (a table that failed to read holds no rows).
  bool Loaded(std::string_view file) const { return loaded_.count(std::string(file)) > 0; }
  void MarkLoaded(std::string_view file) { loaded_.insert(std::string(file)); }

 private:
  detail::WrapTuple<Tables::Catalogue>::type wraps_;
  std::set<std::string> loaded_;
};

// Where the texts of the tables come from.
class TableSource {
 public:
  virtual ~TableSource() = default;
  // The JSON text of a table (by its catalogue file name), or nothing when the table is missing.
  // Raises when the table is there but cannot be read (or decrypted).
  virtual std::optional<std::string> Text(std::string_view file) = 0;
  // Where a table is looked for, for messages.
  virtual std::string Describe(std::string_view file) const = 0;
};

// A folder holding "<file>.json" (plain) or "<file>.json.bytes" (encrypted with the key text).
// When both exist, the plain file is read.
class FolderSource : public TableSource {
 public:
  explicit FolderSource(std::filesystem::path folder, std::optional<std::string> keyText = std::nullopt)
      : folder_(std::move(folder)), keyText_(std::move(keyText)) {}
  std::optional<std::string> Text(std::string_view file) override;
  std::string Describe(std::string_view file) const override;

 private:
  std::filesystem::path folder_;
  std::optional<std::string> keyText_;
};

// Reads every table of the catalogue. Each table must be one JSON object with exactly the
// member the catalogue names, every row member must be a field of the row record (a misspelt
// member would silently read as the field's initial value in the client), and every value must
// have its field's kind. Problems go to `report`; a table with a problem of reading keeps what
// could be read (nothing when its text does not parse).
TableSet LoadTables(TableSource& source, Report& report);

// Reads one table's text (the table named by its catalogue file name) into `set`, reporting
// unknown members and read errors under the table's name. False when the name is no table of the
// catalogue or the text could not be read at all.
bool ReadTableText(std::string_view file, std::string_view text, TableSet& set, Report& report);

// The members of `given` (a JSON text's object tree) that `known` (the same tree written back by
// the record) lacks, as paths like "Heroes[3].Qualty".
std::vector<std::string> UnknownMembers(const engine::json::Json& given, const engine::json::Json& known,
                                        const std::string& path = "");

}  // namespace Palvex::TablesTool
