// Fuzzes the console command line: each input line goes through the console's tokenizer and
// the framework's command handling, and the whole input through the process command-line
// splitter. Renderer switches are recorded, not loaded, so no input can open a library.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/CommandLine.h"
#include "app/XFrameApp2d.h"
#include "platform/Registry.h"

namespace {

class ConsoleApp : public Tamb::Gamebase::CXFrameApp2d {
public:
    bool LoadRenderer(const std::string&) override { return false; }
    void Render(Vantor::X2dRenderer*) override {}
    void FrameUpdate(float) override {}
};

// Console commands change settings, which the engine keeps in the user's registry file. The
// target keeps that file in a folder of its own, so that no input changes the settings of
// whoever runs it.
std::string gSandbox;

void RemoveSandbox() {
    std::error_code ignored;
    std::filesystem::remove_all(gSandbox, ignored);
}

void RunCommands(const std::string& text) {
    ConsoleApp app;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string line = text.substr(start, end - start);
        app.Execute(line);
        Tamb::tXFrameEvent event;
        event.kind = Tamb::tXFrameEvent::kConsoleCommand;
        event.text = line;
        app.HandleEvent(event);
        start = end + 1;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char folder[] = "/tmp/vantor-console-fuzz-XXXXXX";
    if (mkdtemp(folder) == nullptr) {
        std::perror("fuzz_app_console: no folder for the settings");
        std::abort();
    }
    gSandbox = folder;
    setenv("XDG_CONFIG_HOME", folder, 1);
    setenv("XDG_DATA_HOME", folder, 1);
    std::atexit(RemoveSandbox);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    RunCommands(text);
    // Each input starts from no settings: what one typed must not pile up into the next.
    Platform::RegDeleteKey(Platform::HKEY_CURRENT_USER, "Software");
    const auto arguments = Tamb::Gamebase::SplitCommandLine(text);
    (void)Tamb::Gamebase::HasOption(arguments, "window");
    return 0;
}
