#pragma once
// Positions and names shared by the file-selection menu, the name keyboard, the
// settings page and the portal page.

#include <array>
#include <string>

#include "platform/Platform.h"
#include "store/Keys.h"

namespace game {

struct StagePoint {
  double x, y;
};

// Player buttons, in the menu's own coordinates.
inline constexpr StagePoint kPlayerButtonRest[3] = {{498, 442}, {498, 523}, {498, 602}};
inline constexpr StagePoint kEditedPlayerButton{524, 585};
inline constexpr double kAgentFileCaptionX = 327;
inline constexpr double kSettingsGroupX = 36;

// The menu and the keyboard, in stage units: the menu slides up so that the edited
// player's button stands just above the keyboard.
inline constexpr StagePoint kMenuDown{0, 0};
inline constexpr StagePoint kMenuUp{0, -474};
inline constexpr StagePoint kKeyboardShown{0, 294};
inline constexpr StagePoint kKeyboardParked{0, 768};

inline constexpr double kSettingsShownX = 0;
inline constexpr double kSettingsParkedX = 1310;

inline constexpr int kPromoIconCount = 10;

inline std::string playerName(int player) {
  return "Player" + std::to_string(player);
}
inline std::string playerButtonName(int player) {
  return playerName(player) + "Button";
}
inline std::string playerButtonHandler(int player) {
  return playerButtonName(player) + "Down";
}
inline std::string editButtonName(int player) {
  return playerName(player) + "Edit";
}
inline std::string editHandler(int player) {
  return "EditName" + std::to_string(player);
}

// A whole name as tile labels, slot 1 to 10.
inline std::array<std::string, 10> defaultName() {
  std::array<std::string, 10> name;
  for (std::size_t slot = 0; slot < name.size(); ++slot) name[slot] = defaultNameTiles()[slot];
  return name;
}
inline std::array<std::string, 10> blankName() {
  std::array<std::string, 10> name;
  name.fill("LetterBLANK");
  return name;
}

// The settings page's question caption, Yes and No are shown and hidden together.
inline void showConfirmation(platform::Clip& page, bool shown) {
  for (const char* part : {"ResetNo", "ResetYes", "AreYouSure"})
    if (auto clip = page.child(part)) clip->visible = shown;
}

// The scripts of the settings page and of the promotional icon.
void initPlayerClasses(platform::Platform& platform);

}  // namespace game
