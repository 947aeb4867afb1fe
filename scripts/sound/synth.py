#!/usr/bin/env python3
"""The game's sound maker: renders scores, designs the effects and levels the voices.

    synth.py music SCORE.txt OUT.wav     a score of assets/music/ (format below)
    synth.py effect SYMBOL OUT.wav       one of the effects in effects.py
    synth.py voice IN.f32 OUT.wav        a spoken line: raw 32-bit floats at 22,050 Hz

Every file comes out 22,050 Hz, 16-bit mono, a whole number of 20 ms long (so that
its length in milliseconds is exact), peaks under -1 dBFS, and the same bytes on
every run. Prints what it made: length, loudness and peak.

A score is lines of directives and notes; `#` after a space starts a comment.
    tempo 120            beats a minute; a step is a sixteenth note
    length 16000         the file's length in ms
    loop                 the tail wraps into the head, so the loop has no seam
    loudness -27         the level the whole is set to, in LUFS
    room 1.2 0.25        reverb time in seconds and how much of the sends comes back
    track NAME INSTRUMENT [gain=DB] [send=0..1] [cutoff=HZ]
then the track's tokens, on as many lines as it takes:
    C4:4  E4+G4:8        a note or chord and its length in steps (kept for later notes)
    -:8                  a rest
    x..x.X..             drum tracks: one step per character, X accented, . silent
    v0.8  f1800  t+2     velocity, filter cutoff, transposition in semitones, from here on
    ( ... )x4            a repeated group; groups nest
    |                    a bar line, for the reader only
"""

import re
import sys

import effects
import instruments
from dsp import (CEILING_DB, RATE, buffer, db, declicked, fade, filtered, fold_tail, limit, loudness,
                 mix_into, peak, read_f32, reverb, samples_of_ms, seeded, to_db, write_wav)

VOICE_LUFS = -19.0  # every spoken line; the music is set several LU under it
STEP_SAMPLES = 441  # 20 ms: every file is a whole number of these long

NOTE = re.compile(r"^([A-G])([#b]?)(-?\d)$")
SEMITONES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def frequency(name, transpose):
    m = NOTE.match(name)
    if not m:
        raise ValueError("not a note: " + name)
    letter, accidental, octave = m.groups()
    midi = 12 * (int(octave) + 1) + SEMITONES[letter] + {"#": 1, "b": -1, "": 0}[accidental]
    return 440.0 * 2.0 ** ((midi + transpose - 69) / 12.0)


class Track:
    def __init__(self, name, instrument, options):
        self.name = name
        self.drum = instrument in instruments.DRUMS
        if not self.drum and instrument not in instruments.PITCHED:
            raise ValueError("no instrument " + instrument)
        self.play = instruments.DRUMS.get(instrument) or instruments.PITCHED[instrument]
        self.gain = db(float(options.get("gain", 0)))
        self.send = float(options.get("send", 0.2))
        self.cutoff = float(options.get("cutoff", 0)) or None
        self.tokens = []


def expand(tokens):
    """Unrolls ( ... )xN groups."""
    out, stack = [], []
    for tok in tokens:
        if tok == "(":
            stack.append(out)
            out = []
        elif re.match(r"^\)x\d+$", tok):
            inner, out = out, stack.pop()
            out.extend(inner * int(tok[2:]))
        elif tok != "|":
            out.append(tok)
    if stack:
        raise ValueError("unclosed group")
    return out


def parse(text):
    score = {"tempo": 120.0, "length": None, "loop": False, "loudness": -26.0,
             "room": (1.2, 0.2), "tracks": []}
    for raw in text.splitlines():
        line = re.sub(r"(^|\s)#.*$", "", raw).strip()  # a sharp sign inside a note is no comment
        if not line:
            continue
        word, *rest = line.split()
        if word == "tempo":
            score["tempo"] = float(rest[0])
        elif word == "length":
            score["length"] = int(rest[0])
        elif word == "loop":
            score["loop"] = True
        elif word == "loudness":
            score["loudness"] = float(rest[0])
        elif word == "room":
            score["room"] = (float(rest[0]), float(rest[1]))
        elif word == "track":
            options = dict(o.split("=", 1) for o in rest[2:])
            score["tracks"].append(Track(rest[0], rest[1], options))
        else:
            score["tracks"][-1].tokens.extend(line.split())
    return score


