#pragma once
// The one root object of the game: the 19-frame root timeline on which every
// screen is a frame, the holder of all game state in plainly named public
// fields, the owner of the sounds, channels and store handles, and the object
// whose methods are the handlers of every screen. Each screen declares its own
// members in an .inc file of its folder, included below, and defines them there.

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Clip.h"
#include "platform/Platform.h"
#include "platform/Sound.h"
#include "platform/Store.h"
#include "platform/Timer.h"
#include "platform/Tween.h"
#include "shell/PlacedClip.h"
#include "shell/Types.h"

namespace game {

using platform::ClipPtr;
using platform::PressEvent;

class GameRoot : public platform::Clip {
 public:
  explicit GameRoot(platform::Platform& platform);
  // The GameRoot that owns the display tree `clip` belongs to.
  static GameRoot& of(const platform::Clip& clip);

  // Placed-clip fields register themselves here; it must come before all of them.
  PlacedRegistry placed_;

  // ---- current screen and player ----
  std::string MyLocation;
  std::string MyPlayerNumber;
  std::string MyNextLetter;
  std::array<std::string, 10> MyLetter;  // MyLetter1 .. MyLetter10 at index 0 .. 9

  // ---- the visit ----
  Whole MyMissionNumber = 0;
  Whole MyCurrentTrainingScore = 0;
  Whole MyLocks = 0;
  std::string MyMissionOperator, MyHighScoreOperator, MyTrainingOperator, MyTrainingSkill;
  std::string MyCurrentTrainingSolution, MyCurrentTrainingScoreDisplay, MyGameMode;
  std::string MySolution, MyProblemA, MyProblemB;

  // ---- record texts (padded decimal text for the digit displays) ----
  std::array<std::string, 15> MyLevelRecord;  // MyLevel1Record .. MyLevel15Record
  std::string MyLevelEasyRecord, MyLevelMediumRecord, MyLevelHardRecord, MyLevelWinRecord;
  std::string MyTrainingRecord, MyPersonalBestRecord;

  // ---- bank class names ----
  std::string MyDifficultyA, MyDifficultyB, MyDifficultyTrainingA, MyDifficultyTrainingB;

  // ---- the 60 sounds, made by the frame-1 script ----
  platform::SoundPtr MyGameTrackSound, MyMenuTrackSound, MyTrainingTrackSound, MyExplodeWinSound,
      MyDoorSound, MyBeepCorrectSound, MyBeepClearSound, MyBeepEnterSound, MyBeepWrongSound,
      MyTapSound, MyYouWinSound, MyTwinkleSound, MyChirpSound, MyWelcomeAgentSound,
      MyDossierWelcomeSound, MySelectOperationSound, MySelectMissionSound, MyGearSound,
      MyRecordsSound, MyItemLockedSound, MyTrainingRoomSound, MySelectDifficultySound,
      MyMinimumSound, MyMaximumSound, MyHighSound, MyAdditionSound, MySubtractionSound,
      MyMultiplicationSound, MyDivisionSound, MyAdditionSubtractionSound,
      MyMultiplicationDivisionSound, MyAllOperationsSound, MyFileWarningSound, MyFileEraseSound;
  std::array<platform::SoundPtr, 15> MyMissionSound;  // MyMission1Sound .. MyMission15Sound
  std::array<platform::SoundPtr, 7> MyHurrySound;     // MyHurry1Sound .. MyHurry7Sound
  std::array<platform::SoundPtr, 4> MyCongratsSound;  // MyCongrats1Sound .. MyCongrats4Sound

  // ---- the five channels ----
  platform::PlaybackPtr MyVoice, MyEffectSound, MyMenuMusic, MyMusicSound, MyMusicSoundB;

  // Position (ms) at which the mission track or the win tune resumes after a focus loss.
  double pausePosition = 0;

  // ---- store handles ----
  platform::StorePtr myLocalSOFN;  // the name store
  platform::StorePtr myLocalSO;    // the loaded player's store

  // The animations frozen at the last screen exit.
  platform::GroupPtr PauseTimeline;

  // ---- store operations ----
  void setValFN(const std::string& key, const std::string& value);
  std::optional<std::string> getValFN(const std::string& key) const;
  void setVal(const std::string& key, Whole value);
  void addVal(const std::string& key);
  std::optional<Whole> getVal(const std::string& key) const;
  // Opens the name store, writing the default names into an empty one.
  void openNameStore();
  // Opens the store of MyPlayerNumber, writing its defaults into an empty one.
  void openPlayerStore();
  // Empties the store of MyPlayerNumber and deletes its saved copy.
  void clearPlayerStore();
  // The stored label of name slot `slot` (1..10) of `player` (1..3), as a tile shows it.
  std::string storedTile(int player, int slot) const;

