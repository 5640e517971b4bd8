// Helper: the game's static toolbox. It holds no state (beyond each thread's cache of compiled
// formulas). The operations that touch user-interface objects (sprite loading and fading, button
// tinting, UI ray casts, scroll-view centring, rectangle stretching) and the device identifier
// are in helper_ui.cpp.
//
// Randomness: IsLuck and GetSaltIndicies draw from the engine's global generator, which the whole
// game shares; GetRandom makes a generator of its own, seeded from the clock.
//
// The rounding and sorting operations work on the game-state layer's records without knowing
// them: they take any container of records (or of pointers to records) with the fields the
// operations read, namely
//   hero attributes  {HeroAttributeId, Value}     (HeroAttribute)
//   gear attributes  {GearAttributeId, Value}     (GearAttributeValue)
//   monster attrs    {MonsterAttributeId, Value}  (MonsterAttribute)
//   owned gear       {GearTypeId, GearId, WornUnlockedHeroId, Quality, Level}  (OwnedGear)
// with int32 identifiers and a float Value.
//
// Rounding rule: a value kept with two decimals becomes trunc((value + 0.000001) * 100) / 100 in
// single precision; any other value is cut toward zero. Two decimals are kept for the hero
// attributes ATKSpeed (2) and CRITDMGBonus (7), the gear attribute BonusATKSpeed_Flat (2) and the
// monster attributes Speed (2) and ATKSpeed (5).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/base/exceptions.h"
#include "engine/content/assets.h"
#include "engine/core/task.h"
#include "engine/core/time.h"
#include "engine/math/expression.h"
#include "engine/math/random.h"
#include "engine/platform/crypto.h"
#include "engine/platform/json.h"
#include "foundation/common/aes_encrypt.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class ScrollRect;
}  // namespace engine

namespace Palvex::Common {

namespace detail {

// The record behind an element that is a record, a raw pointer or a smart pointer.
template <class E>
decltype(auto) Deref(E& e) {
  if constexpr (std::is_pointer_v<std::remove_cvref_t<E>>) {
    return *e;
  } else if constexpr (requires { e.operator->(); }) {
    return *e;
  } else {
    return (e);
  }
}

inline float TruncTwoDecimals(float value) { return std::trunc((value + 0.000001f) * 100.0f) / 100.0f; }
inline float RoundAttributeValue(float value, bool twoDecimals) {
  return twoDecimals ? TruncTwoDecimals(value) : std::trunc(value);
}

// The letter of a gear type in the sort key; raises NotImplementedException outside 1 to 6.
char GearTypeLetter(int32_t gearTypeId);
std::string GearSortKey(int32_t gearTypeId, int32_t gearId, int32_t wornUnlockedHeroId, int32_t quality, int32_t level);

// The compiled formula of a text (decimal commas), compiled on first use and kept for this
// thread. Parse errors raise engine::ExpressionException and leave nothing cached.
engine::Expression& CompiledFormula(std::string_view formula);

}  // namespace detail

class Helper {
 public:
  Helper() = delete;

  // Evaluates a formula text of the tables. Every "," is a decimal mark (so the functions of
  // several arguments cannot be called); the usual arithmetic with precedence and brackets,
  // powers, comparisons and logic, and the one-argument functions sin cos tan asin acos atan sqrt
  // abs ln log10 exp floor ceil round clamp01. Each (name, value) of `parameters` sets the
  // formula's variable of that name; names the formula lacks are ignored, and variables it uses
  // that are not passed read 0. A formula that does not parse or evaluate raises
  // engine::ExpressionException.
  //
  // A formula is compiled once per text and thread and kept; every evaluation starts from fresh
  // variables, so the result depends only on the text and the parameters.
  static double EvaluationString(std::string_view formula);
  // `parameters`: any range of (name, value) pairs, such as a map from string to double.
  template <class Map>
  static double EvaluationString(std::string_view formula, const Map& parameters) {
    return detail::CompiledFormula(formula).Evaluate(parameters);
  }
  static double EvaluationString(std::string_view formula,
                                 std::initializer_list<std::pair<std::string_view, double>> parameters) {
    return detail::CompiledFormula(formula).Evaluate(parameters);
  }

