// Hello: the smallest game on the Vantor engine.
//   hello             play (arrow keys move the ship, Escape quits)
//   hello --frames N  quit after N frames and save the last one as hello.tga (for tests)
#include <cstdio>
#include <cstdlib>
#include <string>

#include "HelloApp.h"
#include "core/WriteFolder.h"

int main(int argc, char** argv) {
    unsigned long frames = 0;
    if (argc == 3 && std::string(argv[1]) == "--frames") {
        frames = std::strtoul(argv[2], nullptr, 10);
    }
    if (argc != 1 && frames == 0) {
        std::fprintf(stderr, "usage: hello [--frames N]\n");
        return 2;
    }
    CHelloApp app;
    int status = 0;
    app.SetFrameHook([&](std::uint64_t frame) {
        if (frames != 0 && frame >= frames) {
            const std::string shot = Tamb::WritePath("hello.tga");
            if (app.SaveScreenshot(shot)) {
                std::printf("Screenshot %s\n", shot.c_str());
            } else {
                std::fprintf(stderr, "hello: could not save %s\n", shot.c_str());
                status = 1;
            }
            app.RequestQuit(0);
        }
    });
    if (!app.Create(0x10480000, 640, 480, 16, "Hello", 0, 0, 0)) {
        std::fprintf(stderr, "hello: no renderer could be started\n");
        return 1;
    }
    const int code = app.Run();
    return code != 0 ? code : status;
}
