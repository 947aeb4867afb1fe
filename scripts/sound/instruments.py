"""The instruments the scores play: each renders one note into a new buffer.

A pitched instrument is called as f(freq, samples, velocity, cutoff, rng) where
`samples` is how long the note is held; it returns the note with its release,
which may ring past that. A drum is called as f(velocity, rng).
"""

import math

from dsp import RATE, TWO_PI, Svf, buffer, filtered, noise

# ---- oscillators -------------------------------------------------------------


def _blep(t, dt):
    # Rounds off the jump of a saw or square wave, which would otherwise alias.
    if t < dt:
        t /= dt
        return t + t - t * t - 1.0
    if t > 1.0 - dt:
        t = (t - 1.0) / dt
        return t * t + t + t + 1.0
    return 0.0


def square(phase, dt):
    """One sample of a band-limited square wave at `phase` (0..1), `dt` its step."""
    return (1.0 if phase < 0.5 else -1.0) + _blep(phase, dt) - _blep((phase + 0.5) % 1.0, dt)


def adsr(n, held, attack, decay, sustain, release):
    """Attack, decay, sustain while held, then release, in seconds; `n` is the whole length."""
    a, d, r = max(1, int(attack * RATE)), max(1, int(decay * RATE)), max(1, int(release * RATE))
    env = buffer(n)
    level = 0.0
    for i in range(n):
        if i < held:
            if i < a:
                level = i / a
            elif i < a + d:
                level = 1.0 - (1.0 - sustain) * (i - a) / d
            else:
                level = sustain
            env[i] = level
            last = level
        else:
            k = i - held
            env[i] = last * (1.0 - k / r) if k < r else 0.0
    return env


def _vibrato(i, depth, delay=0.15, rate=5.5):
    t = i / RATE
    if t < delay:
        return 1.0
    amount = min(1.0, (t - delay) / 0.2) * depth
    return 1.0 + amount * math.sin(TWO_PI * rate * t)


# ---- pitched instruments -------------------------------------------------------


def mallet(freq, held, vel, cutoff, rng):
    """A soft wooden bar: two operators, the upper one dying fast for the knock."""
    decay = 0.45 * (440.0 / freq) ** 0.35
    n = int(min(held / RATE + 0.35, decay * 5.0) * RATE) + 1
    out = buffer(n)
    w, wm = TWO_PI * freq / RATE, TWO_PI * 4.0 * freq / RATE
    tail_start = max(held, int(0.05 * RATE))
    for i in range(n):
        t = i / RATE
        env = math.exp(-t / decay) * min(1.0, i / 40.0)
        if i > tail_start:
            env *= max(0.0, 1.0 - (i - tail_start) / (0.35 * RATE))
        index = 1.6 * math.exp(-t / 0.03)
        out[i] = vel * env * math.sin(w * i + index * math.sin(wm * i))
    return out


def bell(freq, held, vel, cutoff, rng):
    """A small glassy bell: an inharmonic partner gives the shimmer."""
    n = int(1.4 * RATE)
    out = buffer(n)
    w, wm = TWO_PI * freq / RATE, TWO_PI * 3.5 * freq / RATE
    for i in range(n):
        t = i / RATE
        env = math.exp(-t / 0.35) * min(1.0, i / 30.0) * (1.0 - i / n)
        # High bells get a gentler partner, whose upper sidebands would fold back down.
        index = 2.2 * min(1.0, 1800.0 / freq) * math.exp(-t / 0.12)
        out[i] = vel * env * math.sin(w * i + index * math.sin(wm * i))
    return out


