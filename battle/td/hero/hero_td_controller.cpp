/*
 * Runs a tower-defence hero: it tracks monsters in range, switches between standing, attacking and
 * spell casting, and takes damage and healing. The range trigger keeps listMonsters up to date and
 * sends inputs to the current state, which decides whether to change. Animation clip events mark
 * the moment of an attack or a cast, and the states then watch the clip's progress to learn when
 * it is over. Init has to run before updates and clip events have any effect, and its steps build
 * on each other. The melee and ranged kinds differ here in the attack module and the pool they
 * create.
 */
#include "battle/td/hero/hero_td_controller.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "battle/core/anim_clip_events.h"
#include "battle/core/battle_define.h"
#include "battle/core/observer_manager.h"
#include "battle/core/projectile_mover.h"
#include "battle/td/hero/attack_module.h"
#include "battle/td/hero/cast_spell.h"
#include "battle/td/monster/monster_td_controller.h"
#include "engine/base/exceptions.h"
#include "engine/media/camera.h"
#include "foundation/audio/audio_manager.h"
#include "foundation/common/helper.h"
#include "gamedata/managers/hero_manager.h"
#include "gamedata/tables/hero_tables.h"

namespace Palvex::TDBattle {

using Battle::DamageInfo;
using namespace Hero::Modules::StateMachine;
using Input = StateModule::Input;

// --- The range trigger ---

void DetectMonsterEnterExit::OnTriggerEnter(engine::Collider& other) {
  // Only living monsters on the configured layer are announced. A monster without a stats module
  // is dropped here too.
  engine::GameObject* g = other.gameObject();
  if (g->layer() != monsterLayer) return;
  auto* monster = g->GetComponent<MonsterTDController>();
  if (!monster || !monster->GetStatsModule() || monster->GetStatsModule()->HP() <= 0) return;
  OnMonsterEnter.Invoke(g);
}

void DetectMonsterEnterExit::OnTriggerExit(engine::Collider& other) {
  engine::GameObject* g = other.gameObject();
  // Health is not tested on the way out, so a monster that died inside the range is still
  // reported. OnMonsterExit ignores those no longer listed.
  if (g->layer() == monsterLayer) OnMonsterExit.Invoke(g);
}

// --- The states ---

namespace Hero::Modules::StateMachine {

StateModule::StateModule(HeroTDController* heroTDController) : heroTDController(heroTDController) {
  // The states use the hero pointer without testing it, so a missing hero is refused at
  // construction.
  if (!heroTDController) throw engine::ArgumentNullException("heroController");
}

void StandingState::Enter() {
  engine::Animator* a = heroTDController->HeroAnimator();
  // Both flags are cleared because this state can follow either an attack or a cast.
  a->SetBool(AnimParameter::Attack, false);
  a->SetBool(AnimParameter::CastSpell, false);
  a->SetSpeed(1);
}

// Inputs other than these two are ignored, since a monster leaving or dying changes nothing for a
// standing hero.
void StandingState::HandleInput(int32_t input) {
  if (input == static_cast<int32_t>(Input::MonsterEnter)) {
    heroTDController->ChangeState(this, heroTDController->Attacking());
  } else if (input == static_cast<int32_t>(Input::CastSpell)) {
    heroTDController->ChangeState(this, heroTDController->SpellCasting());
  }
}

void AttackingState::Enter() {
  heroTDController->HeroAnimator()->SetBool(AnimParameter::Attack, true);
  // Cleared so that an attack event from an earlier stay in this state cannot count as a finished
  // hit in this one.
  isAnimEvent = false;
  heroTDController->Attack()->Enter();
}

void AttackingState::Exit() {
  engine::Animator* a = heroTDController->HeroAnimator();
  a->SetBool(AnimParameter::Attack, false);
  a->SetSpeed(1);
  isAnimEvent = false;
  // A pause still running would clear WaitToAttack at its own time, possibly in a later stay in
  // this state, and cut that pause short.
  if (waitToAttackRt.IsRunning()) heroTDController->StopCoroutine(waitToAttackRt);
  waitToAttackRt = {};
  // The stopped coroutine can no longer clear this flag, so it is done here.
  a->SetBool(AnimParameter::WaitToAttack, false);
  heroTDController->Attack()->Exit();
}

void AttackingState::HandleInput(int32_t input) {
  if (input == static_cast<int32_t>(Input::MonsterExit) || input == static_cast<int32_t>(Input::MonsterDead)) {
    // Between the attack event and the end of the clip the change is put off. OnAnimCompleted
    // looks at the list again, so the hero finishes its swing before it goes back to standing.
    if (isAnimEvent) return;
    if (heroTDController->ListMonsters().empty()) heroTDController->ChangeState(this, heroTDController->Standing());
  } else if (input == static_cast<int32_t>(Input::CastSpell)) {
    // Unlike a lost monster, a cast interrupts the attack at once, even in mid-swing.
    heroTDController->ChangeState(this, heroTDController->SpellCasting());
  }
}

void AttackingState::UpdateState() {
  heroTDController->Attack()->LookAtMonster();
  if (!isAnimEvent) return;
  engine::Animator* a = heroTDController->HeroAnimator();
  engine::AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
  // During a transition the attack state may still be the next one, while the current one is the
  // state being left.
  if (!info.IsName(AnimatorStateName)) info = a->GetNextAnimatorStateInfo(0);
  // Only the position within the present loop counts: a normalized time of 3.92 is the fourth pass
  // at 0.92, which is over the 0.9 limit.
  const float percent = Common::Helper::GetFractionalPart(info.normalizedTime);
  if (percent >= 0.9f) {
    OnAnimCompleted(percent, info.length);
    // Cleared so that the remaining frames above 0.9 do not run the completion again. It takes the
    // next attack event to arm it.
    isAnimEvent = false;
  }
}

void AttackingState::OnAnimEvent(const std::string&) {
  // Set before the hit, so that if the hit removes the last monster, the resulting input is put
  // off until the clip ends.
  isAnimEvent = true;
  // Picks again for each swing, so the attack goes to the monster now at the front of the list.
  // With an empty list the target becomes null and Attack does nothing.
  heroTDController->Attack()->PickMonster();
  heroTDController->Attack()->Attack();
}

void AttackingState::OnAnimCompleted(float percentClip, float clipLength) {
  // Catches the case in which HandleInput put off the change to standing while the swing was under
  // way.
  if (heroTDController->ListMonsters().empty()) {
    heroTDController->ChangeState(this, heroTDController->Standing());
    return;
  }
  const float wait = heroTDController->Attack()->TimeWaitToAttack();
  if (wait > 0) {
    heroTDController->HeroAnimator()->SetBool(AnimParameter::WaitToAttack, true);
    if (waitToAttackRt.IsRunning()) heroTDController->StopCoroutine(waitToAttackRt);
    // The rest of the clip is added, so the pause counts from the clip's end. At 0.9 of a 2 s clip
    // with a wait of 0.5 s this is 0.1 * 2 + 0.5 = 0.7 s.
    waitToAttackRt = heroTDController->StartCoroutine(WaitToAttack((1 - percentClip) * clipLength + wait));
  }
}

engine::Routine AttackingState::WaitToAttack(float seconds) {
  co_await engine::WaitForSeconds(seconds);
  heroTDController->HeroAnimator()->SetBool(AnimParameter::WaitToAttack, false);
}

void SpellCastingState::Enter() {
  heroTDController->HeroAnimator()->SetBool(AnimParameter::CastSpell, true);
  isAnimEvent = false;
  // This starts the cooldown as soon as the state is entered; the effect itself follows at the
  // spell event. The cast module must exist, which OnCastSpell checks before it sends the input.
  heroTDController->CastSpellModule()->Enter();
}

void SpellCastingState::Exit() {
  heroTDController->HeroAnimator()->SetBool(AnimParameter::CastSpell, false);
  heroTDController->CastSpellModule()->Exit();
}

void SpellCastingState::UpdateState() {
  heroTDController->CastSpellModule()->Update();
  // Until the spell event arrives the clip's progress is not examined, so the state cannot end
  // before the spell has been released.
  if (!isAnimEvent) return;
  const engine::AnimatorStateInfo info = heroTDController->HeroAnimator()->GetCurrentAnimatorStateInfo(0);
  // Only the current animator state is looked at here, so while the spell state is still being
  // blended in the cast is not taken as finished.
  if (info.IsName(AnimatorStateName) && Common::Helper::GetFractionalPart(info.normalizedTime) >= 0.9f) {
    isAnimEvent = false;
    // Monsters may have come or gone during the cast, so the list as it is now decides the next
    // state.
    if (heroTDController->ListMonsters().empty()) {
      heroTDController->ChangeState(this, heroTDController->Standing());
    } else {
      heroTDController->ChangeState(this, heroTDController->Attacking());
    }
  }
}

void SpellCastingState::OnAnimEvent(const std::string&) {
  isAnimEvent = true;
  heroTDController->CastSpellModule()->CastSpell();
}

}  // namespace Hero::Modules::StateMachine

// --- The hero ---

std::string HeroTDController::HeroAnimClipEvent::GetFunctionName() const {
  // OnAnimationEvent compares against the same two constants, so a clip type with an event needs
  // an entry in both places.
  switch (Type) {
    case ClipType::Attack:
      return kAttackEventFunction;
    case ClipType::CastSpell:
      return kSpellEventFunction;
    default:
      return "";
  }
}

// These strings are paired with the clips in InitAnimation and passed to OverrideClipsByName, so
// they act as keys and not just as display text.
const char* HeroTDController::HeroAnimClipEvent::TypeName(ClipType type) {
  switch (type) {
    case ClipType::FightStanding:
      return "FightStanding";
    case ClipType::Attack:
      return "Attack";
    case ClipType::CastSpell:
      return "CastSpell";
    case ClipType::WaitToAttack:
      return "WaitToAttack";
    case ClipType::None:
      break;
  }
  return "None";
}

HeroTDController::HeroTDController() = default;
HeroTDController::~HeroTDController() = default;

void HeroTDController::Init(int32_t unlockedHeroId, int32_t heroId,
                            const std::vector<GameData::Data::HeroAttribute>& heroAttributes,
                            const std::vector<std::shared_ptr<GameData::Data::UnlockedSkill>>& unlockedSkills,
                            std::shared_ptr<engine::RandomGenerator> critRateRandom) {
  this->heroId = heroId;
  this->unlockedHeroId = unlockedHeroId;
  this->unlockedSkills = unlockedSkills;
  listMonsters.clear();
  heroAnimator = GetComponent<engine::Animator>();
  // Checked before any module is built, because the attack module takes the animator in its
  // constructor and the states use it untested.
  if (!heroAnimator) throw engine::NullReferenceException("The hero " + gameObject()->name() + " has no animator");
  InitModule(unlockedSkills, std::move(critRateRandom));
  InitStateModule(heroAttributes);
  InitAttackCollider();
  InitAudioSource();
  InitAnimation();
  // No state was active before, so the standing state is entered directly and not through
  // ChangeState.
  stateModule->Enter();
}

void HeroTDController::InitModule(const std::vector<std::shared_ptr<GameData::Data::UnlockedSkill>>& skills,
                                  std::shared_ptr<engine::RandomGenerator> critRateRandom) {
  using GameData::HeroManager;
  std::vector<std::shared_ptr<GameData::Data::UnlockedSkill>> passiveSkills;
  for (const auto& s : skills) {
    if (HeroManager::GetDF_Skill(s->SkillId()).SkillType == Define::Id(Define::SkillType::Passive)) passiveSkills.push_back(s);
  }
  // The order matters from here on: the stats module takes the effect module, and the attack
  // module's constructor reads the effect module, the stats module and the animator from the hero.
  effectModule = std::make_unique<Battle::Modules::Effect::EffectModule>(gameObject(), &passiveSkills);
  heroStatsModule =
      std::make_unique<Battle::Modules::Stats::HeroStatsModule>(gameObject(), effectModule.get(), std::move(critRateRandom));
  statsModule = heroStatsModule.get();
  effectModule->AddStatsModuleListener(*heroStatsModule);
  // A virtual call, made here and not in the constructor, so that it reaches the melee or ranged
  // version.
  attackModule = CreateAttackModule();
  activationSkillModule = std::make_unique<Battle::Modules::ActivationSkill::ActivationSkillModule>(this, &passiveSkills);
  for (const auto& s : skills) {
    const auto& row = HeroManager::GetDF_Skill(s->SkillId());
    if (row.SkillUsage == Define::Id(Define::SkillUsage::TD) && row.SkillType == Define::Id(Define::SkillType::Proactive)) {
      // The first proactive tower-defence skill ends the search even when its id is 0. In that
      // case, or with no such skill, castSpellModule is not set and OnCastSpell does nothing.
      if (s->SkillId() != 0) castSpellModule = Hero::Modules::CastSpell::CastSpellFactory::CreateCastSpellModule(s, this);
      break;
    }
  }
}

void HeroTDController::InitStateModule(const std::vector<GameData::Data::HeroAttribute>& heroAttributes) {
  standingStateModule = std::make_unique<StandingState>(this);
  attackingStateModule = std::make_unique<AttackingState>(this);
  spellCastingStateModule = std::make_unique<SpellCastingState>(this);
  // The current state is a plain pointer into one of the three owned state objects, which are made
  // once here and reused at each change.
  stateModule = standingStateModule.get();
  heroStatsModule->Init(heroId, heroAttributes);
}

void HeroTDController::InitAttackCollider() {
  engine::GameObject* g = engine::GameObject::Create("AttackCollider", transform());
  g->transform()->SetLocalPosition({0, 0, 0});
  auto* sphere = g->AddComponent<engine::SphereCollider>();
  sphere->SetRadius(AreaAttackRadius());
  sphere->SetIsTrigger(true);
  // The child inherits the hero's scale, which would stretch the trigger. With a scale of 2 and a
  // radius of 3 the child gets 0.5, so the sphere measures 3 in world units. Only x is read, which
  // assumes a uniform scale; a scale of 0 falls back to 1 to avoid a division by zero.
  const float s = transform()->lossyScale().x;
  const float inverse = s != 0 ? 1.0f / s : 1.0f;
  g->transform()->SetLocalScale({inverse, inverse, inverse});
  auto* detect = g->AddComponent<DetectMonsterEnterExit>();
  detect->Init(Define::Id(Define::PhysicsLayer::Monster));
  // The hero is given as owner of both handlers, which capture it as a raw pointer.
  detect->OnMonsterEnter.Add([this](engine::GameObject* m) { OnMonsterEnter(m); }, this);
  detect->OnMonsterExit.Add([this](engine::GameObject* m) { OnMonsterExit(m); }, this);
  attackCollider = g;
}

void HeroTDController::InitAudioSource() {
  // Without an attack clip no source is added. The melee attack tests AudioAttack for this case
  // before it plays.
  if (!AudioClipAttack) return;
  auto* source = gameObject()->AddComponent<engine::AudioSource>();
  if (auto* audio = engine::FindObjectOfType<Audio::AudioManager>(true)) source->SetOutputAudioMixerGroup(audio->SfxMixerGroup());
  // The sound belongs to a hit, so it must not start with the object.
  source->SetPlayOnAwake(false);
  source->SetClip(AudioClipAttack);
  audioAttack = source;
}

void HeroTDController::InitAnimation() {
  std::vector<Battle::NamedClip> clips;
  for (const auto& e : HeroAnimClipEvents) {
    // Entries without a clip are skipped, so the override list holds only clips that exist.
    if (!e.Clip) continue;
    clips.emplace_back(HeroAnimClipEvent::TypeName(e.Type), e.Clip);
    const std::string function = e.GetFunctionName();
    // The event is placed at the entry's own normalized time, which makes that setting the moment
    // of the hit or of the spell.
    if (!function.empty()) Battle::ReplaceClipEvent(*e.Clip, function, gameObject(), e.NormalizedTimeToInvokeEvent);
  }
  if (runtimeAnimator) heroAnimator->SetRuntimeAnimatorController(Battle::OverrideClipsByName(runtimeAnimator, clips));
}

// A hero without an active skill is reported as not waiting.
bool HeroTDController::IsWaitSkillCountdown() const { return castSpellModule && castSpellModule->IsWaitCountdown(); }

void HeroTDController::Update() {
  // The effect module doubles as the sign that Init has run; before that there is no state to
  // update either.
  if (!effectModule) return;
  // Effects are brought up to date first, so the state works with this frame's effects.
  effectModule->Update();
  stateModule->UpdateState();
}

void HeroTDController::OnDestroy() {
  // The clip events carry this object as owner and go with it.
  if (auto* release = dynamic_cast<Common::IReleaseAsset*>(castSpellModule.get())) release->ReleaseAsset();
  if (effectModule) effectModule->RemoveAllListeners();
  if (statsModule) statsModule->RemoveAllListeners();
  // Monsters can outlive the hero, and their handlers hold a raw pointer to it, so the handlers
  // are taken off before the hero goes.
  for (MonsterTDController* m : listMonsters) {
    if (!m->IsAlive()) continue;
    m->OnAllHealthPointRemovedEvent.RemoveByOwner(this);
    m->OnMonsterRemoveOnMapEvent.RemoveByOwner(this);
  }
  listMonsters.clear();
}

std::unique_ptr<Hero::Modules::Attack::AttackModule> HeroTDController::CreateAttackModule() {
  // A hero of the base type cannot attack. Each usable kind has to override this, or Init fails
  // here.
  throw engine::NotImplementedException("CreateAttackModule");
}

// --- Range and targets ---

void HeroTDController::HandleInput(Input input) { stateModule->HandleInput(static_cast<int32_t>(input)); }

void HeroTDController::OnMonsterEnter(engine::GameObject* monster) {
  auto* m = monster->GetComponent<MonsterTDController>();
  if (!m) return;
  // A monster is listed once: an enter without its exit (a pooled monster dropped silently and
  // released again) must not leave a stale second entry.
  if (std::find(listMonsters.begin(), listMonsters.end(), m) != listMonsters.end()) return;
  // Both events carry this hero as owner, so RemoveByOwner can take off its handlers without
  // touching those of other heroes tracking the same monster.
  m->OnAllHealthPointRemovedEvent.Add([this](MonsterTDController* c) { OnMonsterDead(c); }, this);
  m->OnMonsterRemoveOnMapEvent.Add([this](MonsterTDController* c) { OnMonsterRemoveOnMap(c); }, this);
  // Listed before the input is sent, because a change to attacking picks its target from this
  // list.
  listMonsters.push_back(m);
  HandleInput(Input::MonsterEnter);
}

void HeroTDController::OnMonsterExit(engine::GameObject* monster) {
  auto* m = monster->GetComponent<MonsterTDController>();
  auto it = std::find(listMonsters.begin(), listMonsters.end(), m);
  // An exit can arrive for a monster already taken off the list, for instance by its death; it
  // then sends no input.
  if (!m || it == listMonsters.end()) return;
  m->OnAllHealthPointRemovedEvent.RemoveByOwner(this);
  listMonsters.erase(it);
  HandleInput(Input::MonsterExit);
}

void HeroTDController::RemoveFromList(MonsterTDController* monster) {
  // Does nothing for a monster that is not listed, so callers need not check.
  listMonsters.erase(std::remove(listMonsters.begin(), listMonsters.end(), monster), listMonsters.end());
}

void HeroTDController::OnMonsterDead(MonsterTDController* monster) {
  // The order counts: the monster leaves the list before PickMonster runs, or a dead one at the
  // front would be picked again. The input comes last, so the state sees the shortened list.
  RemoveFromList(monster);
  attackModule->PickMonster();
  monster->OnAllHealthPointRemovedEvent.RemoveByOwner(this);
  monster->OnMonsterRemoveOnMapEvent.RemoveByOwner(this);
  HandleInput(Input::MonsterDead);
}

void HeroTDController::OnMonsterRemoveOnMap(MonsterTDController* monster) {
  RemoveFromList(monster);
  attackModule->PickMonster();
  monster->OnMonsterRemoveOnMapEvent.RemoveByOwner(this);
  // Sent as an exit, which the attacking state handles just like a death.
  HandleInput(Input::MonsterExit);
}

// --- Clip events ---

void HeroTDController::OnAttackAnimationEvent(const std::string& arg) {
  // A clip can still fire its event while it is being blended out. Once the hero has left the
  // attacking state such a late event is dropped.
  if (stateModule == attackingStateModule.get()) stateModule->OnAnimEvent(arg);
}

void HeroTDController::OnSpellAnimationEvent(const std::string& arg) {
  if (stateModule == spellCastingStateModule.get()) stateModule->OnAnimEvent(arg);
}

void HeroTDController::OnAnimationEvent(const engine::AnimationEvent& event) {
  // Events that fire before Init are ignored, since no state exists yet.
  if (!effectModule) return;
  if (event.functionName == kAttackEventFunction) {
    OnAttackAnimationEvent(event.stringParameter);
  } else if (event.functionName == kSpellEventFunction) {
    OnSpellAnimationEvent(event.stringParameter);
  }
}

// --- Casting ---

void HeroTDController::OnCastSpell(engine::Vector3 position) {
  // A hero without a skill has nothing to aim (the state machine would cast nothing).
  if (!castSpellModule) return;
  // Stored before the input, because the change of state starts the cast and the hero turns
  // towards this position from then on.
  castSpellModule->SetPositionTarget(position);
  HandleInput(Input::CastSpell);
}

void HeroTDController::OnCastSpell() {
  if (!castSpellModule) return;
  HandleInput(Input::CastSpell);
}

void HeroTDController::StartCountdownSkill(int32_t skillId, float abilityCountdown) {
  // Passes the cooldown on to listeners with the hero's id, so one listener can serve several
  // heroes.
  onStartCountdownSkillEvt.Invoke(heroId, skillId, abilityCountdown);
}

void HeroTDController::SetIsAutoSkill(bool value) {
  // The wish is stored even for a hero without a skill, but no routine is started for it.
  isAutoSkill = value;
  if (!castSpellModule) return;
  // The old routine is stopped first, so setting true twice still leaves one routine and not two
  // that both try to cast.
  if (tryAutoCastSpellRt.IsRunning()) StopCoroutine(tryAutoCastSpellRt);
  tryAutoCastSpellRt = {};
  if (value) tryAutoCastSpellRt = StartCoroutine(TryAutoCastSpell());
}

engine::Routine HeroTDController::TryAutoCastSpell() {
  while (true) {
    // Waits until the cooldown is over and no cast is playing. The second test matters when the
    // cooldown is shorter than the spell's animation.
    co_await engine::WaitUntil(
        [this] { return !castSpellModule->IsWaitCountdown() && stateModule != spellCastingStateModule.get(); });
    if (MonsterTDController* monster = AutoPickMonsterForSkill()) {
      // Only the point-area skill needs a position; the instant one is sent without.
      if (dynamic_cast<Hero::Modules::CastSpell::CastSpellOnTargetPositionModule*>(castSpellModule.get())) {
        OnCastSpell(monster->transform()->position());
      } else {
        OnCastSpell();
      }
    }
    // When no monster was found the condition above still holds, so this makes the next try wait
    // for a later frame.
    co_await engine::WaitForEndOfFrame();
  }
}

MonsterTDController* HeroTDController::AutoPickMonsterForSkill() const {
  // While attacking, the skill goes to the monster already being fought, if it still has health.
  // Otherwise the search below covers all monsters in the scene, with no limit on range.
  if (dynamic_cast<AttackingState*>(stateModule)) {
    MonsterTDController* target = attackModule->GetTarget();
    if (target && target->GetStatsModule()->HP() > 0) return target;
  }
  MonsterTDController* nearest = nullptr;
  float best = std::numeric_limits<float>::infinity();
  const engine::Vector3 here = transform()->position();
  for (MonsterTDController* m : engine::FindObjectsOfType<MonsterTDController>()) {
    if (!m->GetStatsModule() || m->GetStatsModule()->HP() <= 0) continue;
    const float d = (m->transform()->position() - here).magnitude();
    // The strict comparison keeps the first of two monsters at equal distance. Starting from
    // infinity lets any finite distance win, and with no living monster the result stays null.
    if (d < best) {
      best = d;
      nearest = m;
    }
  }
  return nearest;
}

void HeroTDController::EndGame() {
  // Stops automatic casting only. The isAutoSkill setting is left as it is, and the hero's state
  // goes on.
  if (tryAutoCastSpellRt.IsRunning()) StopCoroutine(tryAutoCastSpellRt);
  tryAutoCastSpellRt = {};
}

std::vector<HeroTDController*> HeroTDController::FindAllTeammate() const {
  std::vector<HeroTDController*> mates;
  for (HeroTDController* h : engine::FindObjectsOfType<HeroTDController>()) {
    // The caller leaves itself out, so a skill that loops over this list does not affect its own
    // caster.
    if (h != this) mates.push_back(h);
  }
  return mates;
}

// --- Damage ---

void HeroTDController::Report(DamageInfo info) {
  // Without an observer manager the change in health still happens and just goes unreported.
  if (BattleObsMng) BattleObsMng->NotifyMonsterTakenDamageObservers(gameObject(), transform()->position(), info);
}

void HeroTDController::TakeDamage(DamageInfo damageInfo) {
  const float taken = statsModule->CalculateTakeDamage(damageInfo.FinalDamage);
  statsModule->LostHP(taken);
  // Losses are reported as negative and heals as positive numbers. If CalculateTakeDamage turns 50
  // into 40, the hero loses 40 and observers get -40.
  Report(DamageInfo(-taken, damageInfo.DamageType));
}

void HeroTDController::TakeSpellDamage(float value) {
  const float taken = statsModule->CalculateTakeDamage(value);
  statsModule->LostHP(taken);
  Report(DamageInfo(-taken, Define::DamageType::Spell));
}

// The share is of current health, not of the maximum, and still passes through
// CalculateTakeDamage: 10 percent at 200 HP puts in 20, and at 100 HP only 10.
void HeroTDController::TakeSpellDamageByPercentHPCurrent(float percent) { TakeSpellDamage(statsModule->HP() * percent / 100.0f); }

void HeroTDController::HealHPFlat(float value) {
  TDController::HealHPFlat(value);
  // Reports the amount asked for, not the health actually gained.
  Report(DamageInfo(value, Define::DamageType::Heal));
}

engine::Vector3 HeroTDController::GetHPBarScreenPosition() {
  engine::Camera* camera = engine::Camera::main();
  // The projection needs a main camera, so calling this in a scene without one throws.
  if (!camera) throw engine::NullReferenceException();
  return camera->WorldToScreenPoint(GetHPBarWorldPosition());
}

engine::Vector3 HeroTDController::GetHPBarWorldPosition() {
  // The offset is added in world space along the vertical axis, so its size on screen varies with
  // the camera.
  return transform()->position() + engine::Vector3{0, HPBarOffsetY, 0};
}

Define::Color32 HeroTDController::GetHPBarFillColor() { return Define::Color::HPBlue; }

// --- The two kinds ---

std::unique_ptr<Hero::Modules::Attack::AttackModule> HeroMeleeTDController::CreateAttackModule() {
  // The prefab goes into the pool before the pool is filled, and prfHitPs has to be set before
  // Init, which leads here.
  hitObjectPooler.prfObject = prfHitPs;
  hitObjectPooler.AddPoolObject(3);
  return std::make_unique<Hero::Modules::Attack::AttackMeleeModule>(this);
}

std::unique_ptr<Hero::Modules::Attack::AttackModule> HeroRangedTDController::CreateAttackModule() {
  // The pool is created here and not in the constructor, so it takes the prefab set by the time
  // Init runs. AttackRangedModule draws from it without a null test.
  ProjectileObjectPooler = std::make_unique<Kordan::Common::KordanObjectPooler2<Battle::ProjectileMover>>(prfProjectilePs);
  ProjectileObjectPooler->AddPoolObject(3);
  return std::make_unique<Hero::Modules::Attack::AttackRangedModule>(this);
}

}  // namespace Palvex::TDBattle
