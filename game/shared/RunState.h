#pragma once
// The values of the run state (RunContext::state), each named once here.
//
// The state stays a plain int: behaviours write these values, the scene's
// buttons write them through the controller's operation "SetState" (the
// give-up button writes 5), and the trace shows them as numbers, so the
// numbers never change. GameManager::update() acts on the value in its next
// frame, and answers a one-shot value by writing the value named after "then"
// below. Any value not listed (0 before the first set-up, 11, whatever else
// SetState writes) makes the update do nothing. Grep a name to find its writers.
namespace fl::game::RunState {

/// Activate the character and its energy bar, start the zombie spawner; then
/// Running. The countdown before a run ends in it.
inline constexpr int BeginRun = 1;
/// A frame of the ride: spawn anchor, energy bar, distance, camera, gift goal.
/// It stays until something else is written.
inline constexpr int Running = 2;
/// A continue is offered: stop everything, the continue panel stays up; then Idle.
inline constexpr int ContinueOffered = 3;
/// Everything moves again from where it stopped; then Running. The countdown
/// after an accepted continue ends in it.
inline constexpr int Resume = 4;
/// Stop everything, show the game-over panel and store a new best stage; then
/// Idle.
inline constexpr int GameOver = 5;
/// The continue panel lapsed: count down to game over; then Idle.
inline constexpr int ContinueLapsed = 6;
/// A result panel has finished opening (the panels' animations end in it):
/// show "New record!" if the attempt set one; then Idle.
inline constexpr int RecordResult = 7;
/// The gifts reached the goal: place the sleigh and show the goal met; then
/// Running.
inline constexpr int GiftGoalMet = 8;
/// The sleigh was reached: stop everything, show the clear panel, advance and
/// store the stage, store a new best; then Idle.
inline constexpr int StageCleared = 9;
/// Nothing to do: the set-up leaves the run here, and so do most one-shot values.
inline constexpr int Idle = 10;
/// The energy ran out: offer a continue while the attempt has one and an
/// advert is ready (then ContinueOffered), else end it (then GameOver).
inline constexpr int CharacterDown = 12;
/// Start the countdown before a run (the tutorial panels' buttons, or the
/// stage-start gate on stages without one); then Idle.
inline constexpr int StartCountdown = 13;

}  // namespace fl::game::RunState
