/*
 * Synthesizes the game's clips from tones, sweeps, noise, chords and arpeggios, with no audio
 * files read. Build fills one SoundBank, using Notes for pitches and Pluck or Pad for the loudness
 * curve, and Layer to mix parts into one clip. Get runs Build on its first call and hands out the
 * same bank from then on.
 */
#include "game/services/sound_bank.h"

#include <cmath>

namespace game {

using eng::AudioClip;
using eng::Envelope;
using eng::Wave;

namespace {

// Equal-tempered pitch of a MIDI note number (69 = A4 = 440 Hz).
float Note(int midi) { return 440.f * std::pow(2.f, static_cast<float>(midi - 69) / 12.f); }

// Keeps the order of the list, which sets the direction of an arpeggio. Notes({69, 81}) gives 440
// and 880 Hz, as twelve semitones double the pitch.
std::vector<float> Notes(std::initializer_list<int> midi) {
    std::vector<float> hz;
    for (int m : midi) hz.push_back(Note(m));
    return hz;
}

// Plucked: quick attack, falls away.
Envelope Pluck(float decay, float release = 0.02f) {
    // With no sustain level the sound is silent once the decay is over, even if the clip is
    // longer; the decay, more than the length, decides how short it feels.
    return {.attack = 0.003f, .decay = decay, .sustain = 0.f, .release = release};
}
// Held: soft attack, stays, fades out.
Envelope Pad(float attack, float release) {
    // Full sustain and no decay keep the level constant between attack and release.
    return {.attack = attack, .decay = 0.f, .sustain = 1.f, .release = release};
}

// In the Layer calls, a number after a clip is its start in seconds, so parts without one sound
// together from the beginning.
SoundBank Build() {
    SoundBank b;

    // Note(84) lies 15 semitones above 69: 440 * 2^(15/12) is about 1047 Hz. The noise is far
    // shorter than the tone and only roughens its onset.
    b.onhitBlockClip = AudioClip::Layer(
        "onhitBlockClip",
        {{AudioClip::Tone("tok", Note(84), 0.07f, Pluck(0.018f), Wave::Triangle, 0.55f)},
         {AudioClip::Noise("tok-grain", 0.02f, Pluck(0.004f, 0.01f), 0.5f, 0.15f)}});

    // The falling sine carries the weight of the blast, and the noise over it decays sooner,
    // leaving the low end to finish alone.
    b.bombClip = AudioClip::Layer(
        "bombClip",
        {{AudioClip::Sweep("bomb-thump", 140.f, 45.f, 0.35f, Pluck(0.1f, 0.05f), Wave::Sine,
                           0.8f)},
         {AudioClip::Noise("bomb-grit", 0.3f, Pluck(0.07f, 0.05f), 0.18f, 0.5f)}});

    // Steps of 4, 3 and 5 semitones spell a major chord closed by its octave.
    b.startClip = AudioClip::Arpeggio("startClip", Notes({72, 76, 79, 84}), 0.08f, 0.3f,
                                      Pluck(0.12f, 0.06f), Wave::Triangle, 0.45f);

    b.touchSpikeClip = AudioClip::Sweep("touchSpikeClip", 320.f, 110.f, 0.32f,
                                        Pluck(0.15f, 0.06f), Wave::Square, 0.3f);

    b.onhitItemBallClip = AudioClip::Sweep("onhitItemBallClip", 600.f, 1500.f, 0.12f,
                                           Pluck(0.06f, 0.03f), Wave::Sine, 0.5f);

    // The same intervals as startClip, 16 semitones higher, with the notes packed closer together.
    b.showStarClip = AudioClip::Arpeggio("showStarClip", Notes({88, 92, 95, 100}), 0.045f,
                                         0.22f, Pluck(0.06f, 0.05f), Wave::Sine, 0.35f);

    b.onClickButton = AudioClip::Tone("onClickButton", 1500.f, 0.035f, Pluck(0.008f, 0.01f),
                                      Wave::Sine, 0.4f);

    // The closing chord repeats the three notes of the run and adds the octave, entering at 0.3 s
    // so that it lands as the run's resolution.
    b.levelClear = AudioClip::Layer(
        "levelClear",
        {{AudioClip::Arpeggio("clear-run", Notes({72, 76, 79}), 0.09f, 0.2f, Pluck(0.08f, 0.04f),
                              Wave::Triangle, 0.45f)},
         {AudioClip::Chord("clear-chord", Notes({72, 76, 79, 84}), 0.6f, Pad(0.01f, 0.3f),
                           Wave::Triangle, 0.45f),
          0.3f}});

    b.laserSound = AudioClip::Sweep("laserSound", 1800.f, 500.f, 0.12f, Pluck(0.05f, 0.03f),
                                    Wave::Square, 0.25f);

    // Falls by 4, 3 and 5 semitones. Read downwards, these steps make a minor chord, where the
    // same steps upwards in startClip make a major one.
    b.levelFaild = AudioClip::Arpeggio("levelFaild", Notes({67, 63, 60, 55}), 0.16f, 0.35f,
                                       Pluck(0.15f, 0.1f), Wave::Triangle, 0.45f);

    // The rumble spells out its envelope because Pluck fixes the attack at 0.003, and this one
    // swells in over 0.04. It starts 0.03 s late so the crack is heard first.
    b.thunderClip = AudioClip::Layer(
        "thunderClip",
        {{AudioClip::Noise("thunder-crack", 0.15f, Pluck(0.035f, 0.03f), 0.9f, 0.55f)},
         {AudioClip::Noise("thunder-rumble", 0.8f, {.attack = 0.04f, .decay = 0.3f,
                                                    .sustain = 0.f, .release = 0.2f},
                           0.04f, 0.9f),
          0.03f}});

    // Two coin dings a quarter-second apart; both end in silence, so the loop has no seam.
    auto ding = AudioClip::Chord("coin-ding", Notes({83, 88}), 0.2f, Pluck(0.05f, 0.04f),
                                 Wave::Sine, 0.4f);
    // The total length of 0.5 s puts the next pass's first ding 0.25 s after the second, so the
    // spacing stays even across the loop point.
    b.claimRewardSound = AudioClip::Layer("claimRewardSound", {{ding, 0.f}, {ding, 0.25f, 0.8f}},
                                          0.5f);

    // The lower tone waits until 0.22 s, past the 0.18 s length of the higher one, so the two are
    // heard in turn instead of as a chord.
    b.warningClip = AudioClip::Layer(
        "warningClip",
        {{AudioClip::Tone("warn-hi", 880.f, 0.18f, Pad(0.01f, 0.04f), Wave::Square, 0.25f)},
         {AudioClip::Tone("warn-lo", 660.f, 0.18f, Pad(0.01f, 0.04f), Wave::Square, 0.25f),
          0.22f}});

    b.blockProcessClip = AudioClip::Layer(
        "blockProcessClip",
        {{AudioClip::Sweep("slide-tone", 260.f, 170.f, 0.25f, Pad(0.02f, 0.12f), Wave::Triangle,
                           0.35f)},
         {AudioClip::Noise("slide-air", 0.25f, Pad(0.05f, 0.15f), 0.08f, 0.2f)}});

    // Noise gives the burst its edge while the sweep from 420 down to 120 Hz gives it a body.
    b.blockBoomClip = AudioClip::Layer(
        "blockBoomClip",
        {{AudioClip::Noise("pop-burst", 0.18f, Pluck(0.04f, 0.04f), 0.6f, 0.5f)},
         {AudioClip::Sweep("pop-body", 420.f, 120.f, 0.2f, Pluck(0.06f, 0.04f), Wave::Sine,
                           0.55f)}});

    // The tock comes at 0.5 s and the clip lasts 1 s, so a looped clock beats every half second. A
    // clip ending right after the tock would bring the next tick early.
    b.clockClip = AudioClip::Layer(
        "clockClip",
        {{AudioClip::Tone("tick", 2000.f, 0.03f, Pluck(0.007f, 0.008f), Wave::Sine, 0.45f)},
         {AudioClip::Tone("tock", 1500.f, 0.03f, Pluck(0.007f, 0.008f), Wave::Sine, 0.4f),
          0.5f}},
        1.f);

    // Praise: each a little longer and brighter than the one before.
    Envelope bell = Pluck(0.1f, 0.05f);
    // The position is the lookup key, so entries must stay in UserState order, and code that plays
    // them must expect null at index 0. Where a chord follows a run, its start matches the run's
    // steps: four notes at 0.06 give 0.24 in praiseAmazing, and five at 0.07 give 0.35 in
    // praiseYouWin.
    b.txtEffectClips = {
        nullptr,  // NONE: the praise is hidden, nothing sounds
        AudioClip::Arpeggio("praiseGood", Notes({79, 84}), 0.08f, 0.22f, bell, Wave::Sine, 0.4f),
        AudioClip::Arpeggio("praiseGreat", Notes({76, 79, 84}), 0.07f, 0.22f, bell,
                            Wave::Triangle, 0.4f),
        AudioClip::Layer("praiseAmazing",
                         {{AudioClip::Arpeggio("amazing-run", Notes({72, 76, 79, 83}), 0.06f,
                                               0.2f, bell, Wave::Triangle, 0.35f)},
                          {AudioClip::Chord("amazing-chord", Notes({76, 79, 83, 88}), 0.35f,
                                            Pad(0.02f, 0.2f), Wave::Sine, 0.4f),
                           0.24f}}),
        AudioClip::Arpeggio("praiseAwesome", Notes({74, 78, 81, 86, 90}), 0.05f, 0.25f, bell,
                            Wave::Triangle, 0.4f),
        AudioClip::Layer("praiseWellDone",
                         {{AudioClip::Chord("welldone-a", Notes({67, 71, 74}), 0.18f,
                                            Pluck(0.08f, 0.04f), Wave::Triangle, 0.45f)},
                          {AudioClip::Chord("welldone-b", Notes({72, 76, 79, 84}), 0.4f,
                                            Pad(0.01f, 0.25f), Wave::Triangle, 0.45f),
                           0.16f}}),
        AudioClip::Layer("praiseYouWin",
                         {{AudioClip::Arpeggio("youwin-run", Notes({72, 76, 79, 84, 88}), 0.07f,
                                               0.2f, bell, Wave::Square, 0.25f)},
                          {AudioClip::Chord("youwin-chord", Notes({72, 79, 84, 88}), 0.5f,
                                            Pad(0.01f, 0.3f), Wave::Triangle, 0.45f),
                           0.35f}}),
    };

    // Given as raw frequencies because they are not musical notes: the upper three are about 1.51,
    // 2.17 and 2.84 times the lowest. Such uneven ratios ring like metal, whereas whole multiples
    // would blend into one pitch.
    b.metalHitClip = AudioClip::Chord("metalHitClip", {1240.f, 1870.f, 2690.f, 3520.f}, 0.2f,
                                      Pluck(0.05f, 0.04f), Wave::Sine, 0.4f);
    // Drops three octaves, 2400 to 300 Hz, over a longer time than laserSound, which keeps the
    // shot apart from the hit.
    b.laserFireClip = AudioClip::Sweep("laserFireClip", 2400.f, 300.f, 0.22f,
                                       Pluck(0.09f, 0.04f), Wave::Square, 0.25f);
    // Built like bombClip but higher and much shorter, so repeated shots do not pile up into a
    // rumble.
    b.shooterClip = AudioClip::Layer(
        "shooterClip",
        {{AudioClip::Sweep("shooter-thump", 220.f, 90.f, 0.12f, Pluck(0.05f, 0.03f), Wave::Sine, 0.7f)},
         {AudioClip::Noise("shooter-puff", 0.09f, Pluck(0.03f, 0.03f), 0.6f, 0.25f)}});
    // Pad holds the level while the pitch falls; a pluck would fade before the low end was heard.
    b.blackHoleClip = AudioClip::Sweep("blackHoleClip", 900.f, 120.f, 0.3f, Pad(0.03f, 0.1f),
                                       Wave::Triangle, 0.35f);
    return b;
}

}  // namespace

// The static is built by the first caller, which pays for the whole synthesis, and C++ guarantees
// a single initialisation even with several threads. Early use, such as during loading, avoids a
// pause in play.
const SoundBank& SoundBank::Get() {
    static const SoundBank bank = Build();
    return bank;
}

}  // namespace game
