/*
 * Draws the leaderboard and achievements screens inside the game. On awake the panel registers
 * itself as presenter with the game services, which then call Present with the records; Present
 * fills the matching panel and swaps it in for the other. The row and achievement lists are
 * parallel vectors matched by index, and a list that is too short just leaves its part undrawn.
 */
#include "game/services/ServicesPanel.h"

#include <ctime>

#include "engine/core/TypeBuilder.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/services/LeaderboardManager.h"
#include "platform/Platform.h"

namespace fl::game {

namespace {

constexpr int kAchievements = 5;

void setText(const ObjectRef& ref, const std::string& s) {
  if (SceneObject* o = ref.get())
    if (auto* t = o->getComponent<Text>()) t->setText(s);
}

void setActive(const ObjectRef& ref, bool on) {
  if (SceneObject* o = ref.get()) o->setActive(on);
}

// Bounds-checked access, so content may list fewer dates, locks or texts than there are rows or
// achievements.
template <class T>
const T* at(const std::vector<T>& v, std::size_t i) {
  return i < v.size() ? &v[i] : nullptr;
}

}  // namespace

void ServicesPanel::reflect(TypeBuilder<ServicesPanel>& t) {
  t.field("leaderboardPanel", &ServicesPanel::leaderboardPanel)
      .field("achievementsPanel", &ServicesPanel::achievementsPanel)
      .field("rows", &ServicesPanel::rows)
      .field("rowStages", &ServicesPanel::rowStages)
      .field("rowDates", &ServicesPanel::rowDates)
      .field("emptyText", &ServicesPanel::emptyText)
      .field("achievementPictures", &ServicesPanel::achievementPictures)
      .field("achievementLocks", &ServicesPanel::achievementLocks)
      .field("achievementStates", &ServicesPanel::achievementStates)
      .field("stagePrefix", &ServicesPanel::stagePrefix)
      .field("lockedText", &ServicesPanel::lockedText)
      .field("unlockedPrefix", &ServicesPanel::unlockedPrefix)
      .field("lockedTint", &ServicesPanel::lockedTint)
      .op("CloseScreens", &ServicesPanel::CloseScreens);
}

void ServicesPanel::awake() {
  // Remembers which services object took the presenter, because the callback captures this and
  // onDestroy has to withdraw it from that same object.
  registeredWith_ = &Platform::current().gameServices();
  registeredWith_->setPresenter(
      this, [this](ServicesScreen s, const GameRecords& r, const std::string& leaderboard) {
        Present(s, r, leaderboard);
      });
}

void ServicesPanel::onDestroy() {
  // The platform of this run may already be gone (a run's end replaces it);
  // then there is nothing to unregister from.
  if (registeredWith_ && &Platform::current().gameServices() == registeredWith_)
    registeredWith_->clearPresenter(this);
  registeredWith_ = nullptr;
}

// Formats the time in the device's time zone, as in 2024-01-31. Gives an empty string when the
// time cannot be converted or the result does not fit the buffer.
std::string ServicesPanel::localDate(std::int64_t secondsSince1970) {
  const std::time_t t = std::time_t(secondsSince1970);
  std::tm tm{};
  if (!localtime_r(&t, &tm)) return {};
  char buf[16];
  return std::strftime(buf, sizeof buf, "%Y-%m-%d", &tm) ? std::string(buf) : std::string();
}

void ServicesPanel::Present(ServicesScreen screen, const GameRecords& records,
                            const std::string& leaderboard) {
  const bool board = screen == ServicesScreen::Leaderboard;
  // Filled before it is activated, so the panel does not appear with the contents of the last
  // showing.
  if (board)
    fillLeaderboard(records, leaderboard);
  else
    fillAchievements(records);
  setActive(board ? achievementsPanel : leaderboardPanel, false);
  setActive(board ? leaderboardPanel : achievementsPanel, true);
}

void ServicesPanel::CloseScreens() {
  setActive(leaderboardPanel, false);
  setActive(achievementsPanel, false);
}

// The content's rows set the limit, not the scores: with 5 rows and 3 scores the last two rows are
// hidden, and with 8 scores only the first 5 are shown. Scores are drawn in the order the records
// give them.
void ServicesPanel::fillLeaderboard(const GameRecords& records, const std::string& leaderboard) {
  const auto& scores = records.scores(leaderboard);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const bool used = i < scores.size();
    // Set both ways on each call, so a row hidden for a short list returns when the list grows.
    setActive(rows[i], used);
    if (!used) continue;
    if (const ObjectRef* s = at(rowStages, i))
      setText(*s, stagePrefix + std::to_string(scores[i].score));
    if (const ObjectRef* d = at(rowDates, i)) setText(*d, localDate(scores[i].at));
  }
  setActive(emptyText, scores.empty());
}

void ServicesPanel::fillAchievements(const GameRecords& records) {
  for (int k = 1; k <= kAchievements; ++k) {
    const std::size_t i = std::size_t(k - 1);
    const std::string* id = LeaderboardManager::achieveId(k);
    // An identifier that is still empty, as before SetAchieveId, is not looked up and its
    // achievement shows as locked.
    const AchievementEntry* a = id && !id->empty() ? records.achievement(*id) : nullptr;
    const bool unlocked = a && a->unlocked();
    if (const ObjectRef* p = at(achievementPictures, i))
      if (SceneObject* o = p->get())
        if (auto* img = o->getComponent<Image>())
          img->color = unlocked ? Color{1, 1, 1, 1} : lockedTint;
    if (const ObjectRef* l = at(achievementLocks, i)) setActive(*l, !unlocked);
    // Reading a->at is sound only behind unlocked, which is false whenever a is null.
    if (const ObjectRef* s = at(achievementStates, i))
      setText(*s, unlocked ? unlockedPrefix + localDate(a->at) : lockedText);
  }
}

}  // namespace fl::game
