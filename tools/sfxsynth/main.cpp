// sfxsynth: makes a WAV file from a sound description.
//   sfxsynth <description.sfx> <output.wav>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "Synth.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: sfxsynth <description.sfx> <output.wav>\n");
        // Exit status 2 marks wrong usage; a failure to read, parse, render or write ends with 1.
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::fprintf(stderr, "sfxsynth: cannot read %s\n", argv[1]);
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    Sfx::Voice voice;
    std::vector<std::int16_t> samples;
    std::string error;
    // The || stops at the first failure, so Render is not run on a voice that failed to parse, and
    // error holds the message of whichever step failed.
    if (!Sfx::ParseVoice(text.str(), voice, error) || !Sfx::Render(voice, samples, error)) {
        std::fprintf(stderr, "sfxsynth: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    if (!Sfx::WriteWav(argv[2], voice.rate, samples)) {
        std::fprintf(stderr, "sfxsynth: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
