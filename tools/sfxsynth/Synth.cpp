/*
 * Turns a text description of one sound into 16-bit mono samples and a WAV file. ParseVoice fills
 * a Voice and checks its rate and duration, which Render then uses without testing them again;
 * WriteWav stores the resulting samples. For each sample the pitch advances a phase between 0 and
 * 1, and Oscillator turns that phase into a wave value. Added noise, the low-pass filter, the
 * envelope and the volume follow in that order.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace Sfx {
namespace {

constexpr double kPi = 3.14159265358979323846;

// A fixed generator, so every build makes the same files.
struct NoiseSource {
    std::uint32_t state = 0x12345678u;
    double Next() {
        state = state * 1664525u + 1013904223u;
        // The shift keeps the upper 24 bits, 0 to 16777215. Dividing by 2^23 and taking off 1 maps
        // them to the range from -1 to just below 1.
        return static_cast<double>(state >> 8) / 8388608.0 - 1.0;
    }
};

double Oscillator(const Voice& voice, double phase, double& heldNoise, NoiseSource& noise,
                  bool wrapped) {
    if (wrapped) {
        // This draws a number for tonal waves too. Render takes its added noise from the same
        // generator, so drawing only for the noise wave would change the sound of other voices.
        heldNoise = noise.Next();
    }
    switch (voice.wave) {
        case Wave::Square:
            return phase < voice.duty ? 1.0 : -1.0;
        case Wave::Saw:
            return 2.0 * phase - 1.0;
        case Wave::Triangle:
            // Climbs from -1 at phase 0 to 1 at 0.5 and falls back again; 0.25 and 0.75 both give
            // 0.
            return phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase;
        case Wave::Sine:
            return std::sin(2.0 * kPi * phase);
        case Wave::Noise:
            return heldNoise;
    }
    return 0.0;
}

bool IsWhole(double value) {
    // Frequency times seconds carries rounding errors, so an exact comparison could refuse a valid
    // loop.
    return std::fabs(value - std::round(value)) < 1e-6;
}

}  // namespace

// Settings go straight into `voice`: keys that are absent keep the caller's values, a repeated key
// overwrites the earlier one, and a failure leaves the preceding lines applied.
bool ParseVoice(const std::string& text, Voice& voice, std::string& error) {
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string key;
        if (!(words >> key)) {
            continue;
        }
        std::vector<double> values;
        std::string word;
        std::string name;
        while (words >> word) {
            try {
                values.push_back(std::stod(word));
            } catch (...) {
                // Whatever stod rejects is taken as the name, so "wave square" yields a name and
                // no numbers.
                name = word;
            }
        }
        auto need = [&](std::size_t count) {
            if (values.size() < count) {
                error = "line " + std::to_string(number) + ": " + key + " needs " +
                        std::to_string(count) + " number(s)";
                return false;
            }
            return true;
        };
        if (key == "wave") {
            const struct {
                const char* name;
                Wave wave;
            } waves[] = {{"square", Wave::Square},
                         {"saw", Wave::Saw},
                         {"triangle", Wave::Triangle},
                         {"sine", Wave::Sine},
                         {"noise", Wave::Noise}};
            bool known = false;
            for (const auto& w : waves) {
                if (name == w.name) {
                    voice.wave = w.wave;
                    known = true;
                }
            }
            if (!known) {
                error = "line " + std::to_string(number) + ": unknown wave " + name;
                return false;
            }
        } else if (key == "loop") {
            // A bare loop turns looping on; only the word no turns it off.
            voice.loop = name != "no";
        } else if (key == "freq") {
            if (!need(1))
                return false;
            voice.freqStart = values[0];
            voice.freqEnd = values.size() > 1 ? values[1] : values[0];
        } else if (key == "vibrato") {
            if (!need(2))
                return false;
            voice.vibratoDepth = values[0];
            voice.vibratoRate = values[1];
        } else if (key == "notes") {
            if (!need(1))
                return false;
            voice.notes = values;
        } else {
            // The rate is an int and cannot be reached through a double pointer, so it gets null
            // just like an unknown key. That is why it must be tested before null is read as
            // unknown.
            double* target = key == "rate"         ? nullptr
                             : key == "duty"       ? &voice.duty
                             : key == "duration"   ? &voice.duration
                             : key == "attack"     ? &voice.attack
                             : key == "release"    ? &voice.release
                             : key == "volume"     ? &voice.volume
                             : key == "noise"      ? &voice.noise
                             : key == "lowpass"    ? &voice.lowpass
                             : key == "notelength" ? &voice.noteLength
                             : key == "pluck"      ? &voice.pluck
                                                   : nullptr;
            if (!need(1))
                return false;
            if (key == "rate") {
                voice.rate = static_cast<int>(values[0]);
            } else if (target) {
                *target = values[0];
            } else {
                error = "line " + std::to_string(number) + ": unknown setting " + key;
                return false;
            }
        }
    }
    // Done after the last line so that notes and notelength may come in either order. Four notes
    // of 0.2 s stretch a duration of 0.5 to 0.8; a longer duration stays.
    if (!voice.notes.empty()) {
        voice.duration = std::max(voice.duration, voice.noteLength * voice.notes.size());
    }
    if (voice.rate < 8000 || voice.duration <= 0.0 || voice.duration > 10.0) {
        error = "rate or duration out of range";
        return false;
    }
    return true;
}

bool Render(const Voice& voice, std::vector<std::int16_t>& samples, std::string& error) {
    const std::size_t count = static_cast<std::size_t>(std::llround(voice.duration * voice.rate));
    if (voice.loop) {
        // Uses the rounded sample count, since that is the stretch that repeats. At rate 22050,
        // half a second of 440 Hz holds 220 whole cycles; 441 Hz gives 220.5 and is refused, as
        // the wave would jump at the seam.
        const double seconds = static_cast<double>(count) / voice.rate;
        if (voice.freqStart != voice.freqEnd || !voice.notes.empty() || voice.wave == Wave::Noise ||
            !IsWhole(voice.freqStart * seconds) || !IsWhole(voice.vibratoRate * seconds)) {
            error = "a looping sound needs a steady pitch and vibrato with whole cycles";
            return false;
        }
    }
    NoiseSource noise;
    double phase = 0.0, heldNoise = 0.0, filtered = 0.0;
    // A loop renders twice and keeps the second pass, so the filter starts where it ends.
    const int passes = voice.loop ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        samples.assign(count, 0);
        for (std::size_t i = 0; i < count; ++i) {
            const double t = static_cast<double>(i) / voice.rate;
            double freq;
            double noteTime = t;
            if (!voice.notes.empty()) {
                // The minimum holds the last note when the sound lasts longer than its notes.
                const std::size_t note = std::min(voice.notes.size() - 1,
                                                  static_cast<std::size_t>(t / voice.noteLength));
                freq = voice.notes[note];
                noteTime = t - note * voice.noteLength;
            } else {
                // The pitch moves by equal ratios, not equal steps: from 200 to 800 it passes 400
                // halfway through.
                freq =
                    voice.freqStart * std::pow(voice.freqEnd / voice.freqStart, t / voice.duration);
            }
            if (voice.vibratoDepth != 0.0) {
                freq *= 1.0 + voice.vibratoDepth * std::sin(2.0 * kPi * voice.vibratoRate * t);
            }
            phase += freq / voice.rate;
            const bool wrapped = phase >= 1.0 || (voice.wave == Wave::Noise && phase >= 0.5);
            phase -= std::floor(phase);
            double value = Oscillator(voice, phase, heldNoise, noise, wrapped);
            if (voice.noise > 0.0 && voice.wave != Wave::Noise) {
                value = value * (1.0 - voice.noise) + noise.Next() * voice.noise;
            }
            // Moves a fixed share of the way to the new value: with 0.25, a step from 0 to 1 gives
            // 0.25, then 0.4375. A setting of 1 lets the wave through unchanged.
            filtered += voice.lowpass * (value - filtered);
            double envelope = 1.0;
            // Loops get no envelope, because a fade would be heard at each repeat. An attack or
            // release of 0 never reaches its division, since the test before it fails.
            if (!voice.loop) {
                if (t < voice.attack) {
                    envelope = t / voice.attack;
                }
                const double left = voice.duration - t;
                if (left < voice.release) {
                    envelope *= std::max(0.0, left / voice.release);
                }
                if (voice.pluck > 0.0) {
                    // Time within the note restarts the decay at each one; after `pluck` seconds
                    // the level is down to about 37 %.
                    envelope *= std::exp(-noteTime / voice.pluck);
                }
            }
            // Clamping keeps the product within 16 bits: the limits become -32767 and 32767.
            const double sample = std::clamp(filtered * envelope * voice.volume, -1.0, 1.0);
            samples[i] = static_cast<std::int16_t>(std::lround(sample * 32767.0));
        }
    }
    return true;
}

bool WriteWav(const std::string& path, int rate, const std::vector<std::int16_t>& samples) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        return false;
    }
    auto u32 = [&](std::uint32_t v) {
        const unsigned char b[4] = {
            static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
            static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
        std::fwrite(b, 1, 4, file);
    };
    auto u16 = [&](std::uint16_t v) {
        const unsigned char b[2] = {static_cast<unsigned char>(v),
                                    static_cast<unsigned char>(v >> 8)};
        std::fwrite(b, 1, 2, file);
    };
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::fwrite("RIFF", 1, 4, file);
    // Counts everything after this field: 4 bytes for WAVE, 24 for the format chunk, 8 for the
    // data header, then the samples.
    u32(36 + dataBytes);
    std::fwrite("WAVEfmt ", 1, 8, file);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<std::uint32_t>(rate));
    // Bytes per second, at two bytes per mono sample; the block size and the bits per sample
    // follow.
    u32(static_cast<std::uint32_t>(rate * 2));
    u16(2);
    u16(16);
    std::fwrite("data", 1, 4, file);
    u32(dataBytes);
    for (std::int16_t s : samples) {
        u16(static_cast<std::uint16_t>(s));
    }
    // The error flag stays set after a failed write, so one test covers all the writes above.
    const bool ok = !std::ferror(file);
    return std::fclose(file) == 0 && ok;
}

}  // namespace Sfx
