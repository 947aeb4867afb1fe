#!/usr/bin/env python3
"""Scores what a recognizer heard against the lines the game says.

    wer.py [NAME=]HEARD.tsv ...

Each HEARD.tsv has one line per spoken prompt: symbol, text, what was heard (tab-separated).
Prints, for each prompt, the word error rate of every reading given (and, for readings of
one voice at several loudnesses, named VOICE-18, VOICE-24 ..., their mean), then the rate of
each group of prompts and of all of them: the word errors (substitutions, deletions,
insertions) over the words of the texts.
"""

import re
import sys

ONES = ("zero one two three four five six seven eight nine ten eleven twelve thirteen fourteen "
        "fifteen sixteen seventeen eighteen nineteen").split()
TENS = "- - twenty thirty forty fifty sixty seventy eighty ninety".split()


def number_words(n):
    if n < 20:
        return ONES[n]
    return TENS[n // 10] + ("" if n % 10 == 0 else " " + ONES[n % 10])


def words(text):
    text = re.sub(r"\d+", lambda m: " " + number_words(int(m.group())) + " ", text.lower())
    return re.findall(r"[a-z']+", text)


def errors(said, heard):
    """Word-level edit distance."""
    row = list(range(len(heard) + 1))
    for i, s in enumerate(said, 1):
        prev, row[0] = row[0], i
        for j, h in enumerate(heard, 1):
            prev, row[j] = row[j], min(row[j] + 1, row[j - 1] + 1, prev + (s != h))
    return row[-1]


def group(symbol):
    for prefix, name in (("Mission", "missions"), ("Hurry", "hurry"), ("Congrats", "congrats")):
        if re.fullmatch(prefix + r"\d+", symbol):
            return name
    return "menus"


def read(path):
    rows = []
    with open(path) as f:
        for line in f:
            symbol, text, heard = (line.rstrip("\n").split("\t") + ["", ""])[:3]
            rows.append((symbol, text, heard))
    return rows


def voice_of(name):
    return re.sub(r"[-+]?\d+$", "", name)


def columns(readings):
    """The readings in order, each voice followed by the mean of its readings."""
    cols = []
    for name, rows in readings:
        cols.append((name, [name]))
        following = [n for n, _ in readings[readings.index((name, rows)) + 1:]]
        same = [n for n, _ in readings if voice_of(n) == voice_of(name)]
        if len(same) > 1 and (not following or voice_of(following[0]) != voice_of(name)):
            cols.append((voice_of(name) + " mean", same))
    return cols


def main(argv):
    readings = []
    for arg in argv[1:]:
        name, _, path = arg.rpartition("=")
        readings.append((name or "game", read(path)))
    first = readings[0][1]
    cols = columns(readings)
    width = max(len(s) for s, _, _ in first)
    colw = max(8, max(len(c) for c, _ in cols))
    print("%-*s  %s" % (width, "line", " ".join("%*s" % (colw, c) for c, _ in cols)))
    totals = {}
    line_errors = {}
    for k, (symbol, text, _) in enumerate(first):
        said = words(text)
        for name, rows in readings:
            e = errors(said, words(rows[k][2]))
            line_errors[(name, k)] = e
            for key in (group(symbol), "all"):
                t = totals.setdefault((name, key), [0, 0])
                t[0] += e
                t[1] += len(said)
        rates = []
        for _, names in cols:
            rates.append("%*.0f%%" % (colw - 1, 100.0 * sum(line_errors[(n, k)] for n in names)
                                      / (len(said) * len(names))))
        print("%-*s  %s   heard: %s" % (width, symbol, " ".join(rates), readings[0][1][k][2]))
    print()
    for key in ("missions", "hurry", "congrats", "menus", "all"):
        rates = []
        for _, names in cols:
            e = sum(totals[(n, key)][0] for n in names)
            w = sum(totals[(n, key)][1] for n in names)
            rates.append("%*.0f%%" % (colw - 1, 100.0 * e / w))
        print("%-*s  %s" % (width, key, " ".join(rates)))


if __name__ == "__main__":
    main(sys.argv)
