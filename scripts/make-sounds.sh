#!/usr/bin/env bash
# Makes the library sounds in assets/sounds/ (one WAV per symbol of assets/sounds.json,
# 22,050 Hz 16-bit mono) and writes each file's real length into that list:
# the music from the scores in assets/music/, the effects from scripts/sound/effects.py,
# and the spoken lines with festival's HTS voice, all levelled by scripts/sound/synth.py.
# Needs python3, sox, festival, festvox-us-slt-hts and jq; only run when the sounds
# change: the results are committed. Every run writes the same bytes.
set -euo pipefail
export PYTHONDONTWRITEBYTECODE=1
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/assets/sounds"
list="$root/assets/sounds.json"
synth="$root/scripts/sound/synth.py"
for tool in python3 sox text2wave jq; do
  command -v "$tool" >/dev/null || {
    echo "make-sounds: $tool is missing (apt-get install python3 sox festival festvox-us-slt-hts jq)"
    exit 1
  }
done
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

make_music() {
  for score in "$root"/assets/music/*.txt; do
    python3 "$synth" music "$score" "$out/$(basename "$score" .txt).wav"
  done
}

make_effects() {
  for symbol in Door BeepCorrect BeepClear BeepEnter BeepWrong NumberTap Twinkle Chirp ExplodeWin; do
    python3 "$synth" effect "$symbol" "$out/$symbol.wav"
  done
}

# The voice's dictionary reads "records" as the verb; the dossier's records are the noun.
pronunciations="(lex.add.entry '(\"records\" nil (((r eh k) 1) ((er d z) 0))))"

# One spoken line per prompt, a little slower than the voice's own pace so that
# young players follow it easily.
speak() {
  local symbol="$1" text="$2"
  printf '%s\n' "$text" >"$work/line.txt"
  text2wave -eval '(voice_cmu_us_slt_arctic_hts)' -eval "$pronunciations" \
    -eval '(set! hts_engine_params (append hts_engine_params (list (list "-r" 0.92))))' \
    "$work/line.txt" -o "$work/voice.wav"
  # To the library's rate as floats: no dither, so the same bytes every run.
  sox -D "$work/voice.wav" -t f32 -r 22050 -c 1 "$work/voice.f32"
  python3 "$synth" voice "$work/voice.f32" "$out/$symbol.wav"
}

make_voices() {
  speak WelcomeAgent "Welcome, agent. Choose your file."
  speak DossierWelcome "Welcome to your dossier."
  speak SelectOperation "Select an operation."
  speak SelectMission "Select a mission."
  speak YourGear "Your gear."
  speak YourRecords "Your records."
  for n in $(seq 1 15); do speak "Mission$n" "Mission $n."; done
  speak ItemLocked "That item is locked."
  speak Hurry1 "Hurry!"
  speak Hurry2 "Hurry up, agent!"
  speak Hurry3 "Time is running out!"
  speak Hurry4 "Faster!"
  speak Hurry5 "Quickly now!"
  speak Hurry6 "Not much time left!"
  speak Hurry7 "Move it, agent!"
  speak Congrats1 "Well done!"
  speak Congrats2 "Great work, agent!"
  speak Congrats3 "Excellent!"
  speak Congrats4 "Outstanding!"
  speak TrainingRoom "Welcome to the training room."
  speak SelectDifficulty "Select a difficulty."
  speak Minimum "Minimum difficulty."
  speak Maximum "Maximum difficulty."
  speak High "High difficulty."
  speak Addition "Addition."
  speak Subtraction "Subtraction."
  speak Multiplication "Multiplication."
  speak Division "Division."
  speak AdditionSubtraction "Addition and subtraction."
  speak MultiplicationDivision "Multiplication and division."
  speak AllOperations "All operations."
  speak FileWarning "Warning! This erases the agent file. Are you sure?"
  speak FileErased "The agent file has been erased."
}

# Writes each file's length, in whole milliseconds, into the sound list.
update_lengths() {
  local lengths="{}"
  for symbol in $(jq -r '.sounds[].symbol' "$list"); do
    local file="$out/$symbol.wav"
    [ -f "$file" ] || { echo "make-sounds: no sound made for $symbol"; exit 1; }
    local samples rate
    samples="$(soxi -s "$file")"
    rate="$(soxi -r "$file")"
    lengths="$(jq --arg s "$symbol" --argjson ms "$((samples * 1000 / rate))" '. + {($s): $ms}' <<<"$lengths")"
  done
  jq --indent 1 --argjson len "$lengths" '.sounds |= map(.lengthMs = $len[.symbol])' "$list" >"$work/list.json"
  mv "$work/list.json" "$list"
}

make_music
make_effects
make_voices
update_lengths
du -sh "$out"
