// The command-line options of Skyrend. None of them changes the game when not given; together
// they make a run reproducible: a fixed seed, a fixed clock, a frame limit, an input tape to
// record or replay, screenshots, the demo pilot and a report of the run on stdout.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Skyrend {

struct GameOptions {
    bool help = false;
    bool debug = false;                  // --debug: every debug message also on stderr
    std::optional<std::uint32_t> seed;   // --seed N
    bool fixedClock = false;             // --fixed-clock: each frame is one 0.05 s step
    std::uint64_t frameLimit = 0;        // --frames N: quit after N frames (0: no limit)
    std::set<std::uint64_t> shotFrames;  // --shot-at N[,N...]: screenshots after these frames
    std::string shotPrefix = "frame";    // --shot-prefix NAME: files NAME<frame>.tga
    std::string renderer;                // --renderer accelerated|basic
    std::string input;                   // --input LIBRARY (an input plug-in by file name)
    bool demo = false;                   // --demo: the demo pilot (ctldemo) plays
    std::string record;                  // --record FILE: write the input read per frame
    std::string replay;                  // --replay FILE: read the input from a recording
    bool report = false;                 // --report: a line per state change and score
};

// Parses the arguments after the program name ("--name value" or "--name=value"). False with
// a message for a wrong option.
bool ParseGameOptions(const std::vector<std::string>& arguments, GameOptions& options,
                      std::string& error);

// The text --help prints.
std::string GameOptionsHelp();

}  // namespace Skyrend