  // Game milliseconds as real time: (1 / time scale) x `milisecond` milliseconds. Needs a positive
  // time scale: a result that no time span holds raises OverflowException.
  static engine::TimeSpan FromMilisecond(int32_t milisecond);

  // An input below 1 is returned unchanged; otherwise its part after the point, cut to 4 decimals.
  static float GetFractionalPart(float input);

  // MD5 (RFC 1321) of the ASCII form of the text (each character outside ASCII becomes "?"), as
  // 32 lower-case hexadecimal digits.
  static std::string CreateMD5(std::string_view input) { return engine::crypto::Md5Hex(input); }

  // Truncation to two decimals after adding 0.000001.
  static float Round2Decimals(float val) { return detail::TruncTwoDecimals(val); }

  // Rounds every Value in place by its attribute's rule.
  template <class Range>
  static void RoundHeroAttribute(Range& attributes) {
    for (auto& element : attributes) {
      auto& a = detail::Deref(element);
      a.Value = detail::RoundAttributeValue(a.Value, a.HeroAttributeId == 2 || a.HeroAttributeId == 7);
    }
  }
  template <class Range>
  static void RoundGearAttribute(Range& attributes) {
    for (auto& element : attributes) {
      auto& a = detail::Deref(element);
      a.Value = RoundGearAttribute(a.GearAttributeId, a.Value);
    }
  }
  static float RoundGearAttribute(int32_t gearAttributeId, float value) {
    return detail::RoundAttributeValue(value, gearAttributeId == 2);
  }
  template <class Range>
  static void RoundMonsterAttribute(Range& attributes) {
    for (auto& element : attributes) {
      auto& a = detail::Deref(element);
      a.Value = detail::RoundAttributeValue(a.Value, a.MonsterAttributeId == 2 || a.MonsterAttributeId == 5);
    }
  }

  // Sorts owned gear in place: Boots, Gloves, Ring, Helmet, Armor, Weapon; then gear id ascending;
  // worn before not worn; higher quality first; higher level first. Equal keys keep no defined
  // order. A gear type outside 1 to 6 raises NotImplementedException before anything moves.
  template <class Range>
  static void SortGearByTypeThenGearIdThenWornHeroThenQualityThenLevel(Range& items) {
    using Element = std::remove_reference_t<decltype(*std::begin(items))>;
    std::vector<std::pair<std::string, Element*>> keyed;
    for (auto& element : items) {
      const auto& g = detail::Deref(element);
      keyed.emplace_back(detail::GearSortKey(g.GearTypeId, g.GearId, g.WornUnlockedHeroId, g.Quality, g.Level),
                         std::addressof(element));
    }
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::remove_cv_t<Element>> sorted;
    sorted.reserve(keyed.size());
    for (auto& k : keyed) sorted.push_back(std::move(*k.second));
    auto out = std::begin(items);
    for (auto& e : sorted) *out++ = std::move(e);
  }

  // Chance roll: draws r from 1 to 99 (both included) from the engine's global generator and
  // succeeds when percent >= r. 0 (or less) never succeeds, 99 and more always do.
  static bool IsLuck(float percent);

  // A new pseudo-random generator seeded with GetTick().
  static engine::RandomGenerator GetRandom();

  // The current local time in ticks (100 ns since the first day of year 1) modulo 1000000000.
  static int32_t GetTick();

  // A new random GUID in its 36-character hyphenated lower-case text form.
  static std::string GetUid();

  // Width of one side bar on screens that are not 16:9 (0 on 16:9 screens).
  static float GetLeftWidthOverlayAspectRatio(float scaleFactor);

