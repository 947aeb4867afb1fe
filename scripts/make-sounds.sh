#!/usr/bin/env bash
# Makes the library sounds in assets/sounds/ (one WAV per symbol of assets/sounds.json,
# 22,050 Hz 16-bit mono) and writes each file's real length into that list:
# the music from the scores in assets/music/, the effects from scripts/sound/effects.py,
# and the spoken lines of scripts/sound/lines.tsv with festival's HTS voice, all levelled
# by scripts/sound/synth.py. Needs python3, sox, festival, festvox-us-slt-hts, htsengine
# and jq; only run when the sounds change: the results are committed. Every run writes
# the same bytes.
set -euo pipefail
export PYTHONDONTWRITEBYTECODE=1
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/assets/sounds"
list="$root/assets/sounds.json"
synth="$root/scripts/sound/synth.py"
for tool in python3 sox festival hts_engine jq; do
  command -v "$tool" >/dev/null || {
    echo "make-sounds: $tool is missing (apt-get install python3 sox festival festvox-us-slt-hts htsengine jq)"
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

# The spoken lines, one "symbol<TAB>text" a line.
lines="$root/scripts/sound/lines.tsv"
voice="/usr/share/festival/voices/us/cmu_us_slt_arctic_hts/hts/cmu_us_slt_arctic_hts.htsvoice"

# festival reads each text and writes its full-context labels; festival's own engine
# takes no vocoder settings, so hts_engine renders the same voice from them. The voice
# has to be told a frequency warping of 0.5: at the 0.45 its file gives, the consonants
# blur (a short line such as "Mission 3." is heard as "miss and three").
labels_scheme() {
  cat <<'SCHEME'
(voice_cmu_us_slt_arctic_hts)
; The voice's dictionary reads "records" as the verb; the dossier's records are the noun.
(lex.add.entry '("records" nil (((r eh k) 1) ((er d z) 0))))
(define (write-labels text file)
  (let ((utt (eval (list 'Utterance 'Text text))) (out (fopen file "w")))
    (utt.synth utt)
    (mapcar (lambda (label) (format out "%s" label)) (hts_dump_feats_string_list utt hts_feats_list))
    (fclose out)))
SCHEME
  while IFS=$'\t' read -r symbol text; do
    case "$text" in *'"'* | *'\'*) echo "make-sounds: $symbol: no quotes or backslashes in a line" >&2; exit 1 ;; esac
    printf '(write-labels "%s" "%s/%s.lab")\n' "$text" "$work" "$symbol"
  done <"$lines"
}

# A little slower than the voice's own pace, so that young players follow it easily.
speak() {
  local symbol="$1"
  hts_engine -m "$voice" -a 0.5 -r 0.92 -ow "$work/voice.wav" "$work/$symbol.lab"
  # To the library's rate as floats: no dither, so the same bytes every run.
  sox -D "$work/voice.wav" -t f32 -r 22050 -c 1 "$work/voice.f32"
  python3 "$synth" voice "$work/voice.f32" "$out/$symbol.wav"
}

make_voices() {
  labels_scheme >"$work/labels.scm"
  festival -b "$work/labels.scm"
  while IFS=$'\t' read -r symbol _; do speak "$symbol"; done <"$lines"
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
