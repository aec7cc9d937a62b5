// orv_sound OUTDIR: synthesises the game's sound effects into OUTDIR as <id>.wav or <id>.ogg
// and checks that each file reads back with the intended length and peak.
#include "resources/sound/SoundRecipes.h"
#include "tools/SoundFile.h"

#include <cmath>
#include <cstdio>
#include <exception>
#include <fstream>
#include <string>

// Runs each recipe through its synthesiser, encodes the samples as Vorbis or wave, decodes the
// result to check it and then writes it to the output directory. The first failure ends the run
// with status 1, leaving files from earlier recipes in place; wrong arguments give 2.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: orv_sound OUTDIR\n");
        return 2;
    }
    try {
        for (const SoundRecipe& r : SoundRecipes()) {
            const Synth synth = r.make(r);
            const auto& samples = synth.Samples();
            const auto bytes = r.vorbis ? SoundFile::EncodeVorbis(samples, kSoundRate, 0.5f)
                                        : SoundFile::EncodeWave(samples, kSoundRate);
            const SoundInfo info =
                r.vorbis ? SoundFile::ReadVorbis(bytes) : SoundFile::ReadWave(bytes);
            // Measures the decoded bytes, so encoding losses count too. A recipe of 0.50 s passes
            // between about 0.49 and 0.51 s, with a peak of at most 0.7. The check comes before
            // the file is opened, so a rejected sound does not overwrite an existing file.
            if (std::fabs(info.Seconds() - r.seconds) > 0.01 || info.peak > 0.7) {
                std::fprintf(stderr, "orv_sound: %s came out %.3f s with peak %.2f\n", r.name,
                             info.Seconds(), info.peak);
                return 1;
            }
            const std::string path =
                std::string(argv[1]) + "/" + std::to_string(r.id) + (r.vorbis ? ".ogg" : ".wav");
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<std::streamsize>(bytes.size()));
            if (!out) {
                std::fprintf(stderr, "orv_sound: cannot write %s\n", path.c_str());
                return 1;
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "orv_sound: %s\n", e.what());
        return 1;
    }
    return 0;
}
