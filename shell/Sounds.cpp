// The 60 library sounds and the rules by which channels start, fade and stop.

#include "shell/GameRoot.h"

namespace game {

namespace {

using SoundField = platform::SoundPtr GameRoot::*;

// Pairs a pointer to a GameRoot sound field with the library symbol that fills it, so
// createSounds() can work through tables.
struct SoundRow {
  SoundField field;
  const char* symbol;
};

// Fields that are not part of a numbered family, in creation order; the families
// (Mission, Hurry, Congrats) take their places in createSounds().
const SoundRow kHead[] = {
    {&GameRoot::MyGameTrackSound, "GameTrack"},
    {&GameRoot::MyMenuTrackSound, "MenuTrack"},
    {&GameRoot::MyTrainingTrackSound, "TrainingTrack"},
    {&GameRoot::MyExplodeWinSound, "ExplodeWin"},
    {&GameRoot::MyDoorSound, "Door"},
    {&GameRoot::MyBeepCorrectSound, "BeepCorrect"},
    {&GameRoot::MyBeepClearSound, "BeepClear"},
    {&GameRoot::MyBeepEnterSound, "BeepEnter"},
    {&GameRoot::MyBeepWrongSound, "BeepWrong"},
    {&GameRoot::MyTapSound, "NumberTap"},
    {&GameRoot::MyYouWinSound, "YouWin"},
    {&GameRoot::MyTwinkleSound, "Twinkle"},
    {&GameRoot::MyChirpSound, "Chirp"},
    {&GameRoot::MyWelcomeAgentSound, "WelcomeAgent"},
    {&GameRoot::MyDossierWelcomeSound, "DossierWelcome"},
    {&GameRoot::MySelectOperationSound, "SelectOperation"},
    {&GameRoot::MySelectMissionSound, "SelectMission"},
    {&GameRoot::MyGearSound, "YourGear"},
    {&GameRoot::MyRecordsSound, "YourRecords"},
};
// A table of its own, because this sound is created between the Mission and Hurry families.
const SoundRow kAfterMissions[] = {{&GameRoot::MyItemLockedSound, "ItemLocked"}};
const SoundRow kTail[] = {
    {&GameRoot::MyTrainingRoomSound, "TrainingRoom"},
    {&GameRoot::MySelectDifficultySound, "SelectDifficulty"},
    {&GameRoot::MyMinimumSound, "Minimum"},
    {&GameRoot::MyMaximumSound, "Maximum"},
    {&GameRoot::MyHighSound, "High"},
    {&GameRoot::MyAdditionSound, "Addition"},
    {&GameRoot::MySubtractionSound, "Subtraction"},
    {&GameRoot::MyMultiplicationSound, "Multiplication"},
    {&GameRoot::MyDivisionSound, "Division"},
    {&GameRoot::MyAdditionSubtractionSound, "AdditionSubtraction"},
    {&GameRoot::MyMultiplicationDivisionSound, "MultiplicationDivision"},
    {&GameRoot::MyAllOperationsSound, "AllOperations"},
    {&GameRoot::MyFileWarningSound, "FileWarning"},
    {&GameRoot::MyFileEraseSound, "FileErased"},
};

}  // namespace

void GameRoot::createSounds() {
  auto& sounds = platform().sounds;
  auto make = [&](const auto& rows) {
    // The dot binds tighter than ->*, so this assigns to the member that row.field points to.
    for (const auto& row : rows) this->*row.field = sounds.create(row.symbol);
  };
  // Symbols count from 1 and the arrays from 0: MyMissionSound[0] is made from "Mission1" and the
  // last, at index 14, from "Mission15".
  auto family = [&](auto& fields, const std::string& prefix) {
    for (std::size_t i = 0; i < fields.size(); ++i) fields[i] = sounds.create(prefix + std::to_string(i + 1));
  };
  make(kHead);
  family(MyMissionSound, "Mission");
  make(kAfterMissions);
  family(MyHurrySound, "Hurry");
  family(MyCongratsSound, "Congrats");
  make(kTail);
}

void GameRoot::startInto(platform::PlaybackPtr& channel, const platform::SoundPtr& sound, double startMs,
                         int plays) {
  // A null sound leaves the channel as it was, still holding its earlier playback.
  if (!sound) return;
  channel = platform().sounds.play(sound, startMs, plays);
}

void GameRoot::startMusicInto(platform::PlaybackPtr& channel, const platform::SoundPtr& sound) {
  startInto(channel, sound, 0, 99);
}

void GameRoot::resumeMenuMusic(const platform::SoundPtr& music) {
  // The stop has to come first: once startInto() overwrites the channel, the old playback can no
  // longer be reached through it.
  if (MyMenuMusic) MyMenuMusic->stop();
  startMusicInto(MyMenuMusic, music);
}

// The tween is given the playback, not the channel, so a channel refilled during the fade does not
// redirect it to the newer sound.
platform::TweenPtr GameRoot::fadeOut(const platform::PlaybackPtr& playback, double seconds,
                                     std::function<void()> onComplete) {
  // A fade of nothing, or of a playback that has ended, still takes its time and
  // completes: screen changes wait on it.
  return platform().tweens.to(
      {playback, seconds, {{platform::Prop::Volume, 0}}, 0, platform::kVolumeFadeEase, std::move(onComplete)});
}

void GameRoot::voiceChange(const platform::SoundPtr& next) {
  // The fade must be set up before the new voice starts; in the other order MyVoice would already
  // hold `next`, and that would be faded instead of the old voice.
  fadeOut(MyVoice, 0.5);
  startInto(MyVoice, next);
}

// stopVoice() reads MyVoice only when the fade completes, so a voice started in that half second
// is the one stopped.
void GameRoot::fadeAndStopVoice() { fadeOut(MyVoice, 0.5, [this] { stopVoice(); }); }

// The channel keeps the stopped playback; it is not set to null.
void GameRoot::stopVoice() {
  if (MyVoice) MyVoice->stop();
}

void GameRoot::playRandomVoice(const std::string& symbolPrefix, int count) {
  // The cast drops the fraction: with a count of 4, a draw of 0.8 gives 3.2, then 3, and so picks
  // 4. Draws from 0 up to but not including 1 keep the pick within 1..count.
  int pick = 1 + static_cast<int>(platform().random.next() * count);
  startInto(MyVoice, platform().sounds.create(symbolPrefix + std::to_string(pick)));
}

}  // namespace game