  // Decrypts an encrypted table (or any encrypted JSON form) and reads it as a T, for a table its
  // wrapper record (the caller takes the wrapper's single member). Errors of decryption
  // (engine::CryptographicException) and reading (engine::json::JsonException) reach the caller.
  template <class T>
  static T ParseFromEncryptedData(engine::crypto::ByteView encryptedData) {
    return engine::json::FromJson<T>(AESEncrypt::DecryptFromByte(encryptedData));
  }
  // The same for the bytes of a loaded text asset.
  template <class T>
  static T ParseFromEncryptedData(std::string_view encryptedData) {
    return ParseFromEncryptedData<T>(engine::crypto::AsBytes(encryptedData));
  }

  // Picks salt indices for a request signature from the engine's global generator: a count c
  // from 2 to n - 1, then c times a position p from 0 to (candidates left) - 2 (0 when one is
  // left) in the candidates 0 .. n - 2, taking and removing the candidate at p. The indices are
  // distinct, in drawing order; the last salt is never picked. Fewer than 3 salts raise
  // ArgumentException.
  static std::vector<int32_t> GetSaltIndicies(const std::vector<std::string>& listSalt);

  // The salts at the given indices, in the order of the indices; an index outside the list
  // raises IndexOutOfRangeException.
  static std::vector<std::string> GetSalts(const std::vector<std::string>& listSalt,
                                           const std::vector<int32_t>& saltIndicies);

  // --- User interface and device (helper_ui.cpp) ---

  using SpriteHandle = engine::AssetHandle<std::shared_ptr<const engine::Sprite>>;

  // Fades every image to full opacity over 0.3 s of real time (independent of the time scale),
  // each tween bound to its image's object.
  static void DoFadeImage(const std::vector<engine::Image*>& images);
  static void DoFadeImage(engine::Image* image) { DoFadeImage(std::vector<engine::Image*>{image}); }
  // Makes the image invisible, starts loading the sprite at `address` and returns the load at
  // once; when it succeeds and the image still exists, the image gets the sprite and fades in. On
  // failure the image stays invisible. The caller keeps the handle and releases it when done.
  static SpriteHandle LoadImage(engine::Image* image, const std::string& address);
  // The awaitable form: unless `ct` is cancelled by the time the load completes, sets the sprite
  // (whatever the load's outcome) and fades in; returns the load.
  static engine::Task<SpriteHandle> LoadImageAsync(engine::Image* image, std::string address,
                                                   engine::CancellationToken ct);
  // Disables the button component and tints its image and its child text label GrayDisable.
  static void DisableButton(engine::Button* button);
  // Enables the button component and tints its image and its child text label White.
  static void EnableButton(engine::Button* button);
  // True when a UI ray cast at the current pointer position hits `gameObject`.
  static bool CheckUIRayCast(engine::GameObject* gameObject);
  // When `parent` is given: sets the rectangle's anchored position to the parent's world (x, y)
  // and makes it a child of `parent` keeping its world placement. Then, in all cases: anchors
  // (0, 0) and (1, 1), pivot (0.5, 0.5), size delta (0, 0).
  static void SetAndStretchToParentSize(engine::RectTransform* rect, engine::RectTransform* parent);
  // The platform's unique device identifier.
  static std::string GetDeviceUUID();
  // Scrolls so that the target's centre comes to the centre of the viewport (along the axes that
  // scroll; clamped to 0..1 unless the movement is unrestricted).
  static void ScrollViewCenterOnItem(engine::ScrollRect* scrollView, engine::RectTransform* target);

  static int32_t GetIntBetween(int32_t val, int32_t min, int32_t max) {
    return val < min ? min : (val > max ? max : val);
  }
  static float GetFloatBetween(float val, float min, float max) {
    return val < min ? min : (val > max ? max : val);
  }
};

}  // namespace Palvex::Common
