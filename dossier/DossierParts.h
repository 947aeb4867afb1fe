#pragma once
// What the dossier's files share: where its views stand when shown and put away,
// and the three sequences of frame 7.

#include <string>

#include "shell/ClipHelpers.h"
#include "shell/GameRoot.h"

namespace game::dossier {

struct Place {
  double x, y, alpha;
};

// Each view moves between one place where it is seen and one where it waits unseen.
inline constexpr Place kSheetShown{460, 486, 1};
inline constexpr Place kSheetAway{460, 615, 0};
inline constexpr Place kGearTabsShown{467, 153, 1};
inline constexpr Place kGearTabsAway{467, 238, 0};
inline constexpr Place kSelectorShown{148, 217, 1};
inline constexpr Place kSelectorAway{103, 217, 0};
inline constexpr Place kPanelShown{495, 443, 1};
inline constexpr Place kPanelAway{411, 443, 0};

// Every step of the dossier's animations: 0.2 seconds, cubic in-out.
platform::TweenSpec stepTo(const ClipPtr& clip, Place place);

enum class Sequence { Entrance, GearSwitch, RecordsSwitch };
platform::SequencePtr buildSequence(GameRoot& root, Sequence which, bool paused);
// Runs a sequence from its beginning, each step starting from where its clip
// stands at that moment rather than jumping back to where an earlier run began.
void startFromBeginning(GameRoot& root, platform::SequencePtr& field, Sequence which);

}  // namespace game::dossier
