// Pausing and resuming on focus changes. The common steps are here; each screen
// adds the row of its Location where its own code lives (addFocusRow), so this
// file never grows with the screens. A Location with no row only does the
// common steps.

#include "shell/GameRoot.h"

namespace game {

void GameRoot::handleDeactivate() {
  platform().trace.line("Deactivation");
  applicationInactive = true;
  platform().sounds.stopAll();
  // Only the fades of the music and the voice the channels hold now are dropped;
  // fades of older playbacks and of the mission music go on.
  platform().tweens.killTweensOf(MyMenuMusic);
  platform().tweens.killTweensOf(MyVoice);
  if (auto it = focusRows_.find(MyLocation); it != focusRows_.end() && it->second.onDeactivate)
    it->second.onDeactivate();
}

void GameRoot::handleActivate() {
  platform().trace.line("Activation");
  applicationInactive = false;
  if (auto it = focusRows_.find(MyLocation); it != focusRows_.end() && it->second.onActivate)
    it->second.onActivate();
}

void GameRoot::addStartUpFocusRows() {
  // Start-up begins again from its first frame, also when focus comes back before
  // the timeline has left it.
  addFocusRow("StartUp", {[this] { stop(); }, [this] { reenterAndPlay(1); }});
  addFocusRow("FileSelection", {{}, [this] { playEffect(MyTwinkleSound); }});
  addFocusRow("FileLoading", {[this] { stop(); }, [this] { play(); }});
}

}  // namespace game
