// Skyrend's process entry: reads the options, creates the application and runs it.
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "app/FrameTimer.h"
#include "core/AppPath.h"
#include "game/Brimwell.h"
#include "game/GameOptions.h"

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    Skyrend::GameOptions options;
    std::string error;
    if (!Skyrend::ParseGameOptions(arguments, options, error)) {
        std::fprintf(stderr, "Skyrend: %s\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(Skyrend::GameOptionsHelp().c_str(), stdout);
        return 0;
    }

    std::unique_ptr<Tamb::Gamebase::ManualFrameClock> clock;
    if (options.fixedClock) {
        clock = std::make_unique<Tamb::Gamebase::ManualFrameClock>();
    }

    CBrimwell app(options.seed ? *options.seed : static_cast<std::uint32_t>(std::time(nullptr)));
    if (!options.input.empty()) {
        app.SetInputLibrary(options.input);
    }
    if (options.renderer == "basic") {
        app.SetAccelerated(false);
    }
    app.SetFrameHook([&](std::uint64_t frame) {
        if (options.shotFrames.count(frame) != 0) {
            const std::string file = AppPath("%s%llu.tga", options.shotPrefix.c_str(),
                                             static_cast<unsigned long long>(frame));
            if (app.SaveScreenshot(file)) {
                std::printf("Screenshot %s\n", file.c_str());
            }
        }
        if (clock) {
            clock->Advance(app.StepSeconds());
        }
        if (options.frameLimit != 0 && frame >= options.frameLimit) {
            app.RequestQuit(0);
        }
    });

    if (!app.Create(0, 640, 480, 16, "Skyrend", 0, 106, 0)) {
        std::fprintf(stderr, "Skyrend: no renderer could be started (see the debug output)\n");
    }
    const int exitCode = app.Run();
    std::fflush(stdout);
    return exitCode;
}
