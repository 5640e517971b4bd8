// The hero detail screen's observer hub: each event tells its observers in registration order, an
// observer added during a pass of the same event is told in that pass, and removing takes out the
// first occurrence only.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "screens/hero/detail/hero_detail_observer.h"

namespace {

using namespace Palvex::GUI::Hero::HeroDetail::Observer;

// Writes "name:event(args)" for every call it hears.
class Recorder : public IHeroLevelUpObserver,
                 public IHeroStarUpObserver,
                 public ISkillUnlockObserver,
                 public ISkillLevelUpObserver,
                 public IGearLevelUpObserver,
                 public IGearEquipObserver,
                 public IGearRemoveObserver,
                 public IOwnedResourceChangeObserver {
 public:
  // The log is kept by reference, so its vector must outlive the recorder. Recorders that share
  // one vector write into a single sequence, which is what makes the order between observers
  // visible.
  Recorder(std::string name, std::vector<std::string>& log) : name(std::move(name)), log(log) {}

  void OnHeroLevelUp(int32_t a, int32_t b) override { Write("level", {a, b}); }
  void OnHeroStarUp(int32_t a, int32_t b) override { Write("star", {a, b}); }
  void OnSkillUnlock(int32_t a, int32_t b, int32_t c) override { Write("unlock", {a, b, c}); }
  void OnSkillLevelUp(int32_t a, int32_t b, int32_t c, int32_t d) override { Write("skill", {a, b, c, d}); }
  void OnGearLevelUp(int32_t a, int32_t b, int32_t c) override { Write("gearlevel", {a, b, c}); }
  void OnGearEquip(int32_t a, int32_t b) override { Write("equip", {a, b}); }
  void OnGearRemove(int32_t a, int32_t b) override { Write("remove", {a, b}); }
  // The line is written before the hook runs, so whatever the hook causes comes after this
  // observer's own entry in the log.
  void OnOwnedResourceChange() override {
    Write("resources", {});
    if (onResourceChange) onResourceChange();
  }

  // Empty unless a test sets it, hence the check before the call: calling an empty std::function
  // throws.
  std::function<void()> onResourceChange;

 private:
  // The separator goes in front of every argument but the first: {7, 12} becomes "level(7,12)",
  // and an empty list leaves the bare brackets of "resources()".
  void Write(const char* event, std::vector<int32_t> args) {
    std::string text = name + ":" + event + "(";
    for (size_t i = 0; i < args.size(); ++i) text += (i ? "," : "") + std::to_string(args[i]);
    log.push_back(text + ")");
  }

  std::string name;
  std::vector<std::string>& log;
};

// One event of the hub as data, so that a single loop can test them all. The arguments are fixed
// inside `notify`, and `heard` must repeat them in the recorder's format.
struct EventCase {
  const char* event;
  std::function<void(ObserverManager&, Recorder*)> add;
  std::function<void(ObserverManager&)> notify;
  const char* heard;  // what one observer writes
};

// The lambdas capture nothing and take the hub as an argument, so a row works on whichever hub the
// test passes. The labels must differ from each other, because the test tells the rows apart by
// them.
std::vector<EventCase> Events() {
  return {
      {"hero level-up", [](ObserverManager& h, Recorder* r) { h.AddHeroLevelUpObserver(r); },
       [](ObserverManager& h) { h.NotifyHeroLevelUpObservers(7, 12); }, "level(7,12)"},
      {"hero star-up", [](ObserverManager& h, Recorder* r) { h.AddHeroStarUpObserver(r); },
       [](ObserverManager& h) { h.NotifyHeroStarUpObservers(7, 3); }, "star(7,3)"},
      {"skill unlock", [](ObserverManager& h, Recorder* r) { h.AddSkillUnlockObserver(r); },
       [](ObserverManager& h) { h.NotifySkillUnlockObservers(7, 40, 4); }, "unlock(7,40,4)"},
      {"skill level-up", [](ObserverManager& h, Recorder* r) { h.AddSkillLevelUpObserver(r); },
       [](ObserverManager& h) { h.NotifySkillLevelUpObservers(7, 40, 4, 2); }, "skill(7,40,4,2)"},
      {"gear level-up", [](ObserverManager& h, Recorder* r) { h.AddGearLevelUpObserver(r); },
       [](ObserverManager& h) { h.NotifyGearLevelUpObservers(55, 1, 9); }, "gearlevel(55,1,9)"},
      {"gear equip", [](ObserverManager& h, Recorder* r) { h.AddGearEquipObserver(r); },
       [](ObserverManager& h) { h.NotifyGearEquipObservers(55, 1); }, "equip(55,1)"},
      {"gear remove", [](ObserverManager& h, Recorder* r) { h.AddGearRemoveObserver(r); },
       [](ObserverManager& h) { h.NotifyGearRemoveObservers(55, 1); }, "remove(55,1)"},
      {"resource change", [](ObserverManager& h, Recorder* r) { h.AddOwnedResourceChangeObserver(r); },
       [](ObserverManager& h) { h.NotifyOwnedResourceChangeObservers(); }, "resources()"},
  };
}

TEST(HeroDetailObserverHub, EachEventTellsItsOwnObserversInRegistrationOrderWithItsArguments) {
  for (const EventCase& c : Events()) {
    SCOPED_TRACE(c.event);
    // Log, recorders and hub are new for each event, so no registration is left over from the row
    // before.
    std::vector<std::string> log;
    Recorder screen("screen", log), basic("basic", log), tab("tab", log);
    ObserverManager hub;
    c.notify(hub);  // without observers: nothing
    EXPECT_TRUE(log.empty());
    c.add(hub, &screen);
    c.add(hub, &basic);
    c.add(hub, &tab);
    c.add(hub, &basic);  // a second registration is told twice
    // The other events' lists stay empty.
    for (const EventCase& other : Events()) {
      // The label is turned into a std::string because comparing two const char* would compare
      // addresses. The recorders implement every observer interface, so an observer filed under
      // the wrong event would show up in the log here.
      if (std::string(other.event) != c.event) other.notify(hub);
    }
    EXPECT_TRUE(log.empty());
    c.notify(hub);
    const std::string heard = c.heard;
    // "basic" stands second and fourth, at the places of its two registrations; merging duplicates
    // or sorting them together would fail here.
    EXPECT_EQ(log, (std::vector<std::string>{"screen:" + heard, "basic:" + heard, "tab:" + heard, "basic:" + heard}));
  }
}

TEST(HeroDetailObserverHub, AnObserverAddedDuringAPassIsToldInItAndRemoveTakesTheFirstOccurrence) {
  std::vector<std::string> log;
  Recorder screen("screen", log), late("late", log), twice("twice", log);
  ObserverManager hub;
  hub.AddOwnedResourceChangeObserver(&screen);
  hub.AddOwnedResourceChangeObserver(&twice);
  hub.AddOwnedResourceChangeObserver(&twice);
  // Registers `late` while the hub is in the middle of telling the list that `screen` belongs to.
  screen.onResourceChange = [&] {
    hub.AddOwnedResourceChangeObserver(&late);
    screen.onResourceChange = nullptr;
  };
  // The pass starts with screen, twice, twice. The call to `screen` appends `late` as a fourth
  // entry, and the same pass still reaches it.
  hub.NotifyOwnedResourceChangeObservers();
  EXPECT_EQ(log, (std::vector<std::string>{"screen:resources()", "twice:resources()", "twice:resources()",
                                           "late:resources()"}));

  log.clear();
  // The list goes from screen, twice, twice, late to screen, twice, late, and after the next
  // removal to twice, late. One registration of `twice` has to survive.
  hub.RemoveOwnedResourceChangeObserver(&twice);
  hub.RemoveOwnedResourceChangeObserver(&screen);
  hub.RemoveHeroLevelUpObserver(&late);  // not in that list: nothing
  hub.NotifyOwnedResourceChangeObservers();
  EXPECT_EQ(log, (std::vector<std::string>{"twice:resources()", "late:resources()"}));
}

}  // namespace
