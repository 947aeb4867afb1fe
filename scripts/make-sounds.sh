#!/usr/bin/env bash
# Makes the placeholder library sounds in assets/sounds/ (one WAV per symbol of
# assets/sounds.json) and writes each file's real length into that list.
# Needs sox, espeak-ng and jq; only run when the sounds change, the results are committed.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/assets/sounds"
list="$root/assets/sounds.json"
for tool in sox espeak-ng jq; do
  command -v "$tool" >/dev/null || { echo "make-sounds: $tool is missing (apt-get install sox espeak-ng jq)"; exit 1; }
done
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Small files: music and voices at 11025 Hz, effects at 22050 Hz, all mono.
music=(-r 11025 -c 1 -b 8)
voice=(-r 11025 -c 1 -b 16)
effect=(-r 22050 -c 1 -b 16)

# A line of notes, each `seconds` long, as one sox synth chain: notes NAME SECONDS WAVE NOTE...
# ("-" is a rest).
notes() {
  local file="$1" seconds="$2" wave="$3"
  shift 3
  local chain=()
  for n in "$@"; do
    [ ${#chain[@]} -gt 0 ] && chain+=(:)
    if [ "$n" = "-" ]; then
      chain+=(synth "$seconds" sine 0 vol 0)
    else
      chain+=(synth "$seconds" "$wave" "$n" fade 0.005 "$seconds" 0.04)
    fi
  done
  sox -n -r 22050 -c 1 -b 16 "$work/$file.wav" "${chain[@]}"
}

# Mixes a melody over a bass line, repeats it and writes the music file: track SYMBOL REPEATS
track() {
  local symbol="$1" repeats="$2"
  sox -m -v 0.55 "$work/mel.wav" -v 0.45 "$work/bass.wav" "$work/mix.wav"
  # Well under the voices, which must stay easy to follow over the music.
  sox "$work/mix.wav" "${music[@]}" "$out/$symbol.wav" repeat "$((repeats - 1))" norm -10 dither -s
}

make_music() {
  # The menu loop: a calm A-minor arpeggio, 8 s, heard 99 times.
  notes mel 0.25 pluck A4 C5 E5 A5 E5 C5 A4 E4  F4 A4 C5 F5 C5 A4 F4 C4 \
    C5 E5 G5 C6 G5 E5 C5 G4  E4 G#4 B4 E5 B4 G#4 E4 B3
  notes bass 1 triangle A2 F2 C3 E2 A2 F2 C3 E2
  track MenuTrack 1

  # The training loop: brighter, in C major.
  notes mel 0.25 square C5 E5 G5 E5 D5 F5 A5 F5  E5 G5 C6 G5 D5 G5 B5 G5 \
    C5 E5 G5 E5 A4 C5 E5 C5  F4 A4 C5 A4 G4 B4 D5 B4
  notes bass 1 sine C3 D3 E3 G2 C3 A2 F2 G2
  track TrainingTrack 1

  # The mission music: a driving pattern, long enough to cover the
  # intro and the whole 60-second countdown (24 s, three times).
  notes mel 0.1875 square E5 - E5 G5 - E5 D5 - C5 - D5 E5 - B4 - - \
    E5 - E5 G5 - A5 G5 - E5 - D5 C5 - D5 - - \
    C5 - C5 E5 - C5 B4 - A4 - B4 C5 - G4 - - \
    A4 - B4 C5 - D5 E5 - F#5 - G5 F#5 - D#5 - - \
    E5 - E5 G5 - E5 D5 - C5 - D5 E5 - B4 - - \
    E5 - E5 G5 - A5 G5 - E5 - D5 C5 - D5 - - \
    C5 - C5 E5 - C5 B4 - A4 - B4 C5 - G4 - - \
    B4 - D#5 F#5 - D#5 B4 - A4 - F#4 D#4 - B3 - -
  notes bass 0.75 sawtooth E2 E3 C2 C3 A1 A2 B1 B2 E2 E3 C2 C3 A1 A2 B1 B2 \
    E2 E3 C2 C3 A1 A2 B1 B2 E2 E3 C2 C3 A1 A2 B1 B2
  track GameTrack 3

  # The win tune: a rising fanfare.
  notes mel 0.25 square C5 E5 G5 C6 - G5 C6 - E5 G5 C6 E6 - C6 E6 - \
    F5 A5 C6 F6 - C6 F6 - G5 B5 D6 G6 G6 G6 G6 -
  notes bass 1 triangle C3 C3 F2 G2 C3 - - -
  track YouWin 1

  # The explosion: a noise burst that dies away.
  sox -n "${music[@]}" "$out/ExplodeWin.wav" synth 2.5 brownnoise vol 0.5 fade 0 2.5 2.3 \
    lowpass 1200 norm -2
}

make_effects() {
  sox -n "${effect[@]}" "$out/Door.wav" synth 0.7 pinknoise vol 0.5 lowpass 900 fade 0.05 0.7 0.4 norm -4
  sox -n "${effect[@]}" "$out/BeepCorrect.wav" synth 0.12 sine 880 fade 0 0.12 0.02 : \
    synth 0.18 sine 1320 fade 0 0.18 0.08 norm -3
  sox -n "${effect[@]}" "$out/BeepClear.wav" synth 0.25 sine 1200-500 fade 0 0.25 0.1 norm -4
  sox -n "${effect[@]}" "$out/BeepEnter.wav" synth 0.25 sine 1000 fade 0 0.25 0.1 norm -4
  sox -n "${effect[@]}" "$out/BeepWrong.wav" synth 0.4 square 180 vol 0.5 fade 0 0.4 0.1 lowpass 2000 norm -5
  sox -n "${effect[@]}" "$out/NumberTap.wav" synth 0.12 sine 1500 fade 0 0.12 0.09 norm -6
  sox -n "${effect[@]}" "$out/Twinkle.wav" synth 0.1 sine 1568 fade 0 0.1 0.05 : \
    synth 0.1 sine 2093 fade 0 0.1 0.05 : synth 0.1 sine 2637 fade 0 0.1 0.05 : \
    synth 0.3 sine 3136 fade 0 0.3 0.25 norm -4
  sox -n "${effect[@]}" "$out/Chirp.wav" synth 0.15 sine 1200-2600 fade 0 0.15 0.05 norm -5
}

# One spoken line per prompt.
speak() {
  local symbol="$1" text="$2"
  espeak-ng -v en-us -s 165 -p 40 -w "$work/voice.wav" "$text"
  # Trim the silence espeak-ng leaves at both ends.
  sox "$work/voice.wav" "${voice[@]}" "$out/$symbol.wav" silence 1 0.02 0.5% reverse \
    silence 1 0.02 0.5% reverse norm -2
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
