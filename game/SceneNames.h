#pragma once
// The scenes the game's code opens by name, in one place: every load in the
// code names its scene from here, and the content check refuses a folder
// without one of them. Content can do without a scene nobody asks for, but a
// missing one of these only shows at the moment it is asked for (the splash
// then waits on "opening" for ever).
#include <array>
#include <string_view>

namespace fl {
class ContentDB;
}

namespace fl::game::scene_names {

inline constexpr const char* kStart = "start";      ///< the title, where the app restarts
inline constexpr const char* kGame = "game";        ///< the run itself
inline constexpr const char* kOpening = "opening";  ///< the intro before the first ride
inline constexpr const char* kEnding = "ending";    ///< after the last cycle
inline constexpr const char* kOddCourse = "st01";   ///< the course of odd cycles
inline constexpr const char* kEvenCourse = "st02";  ///< the course of even cycles
inline constexpr const char* kAdCard = "adcard";    ///< the in-house advert card

inline constexpr std::array<const char*, 7> kOpenedByName = {
    kStart, kGame, kOpening, kEnding, kOddCourse, kEvenCourse, kAdCard};

/// Throws ContentError naming "scenes/NAME.json" for the first of them that
/// `db` lacks.
void checkScenesOpenedByName(const ContentDB& db);

}  // namespace fl::game::scene_names
