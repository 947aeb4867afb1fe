#!/usr/bin/python3
"""How loud a whole capture of the game's sound is: gated programme loudness (the
broadcast meters' K-weighting, 400 ms blocks, absolute and relative gates) and the
highest sample, for raw 32-bit float mono as SDL's disk audio driver writes it, or a WAV.

  scripts/loudness.py FILE [RATE]     RATE of a raw file, 22050 by default

Needs python3-numpy and python3-scipy; only a measuring aid, the game needs neither.
"""

import sys
import wave

import numpy as np
from scipy.signal import lfilter


def read(path, rate):
    if path.endswith(".wav"):
        with wave.open(path) as w:
            if w.getsampwidth() != 2:
                raise SystemExit("loudness.py: only 16-bit WAVs")
            pcm = np.frombuffer(w.readframes(w.getnframes()), dtype="<i2").astype(np.float64)
            return pcm.reshape(-1, w.getnchannels()).mean(axis=1) / 32768.0, w.getframerate()
    return np.fromfile(path, dtype="<f4").astype(np.float64), rate


def biquad(kind, rate, f0, q, gain_db=0.0):
    """One stage of the weighting, its coefficients worked out for this sample rate."""
    k = np.tan(np.pi * f0 / rate)
    if kind == "highshelf":
        vh = 10.0 ** (gain_db / 20.0)
        vb = vh ** 0.4996667741545416
        a0 = 1.0 + k / q + k * k
        b = [(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0]
        a = [1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0]
    else:
        a0 = 1.0 + k / q + k * k
        b = [1.0, -2.0, 1.0]
        a = [1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0]
    return b, a


def weighted(signal, rate):
    for stage in (("highshelf", 1681.974450955533, 0.7071752369554196, 3.999843853973347),
                  ("highpass", 38.13547087602444, 0.5003270373238773)):
        b, a = biquad(stage[0], rate, *stage[1:])
        signal = lfilter(b, a, signal)
    return signal


def loudness(signal, rate):
    squares = weighted(signal, rate) ** 2
    block, hop = int(0.4 * rate), int(0.1 * rate)
    if len(squares) < block:
        return -100.0
    sums = np.concatenate(([0.0], np.cumsum(squares)))
    starts = np.arange(0, len(squares) - block + 1, hop)
    blocks = (sums[starts + block] - sums[starts]) / block
    lufs = lambda z: -0.691 + 10.0 * np.log10(np.maximum(z, 1e-20))
    gated = blocks[lufs(blocks) > -70.0]
    if len(gated) == 0:
        return -100.0
    gated = gated[lufs(gated) > lufs(gated.mean()) - 10.0]
    return float(lufs(gated.mean()))


def main(argv):
    if len(argv) < 2:
        raise SystemExit(__doc__)
    signal, rate = read(argv[1], int(argv[2]) if len(argv) > 2 else 22050)
    peak = float(np.abs(signal).max()) if len(signal) else 0.0
    print("%.1f s, %.1f LUFS, peak %.2f dBFS" %
          (len(signal) / rate, loudness(signal, rate), 20.0 * np.log10(max(peak, 1e-10))))


if __name__ == "__main__":
    main(sys.argv)
