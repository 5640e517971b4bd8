/*
 * Compiles a text formula once with muParser and evaluates it repeatedly against named variables.
 * Construction registers the functions, then runs a first evaluation in which the parser asks for
 * storage for each unknown name. Setting a variable writes straight into that storage, and the
 * next evaluation reads it from there. Parser errors leave as ExpressionException, carrying the
 * formula and a position.
 */
#include "engine/math/expression.h"

#include <muParser.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <deque>

#include "engine/math/random.h"

namespace engine {
namespace {

// Set while a new formula is parsed: its first evaluation only builds the code and must not draw
// from the shared generator.
thread_local bool t_parsing = false;

// These wrappers have one plain double signature each, since the overloaded std functions would
// leave DefineFun's choice ambiguous.
double Floor(double x) { return std::floor(x); }
double Ceil(double x) { return std::ceil(x); }
double RoundHalfEven(double x) {
  double r = std::round(x);  // halves away from zero
  // An exact half is rounded again at half scale: 2.5 first gives 3, then 2 * round(1.25) = 2,
  // while 3.5 gives 2 * round(1.75) = 4.
  if (std::fabs(x - std::trunc(x)) == 0.5) r = 2.0 * std::round(x / 2.0);
  return r;
}
double Clamp01(double x) { return x < 0 ? 0 : (x > 1 ? 1 : x); }
// The lower bound is tested first, so with crossed bounds clamp(5, 10, 3) gives 10.
double Clamp(double v, double lo, double hi) { return v < lo ? lo : (v > hi ? hi : v); }
double Lerp(double a, double b, double t) { return a + (b - a) * Clamp01(t); }
double Pow(double x, double y) { return std::pow(x, y); }
double Atan2(double y, double x) { return std::atan2(y, x); }
double Not(double x) { return x == 0 ? 1 : 0; }
double Rand(double lo, double hi) {
  if (t_parsing) return lo;
  return static_cast<double>(Random::Range(static_cast<float>(lo), static_cast<float>(hi)));
}
double Min(const double* args, int n) {
  // With no arguments min_element would return the end pointer, which must not be read.
  if (n < 1) throw mu::ParserError("too few arguments for function min.");
  return *std::min_element(args, args + n);
}
double Max(const double* args, int n) {
  if (n < 1) throw mu::ParserError("too few arguments for function max.");
  return *std::max_element(args, args + n);
}

}  // namespace

// The parser keeps raw pointers into `storage` and the factory keeps one to this object, so it
// lives on the heap and stays put when its Expression is moved.
struct Expression::Impl {
  std::string text;
  mu::Parser parser;
  std::vector<std::string> names;
  std::vector<double*> slots;  // parallel to names
  std::deque<double> storage;  // stable addresses for the parser's variables

  // Called by the parser for a name it doesn't know; the variable starts at 0 and the parser reads
  // the returned address from then on.
  static double* Factory(const char* name, void* user) {
    auto* self = static_cast<Impl*>(user);
    double* slot = &self->storage.emplace_back(0.0);
    self->names.emplace_back(name);
    self->slots.push_back(slot);
    return slot;
  }

  int Find(std::string_view name) const {
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (names[i] == name) return static_cast<int>(i);
    }
    return -1;
  }
};