def render_track(track, step, total, seed):
    out = buffer(total)
    at, length, vel, cutoff, transpose = 0.0, 4.0, 1.0, track.cutoff, 0
    for index, tok in enumerate(expand(track.tokens)):
        start = int(round(at * step))
        if tok[0] == "v" and len(tok) > 1:
            vel = float(tok[1:])
        elif tok[0] == "f" and len(tok) > 1:
            cutoff = float(tok[1:])
        elif tok[0] == "t" and len(tok) > 1:
            transpose = int(tok[1:])
        elif track.drum and re.match(r"^[xX.]+$", tok):
            for k, ch in enumerate(tok):
                if ch != ".":
                    hit = track.play(vel * (1.0 if ch == "X" else 0.7), seeded(seed, index, k))
                    mix_into(out, hit, int(round((at + k) * step)))
            at += len(tok)
        else:
            name, _, dur = tok.partition(":")
            if dur:
                length = float(dur)
            held = int(round(length * step))
            if name != "-":
                for n, part in enumerate(name.split("+")):
                    note = track.play(frequency(part, transpose), held, vel, cutoff,
                                      seeded(seed, index, n))
                    mix_into(out, note, start)
            at += length
    return out, at


def render_score(path):
    with open(path) as f:
        score = parse(f.read())
    step = RATE * 60.0 / score["tempo"] / 4.0
    length = samples_of_ms(score["length"])
    if score["loop"] and length % STEP_SAMPLES:
        raise ValueError("%s: a loop must last a whole number of 20 ms" % path)
    total = length + 3 * RATE
    dry, sends = buffer(total), buffer(total)
    for track in score["tracks"]:
        signal, steps = render_track(track, step, total, (path.rsplit("/", 1)[-1], track.name))
        # A loop's tracks fill it exactly; no track runs past the end of a tune.
        if steps * step > length + step or (score["loop"] and steps * step < length - step):
            raise ValueError("%s: track %s lasts %.1f s, the score %.1f s"
                             % (path, track.name, steps * step / RATE, length / RATE))
        mix_into(dry, signal, 0, track.gain)
        mix_into(sends, signal, 0, track.gain * track.send)
    seconds, wet = score["room"]
    mix_into(dry, reverb(sends, seconds), 0, wet)
    if score["loop"]:
        mixed = fold_tail(dry, length)
    else:
        mixed = fade(dry[:length], 0, int(0.03 * RATE))
    # Set to its level, unless that would lift the peaks over the ceiling.
    gain = min(db(score["loudness"] - loudness(mixed)), db(CEILING_DB) / max(peak(mixed), 1e-9))
    return array_scaled(mixed, gain)


def array_scaled(signal, gain):
    for i in range(len(signal)):
        signal[i] *= gain
    return signal


def whole_steps(signal):
    """Pads with silence to a whole number of 20 ms."""
    extra = (-len(signal)) % STEP_SAMPLES
    signal.extend(buffer(extra))
    return signal


def trimmed(signal, threshold_db=-45.0, keep=0.02):
    window = int(0.01 * RATE)
    level = db(threshold_db) * peak(signal)
    loud = [i for i in range(0, len(signal), window) if peak(signal[i:i + window]) > level]
    if not loud:
        return signal
    first = max(0, loud[0] - int(keep * RATE))
    last = min(len(signal), loud[-1] + window + int(keep * RATE))
    return fade(signal[first:last], int(0.004 * RATE), int(0.02 * RATE))


def level_voice(signal):
    """Trims the silence, sets the line to the voices' one loudness and holds its peaks."""
    signal = filtered(signal, ("highpass", 70.0, 0.7), ("peak", 3000.0, 1.0, 1.5))
    # The vocoder starts each voiced period with one sharp pulse; in a stop or a quiet
    # stretch such a pulse stands alone and is heard as a click.
    signal = declicked(signal)
    # Padded before it is measured, so the level is that of the file as written.
    signal = whole_steps(trimmed(signal))
    # Holding a peak takes a little loudness away: a few rounds bring the line back to it.
    for _ in range(3):
        signal = limit(array_scaled(signal, db(VOICE_LUFS - loudness(signal))), db(CEILING_DB - 0.3))
    return signal


def report(path, signal):
    print("%-26s %6d ms  %6.1f LUFS  peak %5.1f dBFS" % (
        path.rsplit("/", 1)[-1], len(signal) * 1000 // RATE, loudness(signal), to_db(peak(signal))))


def main(argv):
    kind, source, out = argv[1:4]
    if kind == "music":
        signal = render_score(source)
    elif kind == "effect":
        signal = effects.make(source)
    elif kind == "voice":
        signal = level_voice(read_f32(source))
    else:
        raise SystemExit("synth.py: no such kind " + kind)
    signal = whole_steps(signal)
    if peak(signal) > db(CEILING_DB):
        raise SystemExit("synth.py: %s peaks at %.2f dBFS" % (out, to_db(peak(signal))))
    write_wav(out, signal)
    report(out, signal)


if __name__ == "__main__":
    main(sys.argv)
