// CWinUtils: starting programs, waiting with a running message loop, windows by title, rights
// and the folder chooser.
#include "foundation/win/CommandLine.h"
#include "foundation/win/WinUtils.h"
#include "platform/ChildProcess.h"
#include "platform/File.h"
#include "platform/MessageQueue.h"
#include "platform/Process.h"
#include "platform/Text.h"
#include "platform/Time.h"
#include "platform/Window.h"

namespace Tamb::CWinUtils {
namespace {

// The value Windows reports as the exit code of a process that has not ended.
constexpr int kStillActive = 259;

}  // namespace

// Takes the program first, up to its closing quote or the first space, then the arguments. "C:\My
// App\x.exe" -a "b c", with its quotes, gives three entries, the last being b c, and the folder
// C:\My App. An empty argument list means there was no program, and callers must test for it.
SplitCommand SplitCommandLine(const std::string& commandLine) {
    SplitCommand split;
    std::size_t at = 0;
    std::string program;
    if (!commandLine.empty() && commandLine[0] == '"') {
        const std::size_t close = commandLine.find('"', 1);
        program = commandLine.substr(1, close == std::string::npos ? std::string::npos : close - 1);
        // Without a closing quote the whole rest is the program and no arguments follow.
        at = close == std::string::npos ? commandLine.size() : close + 1;
    } else {
        const std::size_t space = commandLine.find(' ');
        program = commandLine.substr(0, space);
        at = space == std::string::npos ? commandLine.size() : space;
    }
    if (program.empty()) {
        return split;
    }
    split.arguments.push_back(program);
    const std::size_t slash = program.find_last_of("\\/");
    if (slash != std::string::npos) {
        // The root keeps its slash: "/x" runs in "/", not in an empty folder name.
        split.workingDirectory = slash == 0 ? program.substr(0, 1) : program.substr(0, slash);
        // "C:\x.exe" leaves "C:", which on Windows means the drive's current directory, so the
        // backslash is put back.
        if (split.workingDirectory.size() == 2 && split.workingDirectory[1] == ':') {
            split.workingDirectory += '\\';
        }
    }
    std::string argument;
    // Kept apart from the text so that a pair of quotes with nothing between them still passes an
    // empty argument.
    bool inArgument = false;
    bool quoted = false;
    for (; at < commandLine.size(); ++at) {
        const char c = commandLine[at];
        // A backslash is special only before a quote, where the pair stands for a plain quote;
        // elsewhere it is kept, as paths need.
        if (c == '\\' && at + 1 < commandLine.size() && commandLine[at + 1] == '"') {
            argument += '"';
            inArgument = true;
            ++at;
        } else if (c == '"') {
            quoted = !quoted;
            inArgument = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (inArgument) {
                split.arguments.push_back(argument);
            }
            argument.clear();
            inArgument = false;
        } else {
            argument += c;
            inArgument = true;
        }
    }
    // The last argument has no blank after it to end it.
    if (inArgument) {
        split.arguments.push_back(argument);
    }
    return split;
}

Platform::HWND FindWindowByTitle(const std::string& part) {
    for (Platform::HWND window : Platform::EnumTopLevelWindows()) {
        // The title is read into a 260-character buffer.
        const std::string title = Platform::GetWindowText(window).substr(0, 259);
        // An empty part is found in any title and so gives the first window listed.
        if (title.find(part) != std::string::npos) {
            return window;
        }
    }
    return nullptr;
}

bool RunProgram(const std::string& commandLine, int /*showMode*/) {
    const SplitCommand split = SplitCommandLine(commandLine);
    return !split.arguments.empty() &&
           Platform::RunProgram(split.arguments, split.workingDirectory, nullptr);
}

// False means the program was not started, and exitCode is then untouched. Its own exit code does
// not affect the result.
bool RunProgramAndWait(const std::string& commandLine, int* exitCode, int /*showMode*/) {
    const SplitCommand split = SplitCommandLine(commandLine);
    Platform::ChildProcess child;
    if (split.arguments.empty() ||
        !child.Start(split.arguments, Platform::MapPath(split.workingDirectory), true)) {
        return false;
    }
    // This value is handed out if the session ends before Poll has stored an exit code.
    int code = kStillActive;
    for (;;) {
        Platform::Sleep(20);
        Platform::MSG message;
        // One message per turn, not a loop until the queue is empty: the quit message posted again
        // below could be taken out again without end, and Poll would not be reached.
        if (Platform::PeekMessage(&message, nullptr, 0, 0, Platform::PM_REMOVE)) {
            if (message.message == Platform::WM_QUIT) {
                // Not ours to take: the caller's loop sees it after the wait.
                Platform::PostQuitMessage(static_cast<int>(message.wParam));
            } else if (message.message == Platform::WM_ENDSESSION && message.wParam != 0) {
                // Stops waiting although the program may still be running.
                break;
            } else {
                Platform::TranslateMessage(&message);
                Platform::DispatchMessage(&message);
            }
        }
        if (child.Poll(&code)) {
            break;
        }
    }
    if (exitCode != nullptr) {
        *exitCode = code;
    }
    return true;
}

// Measures from one start time, so handling messages does not restart the wait: after a message at
// 30 of 100 ms, the next wait is for 70. Zero milliseconds returns true without touching the
// queue.
bool WaitWithMessages(std::uint32_t milliseconds) {
    const std::uint64_t start = Platform::GetTickCount64();
    for (;;) {
        const std::uint64_t elapsed = Platform::GetTickCount64() - start;
        if (elapsed >= milliseconds) {
            return true;
        }
        Platform::WaitMessage(static_cast<int>(milliseconds - elapsed));
        Platform::MSG message;
        // Empties the queue before the clock is read again, so slow handlers can stretch the wait
        // beyond its limit.
        while (Platform::PeekMessage(&message, nullptr, 0, 0, Platform::PM_REMOVE)) {
            if (message.message == Platform::WM_QUIT) {
                Platform::PostQuitMessage(static_cast<int>(message.wParam));
                return false;
            }
            Platform::DispatchMessage(&message);
        }
    }
}

bool IsUserAdmin() {
    return Platform::IsUserAdmin();
}

std::string BrowseForFolder(Platform::HWND /*owner*/, const std::string& title) {
    const std::string utf8Title = Platform::Latin1ToUtf8(title);
    std::vector<std::string> command;
    // zenity is preferred and kdialog is looked for only without it. The title is one entry of the
    // argument list and needs no quoting.
    if (const std::string zenity = Platform::FindProgram("zenity"); !zenity.empty()) {
        command = {zenity, "--file-selection", "--directory", "--title=" + utf8Title};
    } else if (const std::string kdialog = Platform::FindProgram("kdialog"); !kdialog.empty()) {
        command = {kdialog, "--getexistingdirectory", ".", "--title", utf8Title};
    } else {
        return {};
    }
    std::string output;
    int exitCode = 0;
    // Both tools end with a nonzero code when the user cancels.
    if (!Platform::RunAndCapture(command, &output, &exitCode) || exitCode != 0) {
        return {};
    }
    // The tools end the path with a line break, which is not part of it.
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r')) {
        output.pop_back();
    }
    // Only a single absolute path is accepted; a line break still inside means more than one line
    // of output.
    if (output.empty() || output[0] != '/' || output.find('\n') != std::string::npos) {
        return {};
    }
    output = Platform::Utf8ToLatin1(output);
    // The root "/" stays as it is, while "/home/u" becomes "/home/u/".
    return output.back() == '/' ? output : output + "/";
}

}  // namespace Tamb::CWinUtils
