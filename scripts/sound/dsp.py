"""Small signal tools for the sound maker: filters, noise, loudness, WAV output.

Everything works on array('d') buffers of floats in -1..1 at one sample rate,
with no randomness that is not seeded, so that every run writes the same bytes.
"""

import bisect
import math
import random
import struct
import wave
import zlib
from array import array

RATE = 22050
CEILING_DB = -1.5  # every file's peaks stay under this, a little below -1 dBFS
TWO_PI = 2.0 * math.pi


def buffer(n):
    return array("d", bytes(8 * n))


def samples_of_ms(ms):
    return int(round(ms * RATE / 1000.0))


def seeded(*keys):
    """A random source named by its keys: the same keys give the same noise on every run."""
    return random.Random(zlib.crc32("/".join(str(k) for k in keys).encode()))


def db(value):
    return 10.0 ** (value / 20.0)


def to_db(gain):
    return 20.0 * math.log10(max(gain, 1e-12))


def mix_into(target, source, offset=0, gain=1.0):
    """Adds `source` into `target` from sample `offset`, cutting what runs past the end."""
    end = min(len(source), len(target) - offset)
    for i in range(max(0, -offset), end):
        target[offset + i] += source[i] * gain


def fold_tail(signal, length):
    """Wraps everything past `length` back onto the start, so a loop rings on across its seam."""
    out = array("d", signal[:length])
    if len(out) < length:
        out.extend(buffer(length - len(out)))
    for i in range(length, len(signal)):
        out[i % length] += signal[i]
    return out


def fade(signal, in_samples, out_samples):
    n = len(signal)
    for i in range(min(in_samples, n)):
        signal[i] *= i / in_samples
    for i in range(min(out_samples, n)):
        signal[n - 1 - i] *= i / out_samples
    return signal


class Biquad:
    """One second-order section, coefficients from the usual cookbook formulas."""

    def __init__(self, kind, freq, q=0.7071, gain_db=0.0):
        w = TWO_PI * min(freq, RATE * 0.49) / RATE
        cw, sw = math.cos(w), math.sin(w)
        alpha = sw / (2.0 * q)
        a = 10.0 ** (gain_db / 40.0)
        if kind == "lowpass":
            b = [(1 - cw) / 2, 1 - cw, (1 - cw) / 2]
            den = [1 + alpha, -2 * cw, 1 - alpha]
        elif kind == "highpass":
            b = [(1 + cw) / 2, -(1 + cw), (1 + cw) / 2]
            den = [1 + alpha, -2 * cw, 1 - alpha]
        elif kind == "bandpass":
            b = [alpha, 0.0, -alpha]
            den = [1 + alpha, -2 * cw, 1 - alpha]
        elif kind == "peak":
            b = [1 + alpha * a, -2 * cw, 1 - alpha * a]
            den = [1 + alpha / a, -2 * cw, 1 - alpha / a]
        elif kind == "highshelf":
            sq = 2 * math.sqrt(a) * alpha
            b = [a * ((a + 1) + (a - 1) * cw + sq), -2 * a * ((a - 1) + (a + 1) * cw),
                 a * ((a + 1) + (a - 1) * cw - sq)]
            den = [(a + 1) - (a - 1) * cw + sq, 2 * ((a - 1) - (a + 1) * cw),
                   (a + 1) - (a - 1) * cw - sq]
        else:
            raise ValueError(kind)
        a0 = den[0]
        self.b0, self.b1, self.b2 = b[0] / a0, b[1] / a0, b[2] / a0
        self.a1, self.a2 = den[1] / a0, den[2] / a0

    def run(self, signal):
        b0, b1, b2, a1, a2 = self.b0, self.b1, self.b2, self.a1, self.a2
        x1 = x2 = y1 = y2 = 0.0
        out = array("d", signal)
        for i, x in enumerate(signal):
            y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
            x2, x1, y2, y1 = x1, x, y1, y
            out[i] = y
        return out


def filtered(signal, *stages):
    for stage in stages:
        signal = Biquad(*stage).run(signal)
    return signal


class Svf:
    """A state-variable low-pass whose cutoff may move sample by sample."""

    def __init__(self, resonance=0.2):
        self.low = self.band = 0.0
        self.damp = 2.0 * (1.0 - resonance) + 0.05

    def step(self, x, cutoff):
        # Run at twice the rate (two passes a sample), which keeps it stable up to a fifth of it.
        f = 2.0 * math.sin(math.pi * min(cutoff, RATE * 0.2) / (2.0 * RATE))
        for _ in range(2):
            high = x - self.low - self.damp * self.band
            self.band += f * high
            self.low += f * self.band
        return self.low


def noise(n, rng):
    return array("d", (rng.uniform(-1.0, 1.0) for _ in range(n)))


def reverb(signal, seconds=1.4):
    """A small room of parallel combs and series all-passes, returned wet only."""
    n = len(signal)
    src = signal
    wet = buffer(n)
    for delay_ms in (29.7, 37.1, 41.1, 43.7):
        d = int(delay_ms * RATE / 1000)
        g = 10.0 ** (-3.0 * delay_ms / 1000.0 / seconds)
        line = buffer(d)
        damp, lp = 0.3, 0.0
        k = 0
        for i in range(n):
            y = line[k]
            lp = y * (1 - damp) + lp * damp
            line[k] = src[i] + lp * g
            k = k + 1 if k + 1 < d else 0
            wet[i] += y
    for delay_ms, g in ((5.0, 0.7), (1.7, 0.7)):
        d = int(delay_ms * RATE / 1000)
        line = buffer(d)
        k = 0
        for i in range(n):
            buf = line[k]
            x = wet[i]
            y = -x * g + buf
            line[k] = x + buf * g
            k = k + 1 if k + 1 < d else 0
            wet[i] = y
    for i in range(n):
        wet[i] *= 0.25
    return wet


