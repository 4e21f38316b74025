// Fuzzes the console command line: each input line goes through the console's tokenizer and
// the framework's command handling, and the whole input through the process command-line
// splitter. Renderer switches are recorded, not loaded, so no input can open a library.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "app/CommandLine.h"
#include "app/XFrameApp2d.h"
#include "fuzz/ScratchFolder.h"
#include "platform/Registry.h"

namespace {

class ConsoleApp : public Tamb::Gamebase::CXFrameApp2d {
public:
    bool LoadRenderer(const std::string&) override { return false; }
    void Render(Vantor::X2dRenderer*) override {}
    void FrameUpdate(float) override {}
};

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

// Console commands change settings, which the engine keeps in the user's registry file: the
// target keeps that file in its scratch folder, so that no input changes the settings of
// whoever runs it.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("XDG_CONFIG_HOME", FuzzSupport::ScratchFolder(), 1);
    setenv("XDG_DATA_HOME", FuzzSupport::ScratchFolder(), 1);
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
