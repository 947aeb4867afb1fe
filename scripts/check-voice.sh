#!/usr/bin/env bash
# How well the spoken lines are understood: an offline recognizer (pocketsphinx with its
# US English model, default settings, each line resampled to 16 kHz) listens to every
# voice file and the word error rate is printed per line, per group of lines and overall.
# The recognizer's start-up normalisation adapts too slowly for a line of a second, so
# how loud a line is changes what it hears; every reading is therefore heard at three
# loudnesses, from about that of the game's files (-19 LUFS) to 12 dB under it, and the
# rates are given at each and as their mean.
# With flite installed, flite's slt voice reading the same texts is scored beside it, as
# a yardstick. Needs python3, sox, pocketsphinx and pocketsphinx-en-us (flite optional);
# only an asset check, the game needs none of them.
#   scripts/check-voice.sh [FOLDER]    the WAVs to score, assets/sounds by default
set -euo pipefail
export PYTHONDONTWRITEBYTECODE=1
root="$(cd "$(dirname "$0")/.." && pwd)"
folder="${1:-$root/assets/sounds}"
lines="$root/scripts/sound/lines.tsv"
for tool in python3 sox pocketsphinx_continuous; do
  command -v "$tool" >/dev/null || {
    echo "check-voice: $tool is missing (apt-get install python3 sox pocketsphinx pocketsphinx-en-us)"
    exit 1
  }
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

levels=(-18 -24 -30)  # LUFS

# What the recognizer hears in one WAV played at a loudness, on one line.
heard() {
  local wav="$1" lufs="$2"
  sox -D "$wav" -r 22050 -c 1 -b 16 "$wav.22k.wav"
  (cd "$root/scripts/sound" && python3 level.py "$wav.22k.wav" "$wav.f32" "$lufs")
  sox -D -t f32 -r 22050 -c 1 "$wav.f32" -r 16000 -b 16 "$wav.16k.wav"
  pocketsphinx_continuous -infile "$wav.16k.wav" -logfn /dev/null | tr '\n' ' ' | sed 's/ *$//'
}

# Writes symbol, text and what was heard at every loudness for one reading.
hear_all() {
  local symbol="$1" text="$2" voice="$3" lufs
  for lufs in "${levels[@]}"; do
    printf '%s\t%s\t%s\n' "$symbol" "$text" "$(heard "$work/$symbol.$voice.wav" "$lufs")" \
      >"$work/$symbol.$voice$lufs.tsv"
  done
}

# One line: the game's file and, with flite, flite's slt voice reading the same text.
score_line() {
  local symbol="$1" text="$2"
  cp "$folder/$symbol.wav" "$work/$symbol.game.wav"
  hear_all "$symbol" "$text" game
  if command -v flite >/dev/null; then
    flite -voice slt -t "$text" -o "$work/$symbol.flite.wav"
    hear_all "$symbol" "$text" flite
  fi
}

symbols=()
while IFS=$'\t' read -r symbol text; do
  [ -f "$folder/$symbol.wav" ] || { echo "check-voice: no $folder/$symbol.wav"; exit 1; }
  symbols+=("$symbol")
  score_line "$symbol" "$text" &
  # A few at a time: each recognizer takes a core.
  while [ "$(jobs -rp | wc -l)" -ge "${AA_JOBS:-4}" ]; do wait -n; done
done <"$lines"
wait

readings=()
for voice in game flite; do
  for lufs in "${levels[@]}"; do
    [ -f "$work/${symbols[0]}.$voice$lufs.tsv" ] || continue
    for symbol in "${symbols[@]}"; do cat "$work/$symbol.$voice$lufs.tsv"; done >"$work/$voice$lufs.tsv"
    readings+=("${voice/flite/slt}$lufs=$work/$voice$lufs.tsv")
  done
done
python3 "$root/scripts/sound/wer.py" "${readings[@]}"