def peak(signal):
    return max((abs(x) for x in signal), default=0.0)


def loudness(signal):
    """Gated programme loudness in LUFS, the way broadcast meters weigh and gate it."""
    weighted = filtered(signal, ("highshelf", 1681.97, 0.7072, 4.0), ("highpass", 38.14, 0.5003))
    block, hop = int(0.4 * RATE), int(0.1 * RATE)
    squares = [x * x for x in weighted]
    if len(squares) < block:
        blocks = [sum(squares) / max(len(squares), 1)]
    else:
        prefix = [0.0]
        for s in squares:
            prefix.append(prefix[-1] + s)
        blocks = [(prefix[i + block] - prefix[i]) / block for i in range(0, len(squares) - block + 1, hop)]
    lufs = lambda z: -0.691 + 10.0 * math.log10(max(z, 1e-20))
    gated = [z for z in blocks if lufs(z) > -70.0]
    if not gated:
        return -100.0
    relative = lufs(sum(gated) / len(gated)) - 10.0
    gated = [z for z in gated if lufs(z) > relative]
    return lufs(sum(gated) / len(gated))


def limit(signal, ceiling, attack_ms=2.0, release_ms=60.0):
    """Holds peaks under `ceiling` with a gain that leans in ahead of each peak and lets go
    slowly, so it never jumps (a jump would click)."""
    n = len(signal)
    gain = array("d", (ceiling / abs(x) if abs(x) > ceiling else 1.0 for x in signal))
    attack = 1.0 / (attack_ms * RATE / 1000.0)
    release = 1.0 / (release_ms * RATE / 1000.0)
    for i in range(n - 2, -1, -1):
        gain[i] = min(gain[i], gain[i + 1] + attack)
    for i in range(1, n):
        gain[i] = min(gain[i], gain[i - 1] + release)
    return array("d", (x * g for x, g in zip(signal, gain)))


def slope_jumps(signal):
    """How sharply the slope turns at each sample (the second difference); 0 at the ends."""
    n = len(signal)
    jumps = buffer(n)
    for i in range(1, n - 1):
        jumps[i] = abs(signal[i + 1] - 2.0 * signal[i] + signal[i - 1])
    return jumps


def running_medians(values, half):
    """The median of the values within `half` either side of each one."""
    window = sorted(values[:half])
    medians = buffer(len(values))
    for i in range(len(values)):
        if i + half < len(values):
            bisect.insort(window, values[i + half])
        if i - half - 1 >= 0:
            del window[bisect.bisect_left(window, values[i - half - 1])]
        medians[i] = window[len(window) // 2]
    return medians


def lone_spikes(signal, over_rms, over_median, around_ms=20.0):
    """The samples whose slope jump stands far over the jumps in the `around_ms` around
    them: `over_rms` times their RMS (the sample itself left out), which finds a pulse
    alone in a stop, or `over_median` times their median, which finds the sharp pulses
    of a quiet voiced stretch whose waveform is smooth between them."""
    jumps = slope_jumps(signal)
    n, half = len(jumps), samples_of_ms(around_ms) // 2
    prefix = array("d", bytes(8 * (n + 1)))
    for i, j in enumerate(jumps):
        prefix[i + 1] = prefix[i] + j * j
    medians = running_medians(jumps, half)
    spikes = []
    for i, j in enumerate(jumps):
        lo, hi = max(0, i - half), min(n, i + half + 1)
        around = (prefix[hi] - prefix[lo] - j * j) / (hi - lo - 1)
        if j > 0.0 and (j * j > over_rms * over_rms * around or j > over_median * medians[i]):
            spikes.append(i)
    return spikes


def declicked(signal, over_rms=9.0, over_median=100.0, reach_ms=1.5, rounds=6):
    """Rounds off lone spikes: around each, the signal blends into a softly smoothed copy
    of itself over `reach_ms`, and the rest stays as it was. A round can leave a smaller
    spike beside the one it softened, so it goes again, at most `rounds` times."""
    reach = samples_of_ms(reach_ms)
    for _ in range(rounds):
        spikes = lone_spikes(signal, over_rms, over_median)
        if not spikes:
            break
        n = len(signal)
        weight = buffer(n)
        for at in spikes:
            for i in range(max(0, at - reach), min(n, at + reach + 1)):
                weight[i] = max(weight[i], 0.5 + 0.5 * math.cos(math.pi * (i - at) / (reach + 1)))
        out = array("d", signal)
        for i in range(2, n - 2):
            if weight[i]:
                # A five-tap binomial kernel: no delay, nothing at all left at the top.
                smooth = (signal[i - 2] + 4.0 * (signal[i - 1] + signal[i + 1]) + 6.0 * signal[i]
                          + signal[i + 2]) / 16.0
                out[i] += weight[i] * (smooth - signal[i])
        signal = out
    return signal


def write_wav(path, signal):
    frames = bytearray()
    for x in signal:
        v = int(round(x * 32767.0))
        frames += struct.pack("<h", max(-32767, min(32767, v)))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(bytes(frames))


def read_f32(path):
    data = array("f")
    with open(path, "rb") as f:
        data.frombytes(f.read())
    return array("d", data)
