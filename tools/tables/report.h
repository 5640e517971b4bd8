// What the tables tool found wrong: one entry per problem, naming the table (the catalogue's file
// name) and the row or field.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Palvex::TablesTool {

struct Issue {
  std::string table;
  std::string message;
};

class Report {
 public:
  void Error(std::string_view table, std::string message) { issues_.push_back({std::string(table), std::move(message)}); }
  const std::vector<Issue>& Issues() const { return issues_; }
  bool Ok() const { return issues_.empty(); }
  // "Table: message" lines.
  std::string Text() const {
    std::string s;
    for (const auto& i : issues_) s.append(i.table).append(": ").append(i.message).append("\n");
    return s;
  }

 private:
  std::vector<Issue> issues_;
};

}  // namespace Palvex::TablesTool
