// lognook: the debug viewer. Binds the viewer name ("Lognook V2", or $VANTOR_DEBUG_VIEWER, or
// --name) and prints the text of every message as it arrives, without the terminating zero.
// The engine's text is ISO-8859-1: on a terminal it is shown as UTF-8, into a pipe or file it
// goes byte for byte unless --utf8 is given.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include <unistd.h>

#include "platform/DebugViewer.h"
#include "platform/Text.h"

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void RequestStop(int) {
    stopRequested = 1;
}

void PrintUsage(std::FILE* out) {
    std::fprintf(out,
                 "Usage: lognook [--name NAME] [--utf8 | --raw]\n"
                 "Shows the debug output of Vantor programs as it arrives.\n"
                 "  --name NAME  listen as NAME instead of \"%s\"\n"
                 "  --utf8       convert the ISO-8859-1 text to UTF-8 (default on a terminal)\n"
                 "  --raw        write the bytes as they are (default into a pipe or file)\n"
                 "  --help       show this text\n",
                 Platform::DebugViewerName().c_str());
}

}  // namespace

int main(int argc, char** argv) {
    std::string name = Platform::DebugViewerName();
    bool utf8 = isatty(STDOUT_FILENO) == 1;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--help" || option == "-h") {
            PrintUsage(stdout);
            return 0;
        }
        if (option == "--name" && i + 1 < argc) {
            name = argv[++i];
        } else if (option == "--utf8") {
            utf8 = true;
        } else if (option == "--raw") {
            utf8 = false;
        } else {
            std::fprintf(stderr, "lognook: unknown option '%s'\n", option.c_str());
            PrintUsage(stderr);
            return 2;
        }
    }
    auto receiver = Platform::DebugViewerReceiver::Open(name);
    if (!receiver) {
        std::fprintf(stderr, "lognook: cannot listen as \"%s\" (is another viewer running?)\n",
                     name.c_str());
        return 1;
    }
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    while (!stopRequested) {
        const auto message = receiver->Receive(200);
        if (!message) {
            continue;
        }
        std::string text = message->bytes;
        if (!text.empty() && text.back() == '\0') {
            text.pop_back();
        }
        if (utf8) {
            text = Platform::Latin1ToUtf8(text);
        }
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fflush(stdout);
    }
    return 0;
}
