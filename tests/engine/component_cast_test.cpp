// Component lookups by type: the remembered casts answer as dynamic_cast does, for more dynamic
// types than the table has slots and for targets that sit away from the Component part, and they
// still answer while the process ends.
#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/test/harness.h"

namespace engine {
namespace {

struct Marker {
  virtual ~Marker() = default;
  int mark = 7;
};

// Kinds that are Markers with the Marker part after the Component part (so the cast moves the
// pointer), and kinds that are not.
template <int N>
class Marked : public Component, public Marker {};
template <int N>
class Plain : public Component {};

template <int... N>
void AddKinds(GameObject* o, std::integer_sequence<int, N...>) {
  (o->AddComponent<Marked<N>>(), ...);
  (o->AddComponent<Plain<N>>(), ...);
}

TEST(ComponentCastTest, AnswersAsDynamicCastForMoreTypesThanSlotsInAnyOrder) {
  test::Harness harness;
  GameObject* o = GameObject::Create("kinds");
  constexpr int kKinds = 64;  // twice the table's slots
  AddKinds(o, std::make_integer_sequence<int, kKinds>());
  std::vector<Component*> all = o->GetComponents<Component>();
  ASSERT_GE(all.size(), 2u * kKinds);
  // Forwards, backwards and by strides, so that slots are taken and taken again.
  for (int pass = 0; pass < 4; ++pass) {
    for (size_t i = 0; i < all.size(); ++i) {
      const size_t k = pass == 1 ? all.size() - 1 - i : (i * (2 * pass + 1)) % all.size();
      Component* c = all[k];
      Marker* expected = dynamic_cast<Marker*>(c);
      EXPECT_EQ(ComponentCast<Marker>(c), expected) << "component " << k << ", pass " << pass;
      if (expected) EXPECT_EQ(ComponentCast<Marker>(c)->mark, 7);
      EXPECT_EQ(ComponentCast<Plain<0>>(c), dynamic_cast<Plain<0>*>(c));
    }
  }
  EXPECT_EQ(ComponentCast<Marker>(nullptr), nullptr);
}

// A static made after the engine goes before it at exit, after the main thread's own objects: its
// destructor's lookups by type must still answer.
TEST(ComponentCastExitDeathTest, LookupsByTypeStillAnswerWhileTheProcessEnds) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        GameObject* o = GameObject::Create("late");
        o->AddComponent<Marked<0>>();
        (void)o->GetComponent<Marker>();
        struct Late {
          GameObject* o;
          ~Late() {
            if (!o->GetComponent<Marker>() || o->GetComponent<Plain<0>>()) std::abort();
          }
        };
        static Late late{o};
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace engine