def pluck(freq, held, vel, cutoff, rng):
    """A plucked string: a burst of seeded noise circulating in a tuned, lossy delay."""
    n = held + int(0.25 * RATE)
    period = RATE / freq
    burst = [rng.uniform(-1.0, 1.0) for _ in range(int(period))]
    # A softer pick: the burst is smoothed once before it rings.
    burst = [(burst[i] + burst[i - 1]) * 0.5 for i in range(len(burst))]
    delay = period - 0.5  # the two-point average adds half a sample
    loss = 0.996 if freq < 400 else 0.992
    y = buffer(n)
    for i in range(n):
        fb = 0.0
        pos = i - delay
        if pos >= 1.0:
            k = int(pos)
            f = pos - k
            a = y[k] * (1.0 - f) + y[k + 1] * f
            b = y[k - 1] * (1.0 - f) + y[k] * f
            fb = loss * 0.5 * (a + b)
        y[i] = (burst[i] if i < len(burst) else 0.0) + fb
    for i in range(n):
        env = 1.0 if i < held else max(0.0, 1.0 - (i - held) / (0.25 * RATE))
        y[i] *= vel * 0.7 * env * min(1.0, i / 20.0)
    return y


def lead(freq, held, vel, cutoff, rng):
    """A round square lead with a little vibrato, for tunes that must sing over the rest."""
    n = held + int(0.09 * RATE)
    env = adsr(n, held, 0.012, 0.12, 0.75, 0.08)
    out = buffer(n)
    svf = Svf(0.15)
    phase = 0.0
    dt = freq / RATE
    cut = cutoff or 2600.0
    for i in range(n):
        d = dt * _vibrato(i, 0.005)
        phase += d
        if phase >= 1.0:
            phase -= 1.0
        out[i] = vel * env[i] * svf.step(0.55 * square(phase, d), cut)
    return out


def brass(freq, held, vel, cutoff, rng):
    """A bright saw whose filter opens on the attack, like a horn section's blare."""
    n = held + int(0.12 * RATE)
    env = adsr(n, held, 0.03, 0.15, 0.8, 0.12)
    out = buffer(n)
    svf = Svf(0.25)
    phases = [0.0, 0.37]
    detune = [1.0, 1.004]
    top = cutoff or 3200.0
    for i in range(n):
        t = i / RATE
        cut = 400.0 + top * min(1.0, t / 0.06) * (0.75 + 0.25 * math.exp(-t / 0.2))
        s = 0.0
        v = _vibrato(i, 0.004, 0.25)
        for k in range(2):
            d = freq * detune[k] * v / RATE
            p = phases[k] + d
            if p >= 1.0:
                p -= 1.0
            phases[k] = p
            s += 2.0 * p - 1.0 - _blep(p, d)
        out[i] = vel * env[i] * svf.step(0.35 * s, cut)
    return out


def pad(freq, held, vel, cutoff, rng):
    """Two slowly beating saws behind a closed filter: the harmony's bed."""
    n = held + int(0.45 * RATE)
    env = adsr(n, held, 0.25, 0.3, 0.85, 0.45)
    out = buffer(n)
    svf = Svf(0.1)
    phases = [rng.random(), rng.random()]
    detune = [0.997, 1.003]
    cut = cutoff or 1100.0
    for i in range(n):
        s = 0.0
        for k in range(2):
            d = freq * detune[k] / RATE
            p = phases[k] + d
            if p >= 1.0:
                p -= 1.0
            phases[k] = p
            s += 2.0 * p - 1.0 - _blep(p, d)
        out[i] = vel * env[i] * svf.step(0.3 * s, cut)
    return out


def bass(freq, held, vel, cutoff, rng):
    """A round synth bass: saw and sub sine, the filter closing after each pluck."""
    n = held + int(0.06 * RATE)
    env = adsr(n, held, 0.004, 0.25, 0.65, 0.05)
    out = buffer(n)
    svf = Svf(0.3)
    phase = 0.0
    d = freq / RATE
    base = cutoff or 500.0
    for i in range(n):
        t = i / RATE
        phase += d
        if phase >= 1.0:
            phase -= 1.0
        saw = 2.0 * phase - 1.0 - _blep(phase, d)
        sub = math.sin(TWO_PI * phase)
        cut = base * (1.0 + 3.0 * math.exp(-t / 0.08))
        out[i] = vel * env[i] * (svf.step(0.45 * saw, cut) + 0.55 * sub)
    return out


# ---- drums -----------------------------------------------------------------------


def kick(vel, rng):
    n = int(0.38 * RATE)
    out = buffer(n)
    phase = 0.0
    for i in range(n):
        t = i / RATE
        phase += TWO_PI * (48.0 + 110.0 * math.exp(-t / 0.028)) / RATE
        env = math.exp(-t / 0.16) * min(1.0, i / 10.0) * (1.0 - i / n)
        out[i] = vel * env * math.sin(phase)
    return out


