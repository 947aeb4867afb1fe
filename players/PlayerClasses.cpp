// Frame scripts of the clip classes that the file selection's pages carry.

#include "players/PlayersLayout.h"

namespace game {

namespace {

// The settings page opens with its confirmation hidden.
void settingsPageScripts(platform::Clip& page) {
  page.setFrameScript(1, [&page] {
    showConfirmation(page, false);
    page.stop();
  });
}

// Frame 1 picks one of the icons on frames 2 to 11, each as likely as the others.
void promoIconScripts(platform::Clip& icon) {
  icon.setFrameScript(1, [&icon] {
    int pick = static_cast<int>(icon.platform().random.next() * kPromoIconCount);
    icon.gotoAndStop(2 + pick);
  });
  for (int frame = 2; frame <= 1 + kPromoIconCount; ++frame)
    icon.setFrameScript(frame, [&icon] { icon.stop(); });
}

}  // namespace

void initPlayerClasses(platform::Platform& platform) {
  platform.setBehaviour("CreditsSettings_17", settingsPageScripts);
  platform.setBehaviour("PromoIcons_14", promoIconScripts);
}

}  // namespace game
