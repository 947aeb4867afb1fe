"""The game's effects, each built from envelopes, noise and sweeps.

make(symbol) returns the finished effect, set to its level with its peaks held
under the ceiling.
"""

import math

import instruments
from dsp import CEILING_DB, RATE, TWO_PI, Svf, buffer, db, fade, filtered, loudness, mix_into, noise, peak, seeded


def _sweep(seconds, start_hz, end_hz, curve=1.0, wobble=0.0, wobble_hz=0.0):
    """A sine gliding from one pitch to another; `curve` bends the glide."""
    n = int(seconds * RATE)
    out = buffer(n)
    phase = 0.0
    for i in range(n):
        x = (i / n) ** curve
        hz = start_hz * (end_hz / start_hz) ** x
        hz *= 1.0 + wobble * math.sin(TWO_PI * wobble_hz * i / RATE)
        phase += TWO_PI * hz / RATE
        out[i] = math.sin(phase)
    return out


def _envelope(signal, attack, tau, hold=0.0):
    for i in range(len(signal)):
        t = i / RATE
        rise = min(1.0, t / attack) if attack > 0 else 1.0
        signal[i] *= rise * (math.exp(-(t - hold) / tau) if t > hold else 1.0)
    return signal


def _tone(seconds, hz, attack, tau, harmonics=((1, 1.0),)):
    n = int(seconds * RATE)
    out = buffer(n)
    for i in range(n):
        out[i] = sum(a * math.sin(TWO_PI * hz * k * i / RATE) for k, a in harmonics)
    return _envelope(out, attack, tau)


SLIDE_SECONDS = 0.7  # how long a door half takes to slide open, easing in and out


def door(rng):
    """A heavy door sliding on its rail: an air rush and a motor's hum that follow the
    door's speed (slow, fast, slow), then the thump and latch as it stops."""
    n = int(0.9 * RATE)
    slide = int(SLIDE_SECONDS * RATE)
    air = noise(n, rng)
    svf = Svf(0.55)
    out = buffer(n)
    hum_phase = 0.0
    for i in range(slide):
        x = i / slide
        speed = 4.0 * x * x if x < 0.5 else 4.0 * (1.0 - x) * (1.0 - x)
        hum_phase += TWO_PI * (90.0 + 45.0 * speed) / RATE
        hum = 0.5 * math.sin(hum_phase) + 0.2 * math.sin(2 * hum_phase) + 0.1 * math.sin(3 * hum_phase)
        out[i] = 0.9 * speed ** 0.7 * svf.step(air[i], 300.0 + 2200.0 * speed) + 0.3 * speed ** 0.5 * hum
    stop = _tone(0.2, 78.0, 0.002, 0.06, ((1, 1.0), (2.1, 0.3)))
    knock = _envelope(filtered(noise(int(0.06 * RATE), rng), ("bandpass", 900.0, 1.5)), 0.001, 0.012)
    latch = _envelope(filtered(noise(int(0.03 * RATE), rng), ("bandpass", 3200.0, 3.0)), 0.0005, 0.005)
    at = slide - int(0.02 * RATE)
    mix_into(out, stop, at, 0.8)
    mix_into(out, knock, at, 0.6)
    mix_into(out, latch, at + int(0.03 * RATE), 0.35)
    return fade(out, int(0.01 * RATE), int(0.05 * RATE))


def beep_correct(rng):
    """Right: two bright bell notes that leap up a fifth, like a small cheer."""
    out = buffer(int(0.3 * RATE))
    for at, hz, tau in ((0.0, 1046.5, 0.06), (0.075, 1568.0, 0.09)):
        note = _tone(0.3 - at, hz, 0.003, tau, ((1, 1.0), (2, 0.25), (3, 0.08)))
        mix_into(out, note, int(at * RATE))
    sparkle = _envelope(filtered(noise(len(out), rng), ("highpass", 6000.0, 0.7)), 0.002, 0.03)
    mix_into(out, sparkle, int(0.075 * RATE), 0.08)
    return fade(out, 0, int(0.03 * RATE))


def beep_wrong(rng):
    """Wrong: a low buzzy 'uh-oh' that droops down, nothing like the bright right answer."""
    out = buffer(int(0.4 * RATE))
    svf = Svf(0.3)
    phase = 0.0
    for i in range(len(out)):
        t = i / RATE
        second = t >= 0.17
        hz = (155.0 if second else 196.0) * (1.0 - (0.12 * (t - 0.17) / 0.23 if second else 0.0))
        d = hz / RATE
        phase += d
        phase -= int(phase)
        square = instruments.square(phase, d)
        local = t - 0.17 if second else t
        gate = min(1.0, local / 0.008) * (1.0 if second or t < 0.15 else max(0.0, 1.0 - (t - 0.15) / 0.02))
        tail = math.exp(-local / 0.12) if second else 1.0
        out[i] = 0.8 * svf.step(square, 1100.0) * gate * tail
    return fade(out, 0, int(0.04 * RATE))


