"""The note scores of the four music tracks (SettingManager.MusicSort: Main, Peace, Dark, Speed).

A voice is a string of tokens `pitch:beats` played one after another: a pitch such as "C5",
a chord "C4+E4+G4", a rest "r", or for the drum voice "k" (kick), "s" (snare), "h" (hat).
Each voice of a track fills exactly `bars` bars of four beats, so the track is one seamless
loop: a note still sounding at the end rings on into the start.
"""


def repeat(text, times):
    return " ".join([text] * times)


MAIN = dict(  # bright and heroic: C major, a marching beat, a leaping square-wave melody
    bpm=120, bars=12,
    voices={
        "lead": " ".join([
            "G4:1 C5:1 E5:1.5 D5:.5", "D5:1 B4:1 G4:2", "A4:1 C5:1 E5:1 A5:1", "F5:1.5 E5:.5 D5:1 C5:1",
            "E5:1 G5:1 C6:1.5 B5:.5", "B5:1 A5:.5 G5:.5 D5:2", "A5:1 G5:1 F5:1 D5:1", "E5:2 C5:2",
            "A4:.5 C5:.5 E5:1 A5:1 G5:1", "F5:1 E5:.5 F5:.5 A5:2", "G5:1 F5:.5 E5:.5 D5:1 B4:1", "D5:2 G4:2",
        ]),
        "harmony": " ".join(["C4+E4+G4:4", "B3+D4+G4:4", "A3+C4+E4:4", "A3+C4+F4:4", "C4+E4+G4:4",
                             "B3+D4+G4:4", "A3+C4+F4:2 B3+D4+G4:2", "C4+E4+G4:4", "A3+C4+E4:4",
                             "A3+C4+F4:4", "B3+D4+G4:4", "B3+D4+F4:4"]),
        "bass": " ".join(repeat(root + ":.5", 8) for root in
                         ["C3", "G2", "A2", "F2", "C3", "G2", "F2", "C3", "A2", "F2", "G2", "G2"]),
        "drums": repeat("k:1 h:.5 h:.5 s:1 h:.5 h:.5 k:.5 k:.5 h:.5 h:.5 s:1 h:.5 h:.5", 6),
    })

PEACE = dict(  # calm: the C major pentatonic on a plucked string over a soft pad, no drums
    bpm=72, bars=8,
    voices={
        "pluck": " ".join([
            "E5:1 G5:1 A5:2", "G5:1 E5:1 D5:2", "C5:1 D5:1 E5:1 G5:1", "A4:3 r:1",
            "A5:1 G5:1 E5:1 G5:1", "D5:2 E5:1 C5:1", "D5:1 E5:1 G5:1 A5:1", "G5:3 r:1",
        ]),
        "echo": " ".join(["r:2 C5:1 E5:1", "r:2 A4:1 G4:1", "r:2 G4:1 A4:1", "r:2 E4:1 D4:1",
                          "r:2 C5:1 E5:1", "r:2 G4:1 A4:1", "r:2 A4:1 C5:1", "r:2 D5:1 C5:1"]),
        "pad": " ".join(["C4+G4+E5:4", "A3+E4+C5:4", "F3+C4+A4:4", "G3+D4+A4:4",
                         "C4+G4+E5:4", "A3+E4+C5:4", "F3+C4+A4:4", "G3+D4+G4:4"]),
        "bass": " ".join(["C3:4", "A2:4", "F2:4", "G2:4", "C3:4", "A2:4", "F2:4", "G2:4"]),
    })

DARK = dict(  # minor and low: A minor, a slow ostinato, a heartbeat and a distant bell
    bpm=80, bars=8,
    voices={
        "bass": repeat("A1:.5 A1:.5 E2:.5 A1:.5 C2:.5 A1:.5 B1:.5 G1:.5", 4) + " " +
                repeat("F1:.5 F1:.5 C2:.5 F1:.5 E1:.5 E1:.5 B1:.5 E1:.5", 4),
        "drone": " ".join(["A2+E3:8", "A2+E3:8", "F2+C3:4 E2+B2:4", "A2+E3:8"]),
        "bell": " ".join(["r:2 E4:2", "C4:2 B3:2", "r:2 A3:1 C4:1", "B3:4",
                          "r:2 F4:2", "E4:2 D4:2", "C4:1 B3:1 A3:2", "G#3:4"]),
        "drums": repeat("k:.5 k:1.5 r:2", 8),
    })

SPEED = dict(  # fast and driving: E minor at 168 beats a minute, sixteenth arpeggios
    bpm=168, bars=16,
    voices={
        "arp": " ".join(repeat(" ".join(n + ":.25" for n in chord * 4), 1) for chord in
                        [("E4", "G4", "B4", "E5")] * 2 + [("C4", "E4", "G4", "C5")] * 2 +
                        [("D4", "F#4", "A4", "D5")] * 2 + [("B3", "D#4", "F#4", "B4")] * 2 +
                        [("E4", "G4", "B4", "E5")] * 2 + [("A3", "C4", "E4", "A4")] * 2 +
                        [("C4", "E4", "G4", "C5")] * 2 + [("B3", "D#4", "F#4", "B4")] * 2),
        "lead": " ".join([
            "E5:1 r:.5 E5:.5 G5:1 B5:1", "A5:.5 G5:.5 F#5:1 E5:2", "C5:1 r:.5 C5:.5 E5:1 G5:1",
            "F#5:.5 E5:.5 D5:1 C5:2", "D5:1 r:.5 D5:.5 F#5:1 A5:1", "G5:.5 F#5:.5 E5:1 D5:2",
            "B4:1 D#5:1 F#5:1 B5:1", "A5:2 F#5:2",
            "E5:.5 F#5:.5 G5:1 B5:1 E6:1", "D6:.5 B5:.5 G5:1 E5:2", "A4:1 C5:1 E5:1 A5:1",
            "G5:.5 E5:.5 C5:1 A4:2", "C5:1 E5:1 G5:1 C6:1", "B5:.5 A5:.5 G5:1 E5:2",
            "F#5:1 A5:1 D#5:1 F#5:1", "B5:4",
        ]),
        "bass": " ".join(repeat(root + ":.5", 8) for root in
                         ["E2", "E2", "C2", "C2", "D2", "D2", "B1", "B1", "E2", "E2", "A1", "A1", "C2", "C2",
                          "B1", "B1"]),
        "drums": repeat("k:.5 h:.5 s:.5 h:.5 k:.5 k:.5 s:.5 h:.25 h:.25", 16),
    })

TRACKS = {"Main": MAIN, "Peace": PEACE, "Dark": DARK, "Speed": SPEED}


def parse(voice):
    """[(pitches or drum names, start beat, beats)] of a voice string; an empty list is a rest."""
    events, beat = [], 0.0
    for token in voice.split():
        pitch, length = token.split(":")
        length = float(length)
        if pitch != "r":
            events.append((pitch.split("+"), beat, length))
        beat += length
    return events, beat
