// Formula evaluation: arithmetic with precedence and brackets, powers (^), comparisons
// (< > <= >= == !=), logic (&& || !, and the conditional a ? b : c), named variables and the math
// functions the game's tables use:
//
//   one argument:  sin cos tan asin acos atan sqrt abs ln log10 exp floor ceil round clamp01
//   several:       min(a, b, ...) max(a, b, ...) pow(x, y) atan2(y, x) lerp(a, b, t)
//                  clamp(value, min, max) rand(min, max)
//
// The parser's own functions stay available too (sinh cosh tanh asinh acosh atanh log2, log as the
// natural logarithm, sign rint sum avg, the constants _pi and _e). Angles are in radians. round rounds halves to the even neighbour, like the managed runtime's
// default rounding; lerp clamps t to [0, 1]; rand draws from the engine's global generator,
// min and max included. Comparisons and logic give 1 or 0.
//
// A variable that the formula uses but nobody sets reads 0. A formula is compiled once and may be
// evaluated many times with different variable values, cheaply. Not for concurrent use: one
// Expression belongs to one thread at a time.
//
// The tables write decimal marks as commas ("1,5*level"): with ExpressionSyntax::DecimalComma
// every "," becomes "." before parsing, so such formulas cannot call the functions of several
// arguments (their separator is gone); that is the tables' rule, and those formulas never do.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/exceptions.h"

namespace engine {

// A formula that does not parse, or whose evaluation fails.
class ExpressionException : public ArgumentException {
 public:
  ExpressionException(const std::string& message, std::string formula, int position)
      : ArgumentException(message), formula_(std::move(formula)), position_(position) {}
  const char* TypeName() const override { return "ExpressionException"; }
  const std::string& Formula() const { return formula_; }
  // Position in the parsed text where the error was found, or -1.
  int Position() const { return position_; }

 private:
  std::string formula_;
  int position_;
};

enum class ExpressionSyntax {
  Standard,      // "." is the decimal mark, "," separates function arguments
  DecimalComma,  // every "," is a decimal mark (it is replaced by "." before parsing)
};

class Expression {
 public:
  // Parses the formula; ExpressionException when it does not parse.
  explicit Expression(std::string_view formula, ExpressionSyntax syntax = ExpressionSyntax::Standard);
  ~Expression();
  Expression(Expression&&) noexcept;
  Expression& operator=(Expression&&) noexcept;
  Expression(const Expression&) = delete;
  Expression& operator=(const Expression&) = delete;

  // The formula as given.
  const std::string& Text() const;
  // Names of the variables the formula uses, in order of first appearance.
  const std::vector<std::string>& Variables() const;
  bool HasVariable(std::string_view name) const;
  // Sets a variable of the formula; false (and nothing set) when the formula has none of that name.
  bool SetVariable(std::string_view name, double value);
  double GetVariable(std::string_view name) const;
  // Every variable back to 0.
  void ResetVariables();

  // The value with the variables as set; ExpressionException when evaluation fails.
  double Evaluate() const;

  // Resets the variables, sets those of `parameters` that the formula uses (in the map's order;
  // others are ignored) and evaluates. `parameters` is any range of (name, value) pairs.
  template <class Map = std::initializer_list<std::pair<std::string_view, double>>>
  double Evaluate(const Map& parameters) {
    ResetVariables();
    for (const auto& [name, value] : parameters) SetVariable(name, static_cast<double>(value));
    return Evaluate();
  }

  // One-off evaluation of a formula.
  static double EvaluateOnce(std::string_view formula, ExpressionSyntax syntax = ExpressionSyntax::Standard);
  template <class Map = std::initializer_list<std::pair<std::string_view, double>>>
  static double EvaluateOnce(std::string_view formula, const Map& parameters,
                         ExpressionSyntax syntax = ExpressionSyntax::Standard) {
    Expression e(formula, syntax);
    return e.Evaluate(parameters);
  }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