def beep_clear(rng):
    """Clear: a quick downward swish, everything wiped away."""
    out = _envelope(_sweep(0.25, 1700.0, 380.0, 0.6), 0.004, 0.09)
    hiss = _envelope(filtered(noise(len(out), rng), ("bandpass", 3000.0, 0.8)), 0.004, 0.05)
    mix_into(out, hiss, 0, 0.15)
    return fade(out, 0, int(0.03 * RATE))


def beep_enter(rng):
    """Enter: a neutral double blip."""
    out = buffer(int(0.25 * RATE))
    for at in (0.0, 0.09):
        mix_into(out, _tone(0.1, 988.0, 0.003, 0.03, ((1, 1.0), (2, 0.15))), int(at * RATE))
    return fade(out, 0, int(0.02 * RATE))


def number_tap(rng):
    """A key press: a small wooden knock."""
    out = _tone(0.12, 1750.0, 0.0015, 0.018, ((1, 1.0), (2.7, 0.3)))
    click = _envelope(filtered(noise(len(out), rng), ("bandpass", 2600.0, 1.4)), 0.0008, 0.006)
    mix_into(out, click, 0, 0.5)
    return fade(out, 0, int(0.02 * RATE))


def twinkle(rng):
    """A sparkle of little bells running up."""
    out = buffer(int(0.6 * RATE))
    for k, hz in enumerate((1568.0, 2093.0, 2637.0, 3136.0, 4186.0)):
        note = instruments.bell(hz, 0, 0.6 if k < 4 else 0.75, None, rng)
        mix_into(out, note, int(0.055 * k * RATE))
    shimmer = _envelope(filtered(noise(len(out), rng), ("highpass", 7000.0, 0.7)), 0.1, 0.12, 0.1)
    mix_into(out, shimmer, 0, 0.05)
    return fade(out, 0, int(0.12 * RATE))


def chirp(rng):
    """A bird-like chirp: a fast glide up with a flutter."""
    out = _envelope(_sweep(0.15, 1500.0, 3300.0, 0.7, 0.03, 45.0), 0.006, 0.05, 0.03)
    return fade(out, 0, int(0.03 * RATE))


def explode(rng):
    """A big cartoon blast: a thump that drops away, a roar closing down, and crackle."""
    n = int(2.5 * RATE)
    out = buffer(n)
    phase = 0.0
    for i in range(n):
        t = i / RATE
        phase += TWO_PI * (32.0 + 110.0 * math.exp(-t / 0.12)) / RATE
        out[i] = 0.9 * math.sin(phase) * math.exp(-t / 0.45) * min(1.0, i / 30.0)
    roar = noise(n, rng)
    svf = Svf(0.2)
    for i in range(n):
        t = i / RATE
        cutoff = 180.0 + 5200.0 * math.exp(-t / 0.35)
        roar[i] = svf.step(roar[i], cutoff) * math.exp(-t / 0.7) * min(1.0, t / 0.004)
    mix_into(out, roar, 0, 1.1)
    for k in range(70):
        at = 0.05 + 1.6 * (rng.random() ** 1.8)
        pop = _envelope(filtered(noise(int(0.03 * RATE), rng), ("bandpass", rng.uniform(800, 3500), 2.0)),
                        0.0005, 0.005)
        mix_into(out, pop, int(at * RATE), 0.5 * math.exp(-at / 0.8))
    return fade(out, 0, int(0.3 * RATE))


# Each effect and the loudness it is set to (effects stay a little under the voices).
# The explosion is set near the tunes instead: it takes the mission music's place, and
# its first blast runs 6 LU over its whole, so at the voices' level it would make a
# child jump.
EFFECTS = {
    "Door": (door, -20.0),
    "BeepCorrect": (beep_correct, -19.0),
    "BeepWrong": (beep_wrong, -19.0),
    "BeepClear": (beep_clear, -21.0),
    "BeepEnter": (beep_enter, -21.0),
    "NumberTap": (number_tap, -23.0),
    "Twinkle": (twinkle, -22.0),
    "Chirp": (chirp, -23.0),
    "ExplodeWin": (explode, -25.0),
}


def make(symbol):
    build, lufs = EFFECTS[symbol]
    signal = build(seeded("effect", symbol))
    gain = min(db(lufs - loudness(signal)), db(CEILING_DB) / max(peak(signal), 1e-9))
    for i in range(len(signal)):
        signal[i] *= gain
    return signal