def snare(vel, rng):
    n = int(0.26 * RATE)
    hiss = filtered(noise(n, rng), ("highpass", 1400.0, 0.7), ("peak", 4000.0, 1.0, 4.0))
    out = buffer(n)
    for i in range(n):
        t = i / RATE
        tone = math.sin(TWO_PI * 185.0 * t) * math.exp(-t / 0.05)
        out[i] = vel * min(1.0, i / 12.0) * (1.0 - i / n) * (0.5 * tone + 0.6 * hiss[i] * math.exp(-t / 0.08))
    return out


def _hiss(vel, rng, seconds, tau, low):
    n = int(seconds * RATE)
    hiss = filtered(noise(n, rng), ("highpass", low, 0.7), ("highpass", low, 0.7))
    return _shaped(hiss, vel, tau, n)


def _shaped(signal, vel, tau, n, attack=8.0):
    for i in range(n):
        signal[i] *= vel * math.exp(-i / RATE / tau) * min(1.0, i / attack) * (1.0 - i / n)
    return signal


def hat(vel, rng):
    return _hiss(vel * 0.7, rng, 0.07, 0.02, 7000.0)


def ohat(vel, rng):
    return _hiss(vel * 0.6, rng, 0.32, 0.12, 6500.0)


def shaker(vel, rng):
    n = int(0.09 * RATE)
    hiss = filtered(noise(n, rng), ("bandpass", 6000.0, 1.2))
    for i in range(n):
        t = i / RATE
        hiss[i] *= vel * 0.8 * min(1.0, t / 0.012) * math.exp(-max(0.0, t - 0.012) / 0.025) * (1.0 - i / n)
    return hiss


def crash(vel, rng):
    n = int(1.8 * RATE)
    hiss = filtered(noise(n, rng), ("highpass", 3500.0, 0.7), ("peak", 6000.0, 0.8, 5.0))
    return _shaped(hiss, vel * 0.55, 0.5, n, attack=20.0)


def clap(vel, rng):
    n = int(0.22 * RATE)
    hiss = filtered(noise(n, rng), ("bandpass", 1300.0, 1.1))
    out = buffer(n)
    for i in range(n):
        t = i / RATE
        bursts = sum(math.exp(-(t - s) / 0.006) for s in (0.0, 0.011, 0.022) if t >= s)
        out[i] = vel * 1.6 * hiss[i] * (0.6 * bursts + math.exp(-t / 0.06)) * min(1.0, i / 8.0) * (1.0 - i / n)
    return out


def _tom(vel, top, bottom):
    n = int(0.4 * RATE)
    out = buffer(n)
    phase = 0.0
    for i in range(n):
        t = i / RATE
        phase += TWO_PI * (bottom + (top - bottom) * math.exp(-t / 0.05)) / RATE
        out[i] = vel * math.sin(phase) * math.exp(-t / 0.14) * min(1.0, i / 10.0) * (1.0 - i / n)
    return out


def tom(vel, rng):
    return _tom(vel, 150.0, 95.0)


def htom(vel, rng):
    return _tom(vel, 230.0, 150.0)


def timpani(vel, rng):
    n = int(1.2 * RATE)
    out = buffer(n)
    rumble = filtered(noise(n, rng), ("lowpass", 300.0, 0.7))
    for i in range(n):
        t = i / RATE
        out[i] = vel * (0.8 * math.sin(TWO_PI * 65.0 * t) + 0.6 * rumble[i]) * math.exp(-t / 0.35) \
            * min(1.0, i / 15.0) * (1.0 - i / n)
    return out


PITCHED = {"mallet": mallet, "bell": bell, "pluck": pluck, "lead": lead, "brass": brass,
           "pad": pad, "bass": bass}
DRUMS = {"kick": kick, "snare": snare, "hat": hat, "ohat": ohat, "shaker": shaker,
         "crash": crash, "clap": clap, "tom": tom, "htom": htom, "timpani": timpani}
