// Start-up: the game from launch to its first drawn frame and exit (`Skyrend --frames 1` on
// SDL's offscreen video and dummy audio drivers), against a bare SDL program that initialises
// the same subsystems, opens a window and a renderer and presents once. The two run
// alternately, so load on the machine hits both alike; the counters are medians over the runs:
// wall time and peak resident memory of each, their ratio and difference.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Run {
    double ms = 0;
    double peakMb = 0;
    bool ok = false;
};

// Settings of their own for the runs: a renderer or window size the player stored must not
// change what is measured.
const std::string& SettingsFolder() {
    static const std::string folder = [] {
        char name[] = "/tmp/vantor-startup-XXXXXX";
        return std::string(mkdtemp(name) != nullptr ? name : "/tmp");
    }();
    return folder;
}

// Runs a program to its end, with the headless drivers and the settings folder above.
Run RunProgram(std::vector<std::string> args) {
    const std::vector<std::string> own = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy",
                                          "XDG_CONFIG_HOME=" + SettingsFolder(),
                                          "XDG_DATA_HOME=" + SettingsFolder()};
    std::vector<std::string> env = own;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        const bool replaced = std::any_of(own.begin(), own.end(), [&](const std::string& o) {
            return entry.compare(0, o.find('=') + 1, o, 0, o.find('=') + 1) == 0;
        });
        if (!replaced) {
            env.push_back(entry);
        }
    }
    std::vector<char*> argv;
    for (std::string& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& e : env) {
        envp.push_back(e.data());
    }
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    Run run;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        return run;
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) {
        return run;
    }
    run.ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    run.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

const std::string kGame = VANTOR_RUNTIME_DIR "/Skyrend";
const std::string kBare = VANTOR_BARE_SDL;

void BM_StartupAgainstBareSDL(benchmark::State& state) {
    std::vector<double> gameMs, bareMs, gameMb, bareMb;
    for (auto _ : state) {
        const Run game = RunProgram({kGame, "--frames", "1"});
        const Run bare = RunProgram({kBare});
        if (!game.ok || !bare.ok) {
            state.SkipWithError(!game.ok ? "Skyrend --frames 1 failed" : "bare_sdl failed");
            return;
        }
        gameMs.push_back(game.ms);
        bareMs.push_back(bare.ms);
        gameMb.push_back(game.peakMb);
        bareMb.push_back(bare.peakMb);
    }
    std::filesystem::remove_all(SettingsFolder());
    const double g = Median(gameMs), b = Median(bareMs);
    state.counters["game_ms"] = g;
    state.counters["bare_ms"] = b;
    state.counters["time_ratio"] = b > 0 ? g / b : 0;
    state.counters["game_peak_mb"] = Median(gameMb);
    state.counters["bare_peak_mb"] = Median(bareMb);
    state.counters["peak_diff_mb"] = Median(gameMb) - Median(bareMb);
}
BENCHMARK(BM_StartupAgainstBareSDL)->Iterations(9)->Unit(benchmark::kMillisecond);

}  // namespace
