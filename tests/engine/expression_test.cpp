/*
 * Checks the formula compiler and evaluator: operators and functions, the syntax with a decimal
 * comma, variables, error reports and random draws. A formula is either evaluated in one go or
 * compiled once into an Expression and evaluated many times with different variables. Syntax
 * errors are raised by the constructor, before any evaluation. The random test relies on the
 * shared generator being seeded right before each draw it compares.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <unordered_map>
#include <vector>

#include "engine/math/expression.h"
#include "engine/math/random.h"

using engine::Expression;
using engine::ExpressionException;
using engine::ExpressionSyntax;

namespace {
constexpr double kPi = 3.14159265358979323846;
}

// The less obvious rules: power binds tighter than the leading minus, so -2^2 is -4; equal
// operators group from the left, so 7-2-1 is 4; comparisons give 1 or 0; lerp limits its factor to
// 0..1; and 1/0 is infinity, not an error. rand(4,4) has a fixed result because its range is a
// single value.
TEST(Expression, FormulaTable) {
  // Results computed by hand.
  const std::pair<const char*, double> cases[] = {
      {"1+2*3", 7},
      {"(1+2)*3", 9},
      {"7-2-1", 4},
      {"8/2/2", 2},
      {"10/4", 2.5},
      {"2^10", 1024},
      {"-2^2", -4},
      {"2^-1", 0.5},
      {"(2^3)^2", 64},
      {"1.5e2", 150},
      {"3>2", 1},
      {"3<2", 0},
      {"2<=2", 1},
      {"2>=3", 0},
      {"2==2", 1},
      {"2!=2", 0},
      {"1 && 0", 0},
      {"0 || 1", 1},
      {"!0", 1},
      {"!(2>1)", 0},
      {"1+1==2 && 3>2", 1},
      {"2>1 ? 10 : 20", 10},
      {"sin(0)", 0},
      {"cos(0)", 1},
      {"tan(0)", 0},
      {"asin(1)", kPi / 2},
      {"acos(1)", 0},
      {"atan(1)", kPi / 4},
      {"sqrt(16)", 4},
      {"abs(-3.5)", 3.5},
      {"ln(1)", 0},
      {"log10(1000)", 3},
      {"exp(0)", 1},
      {"floor(-1.5)", -2},
      {"floor(1.9)", 1},
      {"ceil(1.2)", 2},
      {"ceil(-1.2)", -1},
      {"round(2.4)", 2},
      {"round(2.6)", 3},
      {"round(2.5)", 2},  // halves go to the even neighbour
      {"round(3.5)", 4},
      {"round(-2.5)", -2},
      {"clamp01(1.5)", 1},
      {"clamp01(-0.5)", 0},
      {"clamp01(0.25)", 0.25},
      {"min(3,1,2)", 1},
      {"max(3,1,2)", 3},
      {"min(4,9)", 4},
      {"pow(2,0.5)", 1.4142135623730951},
      {"atan2(1,1)", kPi / 4},
      {"atan2(0,-1)", kPi},
      {"lerp(10,20,0.25)", 12.5},
      {"lerp(10,20,1.5)", 20},
      {"lerp(10,20,-1)", 10},
      {"clamp(5,0,3)", 3},
      {"clamp(-1,0,3)", 0},
      {"clamp(2,0,3)", 2},
      {"rand(4,4)", 4},
      {"_pi", kPi},
      {"1/0 > 1000", 1},
  };
  for (const auto& [formula, expected] : cases) {
    // The tolerance is absolute and leaves room for rounding in functions such as atan and pow.
    EXPECT_NEAR(Expression::EvaluateOnce(formula), expected, 1e-12) << formula;
  }
}

TEST(Expression, DecimalCommaFormulasOfTheTables) {
  std::map<std::string, double> params{{"level", 2}, {"star", 5}};
  // The comma reads as a decimal point: 1.5 × 2 = 3. A parameter that the formula does not use is
  // no error here, unlike in SetVariable, which reports it by returning false.
  EXPECT_DOUBLE_EQ(Expression::EvaluateOnce("1,5*level", params, ExpressionSyntax::DecimalComma), 3);  // star ignored
  // The power is applied before the product: 100 × 1.1^2 = 121.
  EXPECT_NEAR(Expression::EvaluateOnce("100*1,1^(level-1)", {{"level", 3.0}}, ExpressionSyntax::DecimalComma), 121,
              1e-9);
  // A decimal point still works in this syntax, even beside a comma in the same formula: 0.25 +
  // 0.5.
  EXPECT_DOUBLE_EQ(Expression::EvaluateOnce("0,25+0.5", ExpressionSyntax::DecimalComma), 0.75);
  // The separator of several arguments is gone in that syntax.
  EXPECT_THROW(Expression("pow(2,3)", ExpressionSyntax::DecimalComma), ExpressionException);
  // Without it, a decimal comma is an error rather than a silent second result.
  EXPECT_THROW(Expression("1,5*level"), ExpressionException);
}

TEST(Expression, VariablesNotGivenReadZero) {
  Expression e("ATK*2 + HP/10 + bonus");
  EXPECT_EQ(e.Variables(), (std::vector<std::string>{"ATK", "HP", "bonus"}));
  // No variable has been given yet, so all three read 0.
  EXPECT_DOUBLE_EQ(e.Evaluate(), 0);
  EXPECT_TRUE(e.SetVariable("ATK", 50));
  EXPECT_TRUE(e.SetVariable("HP", 1000));
  EXPECT_FALSE(e.SetVariable("DEF", 7));  // the formula has no DEF
  EXPECT_FALSE(e.HasVariable("DEF"));
  // 50 × 2 + 1000 / 10 + 0 = 200; bonus was never set and still counts as 0.
  EXPECT_DOUBLE_EQ(e.Evaluate(), 200);
  EXPECT_DOUBLE_EQ(e.GetVariable("HP"), 1000);
  // Puts the values back to zero; the formula stays compiled and can be evaluated again.
  e.ResetVariables();
  EXPECT_DOUBLE_EQ(e.Evaluate(), 0);
  EXPECT_DOUBLE_EQ(Expression::EvaluateOnce("Skill_Level*10+5"), 5);
}

TEST(Expression, CompiledOnceEvaluatedWithManyParameterSets) {
  Expression e("base + level*step");
  std::unordered_map<std::string, double> first{{"base", 100}, {"level", 3}, {"step", 10}};
  // 100 + 3 × 10 = 130. Parameter sets may be maps or vectors of pairs, with double, float or int
  // values.
  EXPECT_DOUBLE_EQ(e.Evaluate(first), 130);
  // Each parameter set starts from zero: values of the previous set do not leak.
  EXPECT_DOUBLE_EQ(e.Evaluate(std::vector<std::pair<std::string, int>>{{"level", 4}}), 0);
  // 1 + 4 × 0.5 = 3.
  EXPECT_DOUBLE_EQ(e.Evaluate(std::map<std::string, float>{{"base", 1}, {"level", 4}, {"step", 0.5f}}), 3);
  // The moved object must work on its own. If its compiled form still referred to variables inside
  // the old object, the evaluation below could read the wrong values.
  Expression moved = std::move(e);
  EXPECT_DOUBLE_EQ(moved.Evaluate(first), 130);
  EXPECT_EQ(moved.Text(), "base + level*step");
}

TEST(Expression, ParseErrorsRaiseWithTheFormulaAndWhere) {
  struct Case {
    const char* formula;
    const char* mentions;
  };
  const Case cases[] = {
      {"", "empty"},
      {"1+", "end of expression"},
      {"(1", "parenthesis"},
      {"1)", "parenthesis"},
      {"1+*2", "\"*\""},
      {"2 3", "\"3\""},
      {"foo(2)", "Unknown function \"foo\""},
      {"pow(2)", "Too few parameters"},
      {"sin(1,2)", "Too many parameters"},
      {"min()", "Too few parameters"},
      {"1 ? 2", "else"},
      {"3 % 2", "%"},
      {"1,5", "comma"},
  };
  for (const auto& c : cases) {
    try {
      Expression e(c.formula);
      // Reached only if the constructor accepted the formula, since compiling is what raises the
      // error.
      ADD_FAILURE() << "no error for " << c.formula;
    } catch (const ExpressionException& e) {
      std::string msg = e.what();
      // The message quotes the whole formula, so a broken table entry can be found from the log
      // alone.
      EXPECT_NE(msg.find(std::string("\"") + c.formula + "\""), std::string::npos) << msg;
      EXPECT_NE(msg.find(c.mentions), std::string::npos) << msg;
      EXPECT_EQ(e.Formula(), c.formula);
    }
  }
  try {
    Expression e("level*2+foo(1)");
  } catch (const ExpressionException& e) {
    // The position counts from 0: "level*2+" takes up 0 to 7, so foo starts at 8.
    EXPECT_EQ(e.Position(), 8);
  }
}

TEST(Expression, RandDrawsFromTheSharedGeneratorOnlyWhenEvaluated) {
  engine::Random::InitState(7);
  // If compiling did draw a number, the evaluation would get the second one after the seed and the
  // comparison below would fail.
  Expression e("rand(0, 100)");  // compiling draws nothing
  double got = e.Evaluate();
  engine::Random::InitState(7);
  // Exact equality is intended: both sides come from the same seed and the same float range, and
  // widening a float to double loses nothing.
  EXPECT_EQ(got, static_cast<double>(engine::Random::Range(0.0f, 100.0f)));
  for (int i = 0; i < 100; ++i) {
    double v = e.Evaluate();
    EXPECT_GE(v, 0);
    EXPECT_LE(v, 100);
  }
}