  // ---- a save that failed: the player is told once per session ----
  void tellSaveFailed(platform::SaveFailure why);
  ClipPtr SaveNotice;
  std::unique_ptr<platform::RepeatingTimer> saveNoticeTimer;

  // ---- start-up ----
  void LoadThenPlay();
  void handleActivate();
  void handleDeactivate();

  // ---- sounds and channels ----
  void createSounds();
  // Starts `sound` and stores the new playback in `channel`; the old one plays on.
  void startInto(platform::PlaybackPtr& channel, const platform::SoundPtr& sound, double startMs = 0,
                 int plays = 1);
  // The menu and training music: from the beginning, 99 plays.
  void startMusicInto(platform::PlaybackPtr& channel, const platform::SoundPtr& sound);
  // The menu music again after a focus return: the playback the channel holds is
  // stopped first, so an activation that comes twice never leaves two copies.
  void resumeMenuMusic(const platform::SoundPtr& music);
  // Fades `playback` to silence over `seconds`; null playbacks still run their time.
  platform::TweenPtr fadeOut(const platform::PlaybackPtr& playback, double seconds,
                             std::function<void()> onComplete = {});
  // Fades the current voice over half a second and starts `next` into MyVoice.
  void voiceChange(const platform::SoundPtr& next);
  // A 0.5-second fade of the voice, then a stop of whatever MyVoice then holds.
  void fadeAndStopVoice();
  void stopVoice();
  void playEffect(const platform::SoundPtr& sound) { startInto(MyEffectSound, sound); }
  // One of a family of voices, created anew from the library and played into MyVoice.
  void playRandomVoice(const std::string& symbolPrefix, int count);

  // ---- the screen idiom ----
  void freezeAnimations();
  void arm(const ClipPtr& control, const std::string& handler, std::function<void(const PressEvent&)> fn);
  void arm(const PlacedClip& control, const std::string& handler, std::function<void(const PressEvent&)> fn) {
    arm(control.get(), handler, std::move(fn));
  }
  void disarm(const ClipPtr& control, const std::string& handler);
  void disarm(const PlacedClip& control, const std::string& handler) { disarm(control.get(), handler); }
  void removePlaced(PlacedClip& clip);
  // Removes a clip made by class name, if it is still on the display, and drops it.
  void removeMade(ClipPtr& clip);
  // A step of an entrance: to (x, y) and full opacity in 0.2 seconds, cubic in-out.
  static platform::TweenSpec slideIn(const ClipPtr& clip, double x, double y);
  // The usual tail of a leaving handler: GC request, then the jump.
  void collectGarbage() { platform().requestGarbageCollection(); }

  // ---- displays ----
  // Ten name tiles Letter1..Letter10 under `holder`, each sent to its label.
  static void showName(const ClipPtr& holder, const std::array<std::string, 10>& labels);
  // A tile label as stored, or "LetterBLANK" for anything that is not one.
  static std::string tileLabel(const std::optional<std::string>& stored);
  // digit1..digitN under `display`, one character each: frame d + 1 shows digit d.
  static void showDigits(const ClipPtr& display, const std::string& text);

  // ---- focus: each screen adds the row of its Location ----
  struct FocusRow {
    std::function<void()> onDeactivate;
    std::function<void()> onActivate;
  };
  void addFocusRow(const std::string& location, FocusRow row) { focusRows_[location] = std::move(row); }
  // Between a deactivation and the next activation. A screen reached meanwhile (the
  // win screen, after a last door that opens while the window is away) holds what
  // its row would hold, so that the player finds it where it began.
  bool applicationInactive = false;

  // ---- start-up frames ----
  void enterStartUp();      // frame 1
  void enterSplash();       // frame 2
  void enterChooseFile();   // frame 4
  void enterFileLoading();  // frame 6
  platform::TweenPtr splashWait;

  // The screens, each defined in its own folder.
#include "players/GameRootPlayers.inc"
#include "dossier/GameRootDossier.inc"
#include "missions/GameRootMissions.inc"
#include "training/GameRootTraining.inc"

  PlacedClip SplashScreen{placed_, "SplashScreen"};

  // What the game cannot run without and the scenes read do not hold: its own
  // class, a class placed under it or under what it places, a clip it looks for
  // by name on its timeline. Empty when all is there.
  std::vector<std::string> missingFromScenes() const;

 private:
  void registerFrameScripts();
  void addStartUpFocusRows();
  void bindPlaced(const std::string& name, const ClipPtr& clip);
  std::map<std::string, FocusRow> focusRows_;
};

using GameRootPtr = std::shared_ptr<GameRoot>;

// Builds the game on `platform`; it shows and plays once started.
GameRootPtr makeGame(platform::Platform& platform);
// Makes the game the display root and starts the timeline.
void startGame(platform::Platform& platform, const GameRootPtr& game);
// Both at once.
GameRootPtr launchGame(platform::Platform& platform);

}  // namespace game
