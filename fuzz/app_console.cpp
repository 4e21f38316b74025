// Fuzzes the console command line: each input line goes through the console's tokenizer and
// the framework's command handling, and the whole input through the process command-line
// splitter. Renderer switches are recorded, not loaded, so no input can open a library.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/CommandLine.h"
#include "app/XFrameApp2d.h"

namespace {

class ConsoleApp : public Tamb::Gamebase::CXFrameApp2d {
public:
    bool LoadRenderer(const std::string&) override { return false; }
    void Render(Vantor::X2dRenderer*) override {}
    void FrameUpdate(float) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ConsoleApp app;  // fresh per input: settings typed by one input must not pile up
    const std::string text(reinterpret_cast<const char*>(data), size);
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
    const auto arguments = Tamb::Gamebase::SplitCommandLine(text);
    (void)Tamb::Gamebase::HasOption(arguments, "window");
    return 0;
}
