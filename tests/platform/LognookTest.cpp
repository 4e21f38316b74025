// The debug viewer tool: what the engine sends arrives at lognook's output byte for byte.
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/DebugViewer.h"
#include "platform/Time.h"

// Runs the lognook program as a child process and checks what it prints and how it exits. Viewer
// starts the child with a pipe on its standard output; the tests send messages through
// Platform::SendToDebugViewer and compare the bytes that come back through the pipe. The messages
// to compare are sent only after a probe has found the viewer listening. Stop, Wait or the
// destructor reaps the child, and a pid_ of -1 marks that as done.
extern char** environ;

namespace {

// lognook as a child process with its standard output on a pipe.
class Viewer {
public:
    explicit Viewer(std::vector<std::string> arguments) {
        int fds[2];
        if (pipe(fds) != 0) {
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        arguments.insert(arguments.begin(), VANTOR_LOGNOOK_PATH);
        std::vector<char*> argv;
        // The pointers lead into the strings of arguments, so the program path must be inserted
        // first: a later insert could move the strings and leave argv dangling.
        for (std::string& argument : arguments) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        // posix_spawn returns an error number and leaves no pid to rely on, so a failure is
        // recorded as -1, which Started reports as false.
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        // The parent must give up its write end, or Read would not see the end of the output after
        // the child exits.
        close(fds[1]);
        out_ = fds[0];
    }
    ~Viewer() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0) {
            close(out_);
        }
    }
    bool Started() const { return pid_ > 0; }
    // Reads until `wanted` bytes arrived or the output ends.
    std::string Read(std::size_t wanted) {
        std::string text;
        char buffer[256];
        while (text.size() < wanted) {
            pollfd pfd{out_, POLLIN, 0};
            if (poll(&pfd, 1, 10000) <= 0) {
                break;
            }
            const ssize_t got = read(out_, buffer, sizeof buffer);
            if (got <= 0) {
                break;
            }
            text.append(buffer, static_cast<std::size_t>(got));
        }
        return text;
    }
    int Stop(int signal) {
        kill(pid_, signal);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        // The exit code counts only if the child ended by itself; death by the signal gives -1, so
        // expecting 0 after SIGTERM shows that the viewer handles it.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    int Wait() {
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t pid_ = -1;
    int out_ = -1;
};

TEST(LognookTest, PrintsEachMessageByteForByte) {
    Viewer viewer({"--raw"});
    ASSERT_TRUE(viewer.Started());
    // An empty message finds out when the viewer listens; it prints nothing.
    bool listening = false;
    for (int attempt = 0; attempt < 1000 && !listening; ++attempt) {
        listening = Platform::SendToDebugViewer(0, "", 1);
        if (!listening) {
            Platform::Sleep(10);
        }
    }
    ASSERT_TRUE(listening);
    const std::string first("[Warning]L\xE4nge zu gross\n", 24);
    const std::string second("Zeile 2 mit \x01 und\ttab\n", 22);
    // The terminating NUL is sent too, 25 bytes for a text of 24, and must not show up in the
    // output.
    ASSERT_TRUE(Platform::SendToDebugViewer(0, (first + '\0').data(), first.size() + 1));
    ASSERT_TRUE(Platform::SendToDebugViewer(0, (second + '\0').data(), second.size() + 1));
    EXPECT_EQ(viewer.Read(first.size() + second.size()), first + second);
    EXPECT_EQ(viewer.Stop(SIGTERM), 0);  // a clean stop
}

TEST(LognookTest, OptionsAndASecondViewer) {
    Viewer help({"--help"});
    ASSERT_TRUE(help.Started());
    EXPECT_NE(help.Read(1 << 12).find("Usage: lognook"), std::string::npos);
    EXPECT_EQ(help.Wait(), 0);

    Viewer wrong({"--bogus"});
    EXPECT_EQ(wrong.Wait(), 2);

    // While someone listens under the name, another viewer cannot.
    auto taken = Platform::DebugViewerReceiver::Open();
    ASSERT_TRUE(taken);
    Viewer second({});
    EXPECT_EQ(second.Wait(), 1);
}

}  // namespace
