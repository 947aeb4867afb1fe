#!/usr/bin/env python3
"""Sets a 16-bit mono WAV to a loudness: level.py IN.wav OUT.wav LUFS (OUT as 32-bit floats)."""

import sys
import wave
from array import array

from dsp import RATE, db, loudness


def main(argv):
    source, out, lufs = argv[1], argv[2], float(argv[3])
    with wave.open(source) as w:
        if (w.getnchannels(), w.getsampwidth(), w.getframerate()) != (1, 2, RATE):
            raise SystemExit("level.py: %s is not 16-bit mono at %d Hz" % (source, RATE))
        pcm = array("h", w.readframes(w.getnframes()))
    signal = array("d", (x / 32768.0 for x in pcm))
    gain = db(lufs - loudness(signal))
    with open(out, "wb") as f:
        array("f", (x * gain for x in signal)).tofile(f)


if __name__ == "__main__":
    main(sys.argv)
