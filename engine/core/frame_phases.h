// The phases of a frame and every module's place in them, in one table.
//
// A module registers its frame work with Engine::AddPhaseHandler(PhaseSlots::X, work). Phases run
// in the order of FramePhase at their fixed points of the frame (engine.h); inside a phase, lower
// orders run first and equal orders in the order they were registered. A module that plugs into a
// phase adds its slot here, so the order of the whole frame reads in one place.
#pragma once

namespace engine {

enum class FramePhase { Input = 0, Physics = 1, Animation = 2, Tweens = 3, Render = 4 };

struct PhaseSlot {
  FramePhase phase;
  int order = 0;
};

namespace PhaseSlots {

// First after the main-thread queue drains: an HTTP answer drained this frame beats its deadline.
inline constexpr PhaseSlot HttpDeadlines{FramePhase::Input, -1000000};
// A window's events (pointer, wheel, keys, text) into the input, before the UI reads the pointer.
inline constexpr PhaseSlot WindowEvents{FramePhase::Input, -200};
// The canvas UI's pointer events, before any other input work.
inline constexpr PhaseSlot UiPointerEvents{FramePhase::Input, -100};
// Trigger enter and exit of the physics queries, before other work of the Physics phase.
inline constexpr PhaseSlot PhysicsTriggers{FramePhase::Physics, -100};
// Navigation agents move first in the Animation phase...
inline constexpr PhaseSlot NavigationAgents{FramePhase::Animation, -100};
// ...then the animator state machines play, with their clip events.
inline constexpr PhaseSlot Animators{FramePhase::Animation, 0};
// Every running tween.
inline constexpr PhaseSlot Tweens{FramePhase::Tweens, 0};
// Canvas placement, layout and custom meshes, before anything is drawn.
inline constexpr PhaseSlot UiLayout{FramePhase::Render, -100};
// Drawing the screen (a window back end: engine/render), once everything is placed.
inline constexpr PhaseSlot Draw{FramePhase::Render, 0};

}  // namespace PhaseSlots

}  // namespace engine
