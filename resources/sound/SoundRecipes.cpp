// Recipes of the seven effects. Timbres are kept soft (few partials, quick decays) so that
// repeated clicks and entries stay pleasant over a long game.
#include "resources/sound/SoundRecipes.h"

namespace {

// Marimba-like bar: fundamental, the bar's fourth harmonic and a quiet tenth, the upper
// ones dying first.
const std::vector<Partial> kBar = {{1.0, 1.0, 0.0}, {3.93, 0.22, 18.0}, {9.0, 0.05, 40.0}};
// Small bell: inharmonic partials that ring out.
const std::vector<Partial> kBell = {
    {1.0, 1.0, 0.0}, {2.0, 0.35, 1.5}, {2.76, 0.25, 3.0}, {5.4, 0.08, 6.0}, {8.93, 0.03, 9.0}};
// Soft reed for the error buzz: odd harmonics falling off quickly, nothing harsh.
const std::vector<Partial> kReed = {
    {1.0, 1.0, 0.0}, {2.0, 0.18, 0.0}, {3.0, 0.3, 0.0}, {5.0, 0.12, 0.0}, {7.0, 0.05, 0.0}};

// The 0.012 s noise burst covers the onset while the bar note glides down from 1760 to 1400. The
// note stops at 0.035 s, inside the table's 0.045 s; these times are fixed, so a shorter length in
// the table needs a change here too.
Synth Click(const SoundRecipe& r) {
    Synth s(kSoundRate, r.seconds);
    s.AddNoise(0.0, 0.012, 0.5, 3500, 350);
    s.Add(Note{.start = 0.0,
               .duration = 0.035,
               .frequency = 1760,
               .glideTo = 1400,
               .amplitude = 0.6,
               .attack = 0.001,
               .decay = 110,
               .partials = kBar});
    // Comes after everything is mixed and sets the final peak, so the amplitudes 0.5 and 0.6 above
    // count only as the balance between noise and note. The other recipes end the same way for the
    // same reason.
    s.Normalise(r.peak);
    return s;
}

Synth Chime(const SoundRecipe& r) {
    Synth s(kSoundRate, r.seconds);
    s.Add(Note{.start = 0.0,
               .duration = 0.62,
               .frequency = 1318.5,
               .amplitude = 0.5,
               .attack = 0.002,
               .decay = 5.5,
               .partials = kBell});
    // Enters 0.09 s after the first note and lasts 0.53 s, so both stop together at 0.62 s, just
    // inside the 0.65 s length.
    s.Add(Note{.start = 0.09,
               .duration = 0.53,
               .frequency = 1975.5,
               .amplitude = 0.42,
               .attack = 0.002,
               .decay = 6.0,
               .partials = kBell});
    s.Normalise(r.peak);
    return s;
}

Synth Entry(const SoundRecipe& r) {
    Synth s(kSoundRate, r.seconds);
    // The note takes its duration from the recipe, so it follows a new length in the table by
    // itself.
    s.Add(Note{.start = 0.0,
               .duration = r.seconds,
               .frequency = 784,
               .glideTo = 740,
               .amplitude = 0.6,
               .attack = 0.0015,
               .decay = 38,
               .partials = kBar});
    s.AddNoise(0.0, 0.006, 0.12, 2500, 500);
    s.Normalise(r.peak);
    return s;
}

Synth GameStart(const SoundRecipe& r) {
    Synth s(kSoundRate, r.seconds);
    const double notes[] = {523.25, 659.25, 783.99, 1046.5};
    // The notes start at 0, 0.085, 0.17 and 0.255 s and each is held to the end of the effect: at
    // 1.1 s the last one lasts 0.845 s. The length must stay above 0.255 s for that duration to be
    // positive. The top note (k == 3) is louder and has about half the decay value, so it carries
    // the ending.
    for (int k = 0; k < 4; ++k) {
        const double start = 0.085 * k;
        s.Add(Note{.start = start,
                   .duration = r.seconds - start,
                   .frequency = notes[k],
                   .amplitude = k == 3 ? 0.55 : 0.42,
                   .attack = 0.003,
                   .decay = k == 3 ? 3.2 : 6.5,
                   .partials = kBell});
    }
    s.Normalise(r.peak);
    return s;
}

Synth TierHighlight(const SoundRecipe& r) {
    Synth s(kSoundRate, r.seconds);
    s.Add(Note{.start = 0.0,
               .duration = r.seconds,
               .frequency = 1174.7,
               .amplitude = 0.5,
               .attack = 0.004,
               .decay = 22,
               .vibratoRate = 28,
               .vibratoDepth = 0.012,
               .partials = {{1.0, 1.0, 0.0}, {2.0, 0.2, 20.0}}});
    s.Normalise(r.peak);
    return s;
}

Synth TierExpired(const SoundRecipe& r) {
    Synth s(kSoundRate, r.seconds);
    s.Add(Note{.start = 0.0,
               .duration = 0.11,
               .frequency = 698.5,
               .glideTo = 660,
               .amplitude = 0.5,
               .attack = 0.003,
               .decay = 16,
               .partials = kBar});
    // Starts 0.01 s before the first note stops at 0.11 s, which leaves no gap between the two
    // falling tones. It fills the rest, 0.2 s of the 0.3 s length.
    s.Add(Note{.start = 0.1,
               .duration = r.seconds - 0.1,
               .frequency = 523.25,
               .glideTo = 440,
               .amplitude = 0.55,
               .attack = 0.003,
               .decay = 9,
               .partials = kBar});
    s.Normalise(r.peak);
    return s;
}

Synth Error(const SoundRecipe& r) {
    Synth s(kSoundRate, r.seconds);
    s.Add(Note{.start = 0.0,
               .duration = r.seconds,
               .frequency = 196,
               .glideTo = 174.6,
               .amplitude = 0.5,
               .attack = 0.01,
               .decay = 6,
               .partials = kReed});
    // Lies slightly above the first note all the way down: 11.7 Hz apart at the start and 10.4 Hz
    // at the end. Two tones this close beat against each other about eleven times a second, which
    // makes the buzz.
    s.Add(Note{.start = 0.0,
               .duration = r.seconds,
               .frequency = 207.7,
               .glideTo = 185,
               .amplitude = 0.35,
               .attack = 0.01,
               .decay = 7,
               .partials = kReed});
    s.Normalise(r.peak);
    return s;
}

} // namespace

// The table is built on the first call and the same one is returned afterwards. Its entries follow
// the field order of SoundRecipe. A make function reads the partial lists above, so it must not
// run from another file's static initialiser, where those lists may not be built yet.
const std::vector<SoundRecipe>& SoundRecipes() {
    static const std::vector<SoundRecipe> recipes = {
        {122, "click", false, 0.045, 0.55, Click},
        {132, "chime", true, 0.65, 0.6, Chime},
        {145, "entry", false, 0.11, 0.4, Entry},
        {133, "gamestart", true, 1.1, 0.6, GameStart},
        {123, "tierhighlight", false, 0.12, 0.5, TierHighlight},
        {176, "tierexpired", false, 0.3, 0.4, TierExpired},
        {134, "error", false, 0.26, 0.55, Error},
    };
    return recipes;
}
