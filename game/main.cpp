// Skyrend's process entry: reads the options, creates the application and runs it.
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "app/FrameTimer.h"
#include "core/AppPath.h"
#include "core/DebugOutput.h"
#include "core/WriteFolder.h"
#include "foundation/win/Wnd.h"
#include "game/Brimwell.h"
#include "game/GameOptions.h"
#include "game/InputTape.h"
#include "game/ShipIcon.h"
#include "game/Version.h"
#include "platform/Registry.h"
#include "platform/Window.h"

namespace {

// The settings' folder, or on Windows the registry root that holds them (no '/' in it).
std::string SettingsPlace(const std::string& settings) {
    const std::size_t slash = settings.find_last_of('/');
    return slash == std::string::npos ? settings : settings.substr(0, slash + 1);
}

// Where --help says the files are, as this installation will use them.
void PrintFolders() {
    const std::string settings = Platform::RegistryFilePath(Platform::HKEY_CURRENT_USER);
    // Copied before WriteFolder runs: AppPath's buffer is shared by every call.
    const std::string data = AppPath("%s", "");
    const std::string& write = Tamb::WriteFolder();
    std::printf(
        "\nFiles:\n"
        "  game data (vantor.cfg, asset project, pictures): %s\n"
        "  log.txt and screenshots: %s\n"
        "  settings: %s\n",
        data.c_str(), write.c_str(), SettingsPlace(settings).c_str());
}

// The tape the options ask for, or none; false with a message when it cannot be used.
bool MakeTape(const Skyrend::GameOptions& options, std::unique_ptr<Skyrend::TapeInput>& tape,
              std::string& error) {
    using Skyrend::TapeInput;
    if (!options.replay.empty()) {
        Skyrend::InputTape recording;
        if (!recording.Load(options.replay, error)) {
            return false;
        }
        tape = std::make_unique<TapeInput>(TapeInput::Mode::Replay, std::move(recording));
    } else if (!options.record.empty()) {
        // Written once now, so an unwritable file is reported before the game starts.
        if (!Skyrend::InputTape().Save(options.record, error)) {
            return false;
        }
        tape = std::make_unique<TapeInput>(TapeInput::Mode::Record, Skyrend::InputTape());
    }
    return true;
}

}  // namespace

// Exit codes: 0 a normal end, 2 a wrong option or tape file, 3 the game cannot start (no
// renderer, no input, no asset project); the reason is on stderr and in the debug output.
constexpr int kBadOption = 2;
constexpr int kCannotStart = 3;

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    Tamb::Debug::SetStderrEcho(Tamb::Debug::Echo::ProblemsOnly, "Skyrend");
    Skyrend::GameOptions options;
    std::string error;
    if (!Skyrend::ParseGameOptions(arguments, options, error)) {
        std::fprintf(stderr, "Skyrend: %s\n", error.c_str());
        return kBadOption;
    }
    if (options.debug) {
        Tamb::Debug::SetStderrEcho(Tamb::Debug::Echo::All, "Skyrend");
    }
    if (options.help) {
        std::fputs(Skyrend::GameOptionsHelp().c_str(), stdout);
        PrintFolders();
        return 0;
    }
    if (options.version) {
        return Skyrend::PrintVersion() ? 0 : 1;
    }
    std::unique_ptr<Skyrend::TapeInput> tape;
    if (!MakeTape(options, tape, error)) {
        std::fprintf(stderr, "Skyrend: %s\n", error.c_str());
        return kBadOption;
    }

    // Windows created from here on can be wrapped by CWnd objects in any module.
    Tamb::CWndCreationHookScope wndHook;

    std::unique_ptr<Tamb::Gamebase::ManualFrameClock> clock;
    if (options.fixedClock) {
        clock = std::make_unique<Tamb::Gamebase::ManualFrameClock>();
    }

    CBrimwell app(options.seed ? *options.seed : static_cast<std::uint32_t>(std::time(nullptr)));
    // The constructor loaded the asset project and reported (stderr and debug output) why not.
    if (!app.AssetProjectFault().empty()) {
        return kCannotStart;
    }
    if (options.demo) {
        app.SetInputLibrary("ctldemo.dll");
        app.SetKeepsBestScore(false);
    } else if (!options.input.empty()) {
        app.SetInputLibrary(options.input);
    }
    if (tape != nullptr) {
        app.SetInputTape(std::move(tape), options.record);
    }
    if (!options.renderer.empty()) {
        app.SetAccelerated(options.renderer == "accelerated");
    }
    Skyrend::RunReport report(stdout);
    app.SetFrameHook([&](std::uint64_t frame) {
        if (options.report) {
            report.Observe(frame, app.World());
        }
        if (options.shotFrames.count(frame) != 0) {
            const std::string file =
                Tamb::WritePath(options.shotPrefix + std::to_string(frame) + ".tga");
            if (app.SaveScreenshot(file)) {
                std::printf("Screenshot %s\n", file.c_str());
            } else {
                std::fprintf(stderr, "Skyrend: could not save %s\n", file.c_str());
            }
        }
        if (clock) {
            clock->Advance(app.StepSeconds());
        }
        if (options.frameLimit != 0 && frame >= options.frameLimit) {
            app.RequestQuit(0);
        }
    });

    // The classic style plus a sizing frame and maximise box: the picture scales to the window.
    constexpr std::uint32_t kStyle =
        0x10480000 | Platform::WS_THICKFRAME | Platform::WS_MAXIMIZEBOX;
    // Create and the plug-in loaders reported why (stderr and debug output).
    if (!app.Create(kStyle, 640, 480, 16, "Skyrend", 0, 106, 0)) {
        return kCannotStart;
    }
    if (app.GetInput() == nullptr) {
        return kCannotStart;
    }
    Skyrend::SetShipIcon(app);
    if (options.report && app.GetRenderer() != nullptr) {
        std::printf("renderer: %s (%s)\n",
                    app.GetRenderer()->IsAccelerated() ? "accelerated" : "basic",
                    app.GetRenderer()->GetRendererName());
    }
    const int exitCode = app.Run();
    if (options.report) {
        report.Finish(app.FrameCount());
    }
    if (!app.TapeSaved(error)) {
        std::fprintf(stderr, "Skyrend: %s\n", error.c_str());
    }
    std::fflush(stdout);
    return exitCode;
}