namespace {

// The cast matters because isalnum is undefined for negative char values.
bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Messages quote `formula` as it was written, while positions are looked up in `source`, the text
// the parser read. Swapping commas for points keeps the length, so positions fit both.
[[noreturn]] void Fail(const std::string& formula, const std::string& source, const mu::ParserError& e,
                       const char* what) {
  std::string detail = e.GetMsg();
  int pos = e.GetPos();
  // A name followed by "(" that is no function reaches the parser as a variable; say what it is.
  if (e.GetCode() == mu::ecUNEXPECTED_PARENS && pos > 0 && static_cast<std::size_t>(pos) < source.size() &&
      source[static_cast<std::size_t>(pos)] == '(') {
    // Walks back from the parenthesis over spaces and then the name: in "2 * foo(3)" it goes from
    // 7 to 4 and reports "foo" at position 4.
    std::size_t end = static_cast<std::size_t>(pos);
    while (end > 0 && source[end - 1] == ' ') --end;
    std::size_t begin = end;
    while (begin > 0 && IsNameChar(source[begin - 1])) --begin;
    // A number before the parenthesis, as in "2(3)", keeps the parser's own message.
    if (begin < end && !std::isdigit(static_cast<unsigned char>(source[begin]))) {
      detail = "Unknown function \"" + source.substr(begin, end - begin) + "\" at position " + std::to_string(begin);
      pos = static_cast<int>(begin);
    }
  }
  throw ExpressionException(std::string(what) + " \"" + formula + "\": " + detail, formula, pos);
}

// Must run before the formula is parsed, or names such as _pi would be taken for variables.
void DefineFunctions(mu::Parser& p) {
  p.DefineFun("floor", Floor);
  p.DefineFun("ceil", Ceil);
  p.DefineFun("round", RoundHalfEven);
  p.DefineFun("clamp01", Clamp01);
  p.DefineFun("clamp", Clamp);
  p.DefineFun("lerp", Lerp);
  p.DefineFun("pow", Pow);
  p.DefineFun("atan2", Atan2);
  p.DefineFun("min", Min);
  p.DefineFun("max", Max);
  p.DefineFun("rand", Rand, false);  // never folded into a constant
  p.DefineInfixOprt("!", Not);
  p.DefineConst("_pi", 3.141592653589793238462643);
  p.DefineConst("_e", 2.718281828459045235360287);
}

}  // namespace

Expression::Expression(std::string_view formula, ExpressionSyntax syntax) : impl_(std::make_unique<Impl>()) {
  impl_->text = std::string(formula);
  std::string source = impl_->text;
  // Every comma becomes a decimal point, so commas can't separate arguments in this syntax:
  // "max(1,5)" is read as max(1.5).
  if (syntax == ExpressionSyntax::DecimalComma) std::replace(source.begin(), source.end(), ',', '.');
  try {
    DefineFunctions(impl_->parser);
    impl_->parser.SetVarFactory(&Impl::Factory, impl_.get());
    impl_->parser.SetExpr(source);
    // The first evaluation parses the text and builds the code that later evaluations run.
    t_parsing = true;
    impl_->parser.Eval();
    // Cleared here and in the handler; left set, it would make later rand calls on this thread
    // return their lower bound.
    t_parsing = false;
  } catch (const mu::ParserError& e) {
    t_parsing = false;
    Fail(impl_->text, source, e, "Cannot parse formula");
  }
  // The parser reads "1,5" as two results (the last one wins); a formula has exactly one.
  if (impl_->parser.GetNumResults() != 1) {
    throw ExpressionException("Cannot parse formula \"" + impl_->text +
                                  "\": a comma outside a function's arguments (use \".\" as the decimal mark)",
                              impl_->text, static_cast<int>(source.find(',')));
  }
}

// Defined here, where Impl is complete, as unique_ptr needs to delete it.
Expression::~Expression() = default;
// A moved-from expression has a null impl_, so it may only be destroyed or assigned to.
Expression::Expression(Expression&&) noexcept = default;
Expression& Expression::operator=(Expression&&) noexcept = default;

const std::string& Expression::Text() const { return impl_->text; }

const std::vector<std::string>& Expression::Variables() const { return impl_->names; }

bool Expression::HasVariable(std::string_view name) const { return impl_->Find(name) >= 0; }

bool Expression::SetVariable(std::string_view name, double value) {
  int i = impl_->Find(name);
  // A name the formula doesn't use is refused and creates no variable.
  if (i < 0) return false;
  *impl_->slots[static_cast<std::size_t>(i)] = value;
  return true;
}

double Expression::GetVariable(std::string_view name) const {
  int i = impl_->Find(name);
  // An unknown name reads as 0, just like a variable at 0; HasVariable tells them apart.
  return i < 0 ? 0.0 : *impl_->slots[static_cast<std::size_t>(i)];
}

void Expression::ResetVariables() {
  for (double* slot : impl_->slots) *slot = 0.0;
}

// Variables keep their values between calls, but a formula with rand draws anew each time.
double Expression::Evaluate() const {
  try {
    return impl_->parser.Eval();
  } catch (const mu::ParserError& e) {
    Fail(impl_->text, impl_->text, e, "Cannot evaluate formula");
  }
}

double Expression::EvaluateOnce(std::string_view formula, ExpressionSyntax syntax) {
  // Nothing sets the variables in between, so they count as 0: "x + 2" gives 2.
  return Expression(formula, syntax).Evaluate();
}

}  // namespace engine
