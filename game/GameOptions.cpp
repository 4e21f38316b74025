/*
 * Turns the command line into a GameOptions and supplies the text for --help. ParseGameOptions
 * walks the arguments once, left to right, splits off a value attached with '=' and stores what it
 * finds in the caller's struct. The first error ends the walk with a message, and fields set by
 * then stay set. Rules that involve two options are checked after the walk, so argument order does
 * not matter to them. Nothing here acts on an option: main reads the struct, or prints the message
 * and exits with code 2.
 */
#include "game/GameOptions.h"

#include <charconv>
#include <optional>

namespace Skyrend {
namespace {

// Succeeds only when the whole text is one number that fits T: from_chars skips no leading space
// and accepts no '+'. For "12x" it stores 12 and stops at the 'x', so the result is false although
// value has changed.
template <class T>
bool ParseNumber(const std::string& text, T& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && !text.empty();
}

}  // namespace

// Pass `error` in empty: the numeric options keep a message that is already there. When an option
// is repeated the last value wins, except that --shot-at adds to the set.
bool ParseGameOptions(const std::vector<std::string>& arguments, GameOptions& options,
                      std::string& error) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        // "--name=value" is the same as "--name value".
        std::string option = arguments[i];
        std::optional<std::string> attached;
        // Only the first '=' splits, so "--record=a=b" gives the value "a=b". An attached empty
        // value still counts as attached and does not fall through to the next argument.
        if (const std::size_t equals = option.find('=');
            option.rfind("--", 0) == 0 && equals != std::string::npos) {
            attached = option.substr(equals + 1);
            option.resize(equals);
        }
        bool valueTaken = false;
        // Fetches the current option's value, on demand. Taking it from the next argument advances
        // the loop's own i, so that argument is not then read as an option, even if it starts with
        // "--".
        auto value = [&](std::string& out) {
            valueTaken = true;
            if (attached) {
                out = *attached;
                return true;
            }
            if (i + 1 >= arguments.size()) {
                error = option + " needs a value";
                return false;
            }
            out = arguments[++i];
            return true;
        };
        std::string text;
        if (option == "--help" || option == "-h") {
            options.help = true;
        } else if (option == "--version") {
            options.version = true;
        } else if (option == "--debug") {
            options.debug = true;
        } else if (option == "--fixed-clock") {
            options.fixedClock = true;
        } else if (option == "--seed") {
            // Parsed into a local so that options.seed stays unset unless the number is good; main
            // takes the time as seed when it is unset, which keeps --seed 0 distinct from no seed.
            std::uint32_t seed = 0;
            if (!value(text) || !ParseNumber(text, seed)) {
                // A missing value has already set the more exact "needs a value" message, which is
                // kept.
                error = error.empty() ? "--seed needs a number from 0 to 4294967295" : error;
                return false;
            }
            options.seed = seed;
        } else if (option == "--frames") {
            if (!value(text) || !ParseNumber(text, options.frameLimit)) {
                error = error.empty() ? "--frames needs a number of frames" : error;
                return false;
            }
        } else if (option == "--shot-at") {
            if (!value(text)) {
                return false;
            }
            std::size_t start = 0;
            // With "5,10" the commas are found at 1 and, by the min, at the end 4; start goes 0,
            // 2, 5 and the loop ends. The <= gives an empty text or a trailing comma one more pass
            // with an empty piece, which is rejected.
            while (start <= text.size()) {
                const std::size_t comma = std::min(text.find(',', start), text.size());
                std::uint64_t frame = 0;
                if (!ParseNumber(text.substr(start, comma - start), frame) || frame == 0) {
                    error = "--shot-at needs frame numbers from 1, separated by commas";
                    return false;
                }
                options.shotFrames.insert(frame);
                start = comma + 1;
            }
        } else if (option == "--shot-prefix") {
            if (!value(options.shotPrefix)) {
                return false;
            }
            // main appends the frame number and ".tga" and hands the name to WritePath, so both
            // kinds of separator are refused on every platform.
            if (options.shotPrefix.find_first_of("/\\") != std::string::npos) {
                error = "--shot-prefix is a file name prefix, not a path";
                return false;
            }
        } else if (option == "--renderer") {
            if (!value(options.renderer)) {
                return false;
            }
            if (options.renderer != "accelerated" && options.renderer != "basic") {
                error = "--renderer is accelerated or basic";
                return false;
            }
        } else if (option == "--input") {
            if (!value(options.input)) {
                return false;
            }
        } else if (option == "--demo") {
            options.demo = true;
        } else if (option == "--report") {
            options.report = true;
        } else if (option == "--record") {
            if (!value(options.record)) {
                return false;
            }
        } else if (option == "--replay") {
            if (!value(options.replay)) {
                return false;
            }
        } else {
            error = "unknown option " + option + " (try --help)";
            return false;
        }
        // Catches a value attached to a plain switch, such as "--debug=1". It has to follow the
        // chain, since only the branch taken shows whether the option asks for a value.
        if (attached && !valueTaken) {
            error = option + " takes no value";
            return false;
        }
    }
    // An empty string means "not given" here and in main, so "--input=" together with --demo
    // passes.
    if (options.demo && !options.input.empty()) {
        error = "--demo and --input both choose the input; give one of them";
        return false;
    }
    if (!options.record.empty() && !options.replay.empty()) {
        error = "--record and --replay cannot be used together";
        return false;
    }
    return true;
}

// Ends with a newline because main prints the folder list, the "listed below" of the text,
// straight after it. The defaults and exit codes are written out by hand, so a change to
// GameOptions or main's codes needs one here too.
std::string GameOptionsHelp() {
    return "Usage: Skyrend [options]\n"
           "\n"
           "Plays Skyrend. Arrow keys move, the mouse aims, the left button, Space or Left Ctrl\n"
           "fire, Escape quits, F3 saves a screenshot, F11 opens the console, Alt+Enter toggles\n"
           "full screen.\n"
           "\n"
           "Options for reproducible runs (none of them changes the game when not given):\n"
           "  --seed N           start the random generator at N instead of the time\n"
           "  --fixed-clock      every frame advances exactly one 0.05-second step\n"
           "  --frames N         quit after N frames (0: no limit, the default)\n"
           "  --shot-at N,M,...  save a screenshot after each of these frames\n"
           "  --shot-prefix P    screenshot files are P<frame>.tga (default: frame)\n"
           "  --renderer R       accelerated (default) or basic (software)\n"
           "  --input LIB        use another input plug-in, by file name\n"
           "  --demo             the demo pilot plays by itself (input plug-in ctldemo);\n"
           "                     its scores do not become the best score\n"
           "  --record FILE      write the input the game reads, frame by frame, to FILE\n"
           "  --replay FILE      play the input recorded in FILE instead of the devices;\n"
           "                     exact with the same --seed and --fixed-clock\n"
           "  --report           print a line per game start, score change, game over and\n"
           "                     return to the title, with the frame number\n"
           "  --version          show the game's and the engine's version\n"
           "  --debug            also print every debug message on stderr (warnings and\n"
           "                     errors are always printed there)\n"
           "  --help             show this text\n"
           "\n"
           "Options also take the form --name=value. In play, P (or a controller's start\n"
           "button) pauses; losing the window's focus pauses too.\n"
           "\n"
           "The best score, the window's size and mode, the volumes, the renderer and the\n"
           "language are kept in the settings folder listed below. Exit codes: 0 done,\n"
           "2 a wrong option or tape file, 3 the game cannot start (the reason is printed).\n";
}

}  // namespace Skyrend
