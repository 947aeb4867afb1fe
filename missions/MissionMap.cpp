// The mission map (frame 9): fifteen missions of the chosen operation, locked or
// open by the player's wins, a map that flies to the selected one, its
// intelligence panel, Start and two ways back.

#include "missions/PlayCommon.h"
#include "shell/GameRoot.h"

namespace game {

namespace {

using platform::Ease;
using platform::Prop;

constexpr int kMissions = 15;

using Place = missions::Point;

struct MapPlaces {
  Place marker, map;
};

// Where the marker and the map stand for missions 1 to 15. The entrance flies
// them to mission 1's places whatever mission is selected.
constexpr MapPlaces kMapPlaces[kMissions] = {
    {{432, 304}, {821, 522}}, {{334, 304}, {381, 522}}, {{314, 400}, {823, 500}},
    {{415, 414}, {438, 614}}, {{378, 420}, {19, 528}},  {{487, 278}, {370, 528}},
    {{480, 322}, {462, 528}}, {{518, 434}, {418, 528}}, {{562, 365}, {96, 528}},
    {{84, 394}, {765, 301}},  {{627, 487}, {-53, 338}}, {{319, 383}, {788, 416}},
    {{487, 560}, {761, 376}}, {{628, 218}, {0, 470}},   {{395, 278}, {373, 439}},
};

constexpr double kMapScale = 1.28, kMarkerScale = 1;
constexpr double kEntranceSeconds = 1, kMoveSeconds = 1;
constexpr double kIntelPhotoSeconds = 1, kIntelTextSeconds = 0.5;
constexpr double kBackSlideX = 312, kBackSlideSeconds = 0.2, kBackSlideDelay = 1;
constexpr double kStartFadeSeconds = 1, kVoiceFadeSeconds = 0.5;

// Frames of a mission button.
constexpr int kLocked = 1, kOpen = 2, kSelected = 3;

// What every exit of the map removes.
PlacedClip GameRoot::*const kMapClips[] = {
    &GameRoot::MissionSelector, &GameRoot::IntelBox,           &GameRoot::StartMissionButton,
    &GameRoot::TechMap,         &GameRoot::MapMarker,          &GameRoot::LabelPrevious,
    &GameRoot::PreviousBase10B, &GameRoot::PreviousNewMission,
};

bool isMission(int mission) {
  return mission >= 1 && mission <= kMissions;
}

// The first mission of each block of five (1, 6, 11) needs no earlier win.
bool alwaysOpen(int mission) {
  return mission % 5 == 1;
}

std::string levelHandler(int mission) {
  return "Level" + std::to_string(mission) + "Down";
}

ClipPtr levelButton(const GameRoot& root, int mission) {
  return childOf(root.MissionSelector, "Level" + std::to_string(mission));
}

ClipPtr intelPart(const GameRoot& root, const std::string& path) {
  return partAt(root.IntelBox, path);
}

bool onDisplay(const PlacedClip& clip) {
  return clip && clip->onStage();
}

platform::TweenSpec moveAndScale(const ClipPtr& clip, Place place, double scale) {
  auto spec = moveTo(clip, kEntranceSeconds, place.x, place.y, Ease::ExpoInOut);
  spec.to.push_back({Prop::ScaleX, scale});
  spec.to.push_back({Prop::ScaleY, scale});
  return spec;
}

// The controls Start takes away: the fifteen missions and both back buttons.
void disarmChoices(GameRoot& root) {
  for (int mission = 1; mission <= kMissions; ++mission)
    root.disarm(levelButton(root, mission), levelHandler(mission));
  root.disarm(root.PreviousBase10B, "PreviousBase10BDown");
  root.disarm(root.PreviousNewMission, "PreviousNewMissionDown");
}

void removeMapClips(GameRoot& root) {
  for (auto clip : kMapClips) root.removePlaced(root.*clip);
}

// The two back buttons: the voice and the menu music play on into the next screen.
void leaveMapBack(GameRoot& root, const char* label) {
  root.playEffect(root.MyTwinkleSound);
  root.freezeAnimations();
  disarmChoices(root);
  root.disarm(root.StartMissionButton, "MissionButtDown");
  removeMapClips(root);
  root.collectGarbage();
  root.gotoAndPlay(label);
}

}  // namespace

void GameRoot::enterMissionMap() {
  MyLocation = "ChooseMission";
  goTo(intelPart(*this, "MissionIntel.IntelOperator"), "Operator" + MyMissionOperator);
  goTo(intelPart(*this, "IntelBar"), "IntelBar" + MyMissionOperator);

  const auto& first = kMapPlaces[0];
  myMissionSelectTimeline = platform().tweens.sequence();
  myMissionSelectTimeline->then(moveAndScale(TechMap.get(), first.map, kMapScale))
      .together(moveAndScale(MapMarker.get(), first.marker, kMarkerScale));
  myMissionSelectTimeline->onComplete([this] { ActivateMissionsMenus(); });

  myIntelTimeline = platform().tweens.sequence(/*paused=*/true);
  myIntelTimeline
      ->then(fadeTo(intelPart(*this, "MissionIntelPhoto"), kIntelPhotoSeconds, 1, Ease::CubicInOut))
      .together(fadeTo(intelPart(*this, "MissionIntel"), kIntelTextSeconds, 1, Ease::CubicInOut));

  stop();
}

void GameRoot::ActivateMissionsMenus() {
  voiceChange(MySelectMissionSound);
  // On its way in while already armed; it belongs to no sequence.
  platform().tweens.to({PreviousNewMission.get(),
                        kBackSlideSeconds,
                        {{Prop::X, kBackSlideX}, {Prop::Alpha, 1}},
                        kBackSlideDelay,
                        Ease::ExpoInOut,
                        {}});
  for (int mission = 1; mission <= kMissions; ++mission)
    arm(levelButton(*this, mission), levelHandler(mission),
        [this, mission](const PressEvent&) { LevelDown(mission); });
  arm(StartMissionButton, "MissionButtDown", [this](const PressEvent& e) { MissionButtDown(e); });
  arm(PreviousBase10B, "PreviousBase10BDown",
      [this](const PressEvent& e) { PreviousBase10BDown(e); });
  arm(PreviousNewMission, "PreviousNewMissionDown",
      [this](const PressEvent& e) { PreviousNewMissionDown(e); });
  UpdateLevelLockDisplay();
}

bool GameRoot::missionOpen(int mission) const {
  if (!isMission(mission)) return false;
  if (alwaysOpen(mission)) return true;
  // Read afresh each time: a win since the map was last drawn counts at once.
  auto wins = getVal(MyPlayerNumber + MyMissionOperator + std::to_string(mission - 1));
  return wins && *wins > 0;
}

void GameRoot::UpdateLevelLockDisplay() {
  for (int mission = 1; mission <= kMissions; ++mission)
    if (auto button = levelButton(*this, mission))
      button->gotoAndStop(missionOpen(mission) ? kOpen : kLocked);
  if (!isMission(MyMissionNumber)) return;
  if (auto button = levelButton(*this, MyMissionNumber)) button->gotoAndStop(kSelected);
  // Built paused at entry; a restart plays it from its start, faded out again.
  if (myIntelTimeline) myIntelTimeline->restart();
  std::string number = std::to_string(MyMissionNumber);
  goTo(intelPart(*this, "MissionIntel"), "MissionInfo" + number);
  goTo(intelPart(*this, "MissionIntelPhoto"), "MissionPic" + number);
  PositionMap();
}

void GameRoot::PositionMap() {
  // Focus can come back after the map's clips have gone with an exit.
  if (!isMission(MyMissionNumber) || !onDisplay(MapMarker) || !onDisplay(TechMap)) return;
  const auto& places = kMapPlaces[MyMissionNumber - 1];
  platform().tweens.to(
      moveTo(MapMarker.get(), kMoveSeconds, places.marker.x, places.marker.y, Ease::ExpoInOut));
  platform().tweens.to(
      moveTo(TechMap.get(), kMoveSeconds, places.map.x, places.map.y, Ease::ExpoInOut));
}

void GameRoot::LevelDown(int mission) {
  if (!missionOpen(mission)) return;
  voiceChange(MyMissionSound[static_cast<std::size_t>(mission - 1)]);
  MyMissionNumber = mission;
  UpdateLevelLockDisplay();
}

void GameRoot::MissionButtDown(const PressEvent&) {
  fadeOut(MyVoice, kVoiceFadeSeconds);
  // Start stays armed: if a focus loss drops the fade below, a new press leads on.
  disarmChoices(*this);
  // A second press takes over from the volume reached; only the newest fade may leave the map.
  if (myMenuMusicFade) myMenuMusicFade->cancel();
  myMenuMusicFade = fadeOut(MyMenuMusic, kStartFadeSeconds, [this] { stopMenuSound(); });
  playEffect(MyTwinkleSound);
}

void GameRoot::stopMenuSound() {
  myMenuMusicFade.reset();
  freezeAnimations();
  disarm(StartMissionButton, "MissionButtDown");
  removeMapClips(*this);
  collectGarbage();
  if (MyMenuMusic) MyMenuMusic->stop();
  gotoAndPlay("RunMyMission");
}

void GameRoot::PreviousBase10BDown(const PressEvent&) {
  leaveMapBack(*this, "Base10");
}

void GameRoot::PreviousNewMissionDown(const PressEvent&) {
  leaveMapBack(*this, "ChooseOperation");
}

void GameRoot::holdMissionMap() {
  if (myMissionSelectTimeline) myMissionSelectTimeline->pause();
  if (auto flasher = childOf(StartMissionButton, "Flasher")) flasher->stop();
  if (auto flasher = childOf(MapMarker, "Flasher")) flasher->gotoAndStop(1);
}

void GameRoot::resumeMissionMap() {
  resumeMenuMusic(MyMenuTrackSound);
  if (myMissionSelectTimeline) myMissionSelectTimeline->resume();
  if (auto flasher = childOf(StartMissionButton, "Flasher")) flasher->gotoAndPlay(1);
  if (auto flasher = childOf(MapMarker, "Flasher")) flasher->play();
  PositionMap();
}

}  // namespace game
