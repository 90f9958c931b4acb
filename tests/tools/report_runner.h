#pragma once

// Runs the built vyt-report (and the readers the tests check its files with) as a child process in a folder
// of its own, with its settings file in that folder, and collects what it wrote.

#include "core/DayArchive.h"
#include "core/Food.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace report_test {

struct SRun
{
    int status = -1; // the exit status; 128 + n when signal n ended the process
    std::string out;
    std::string err;
};

// How the child's standard output is connected.
enum class StdOut
{
    Captured,   // a pipe the test reads
    ClosedPipe, // a pipe whose reading end is already closed
    DevFull,    // /dev/full: every write fails with ENOSPC
};

// Runs program with args in folder cwd, environment env added to the test's own.
inline SRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                       const std::filesystem::path& cwd, const std::vector<std::string>& env,
                       StdOut stdOut = StdOut::Captured)
{
    int outPipe[2] = {-1, -1};
    int errPipe[2] = {-1, -1};
    EXPECT_EQ(::pipe2(outPipe, O_CLOEXEC), 0);
    EXPECT_EQ(::pipe2(errPipe, O_CLOEXEC), 0);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    if (stdOut == StdOut::DevFull)
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/full", O_WRONLY, 0);
    else
        posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
    if (stdOut == StdOut::ClosedPipe) {
        ::close(outPipe[0]);
        outPipe[0] = -1;
    }

    std::vector<std::string> argStrings{program};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argStrings)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envStrings;
    for (char** e = environ; *e != nullptr; ++e)
        envStrings.emplace_back(*e);
    envStrings.insert(envStrings.end(), env.begin(), env.end());
    std::vector<char*> envp;
    for (std::string& e : envStrings)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    pid_t pid = -1;
    const int spawned = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    SRun run;
    EXPECT_EQ(spawned, 0) << program;
    if (spawned != 0)
        return run;

    // Both pipes at once, so a child that fills one while the test waits on the other cannot hang.
    std::string* sinks[2] = {&run.out, &run.err};
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    int open = (outPipe[0] >= 0 ? 1 : 0) + 1;
    while (open > 0) {
        if (::poll(fds, 2, -1) < 0 && errno != EINTR)
            break;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0)
                continue;
            char buffer[65536];
            const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                ::close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    int wstatus = 0;
    ::waitpid(pid, &wstatus, 0);
    run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    return run;
}

using testsupport::ReadText;
using testsupport::WriteText;

// A day of the given meals: each a list of (food number, servings).
inline void WriteDay(const std::filesystem::path& path,
                     const std::vector<std::vector<std::pair<std::uint16_t, float>>>& meals)
{
    CDayMeals day;
    for (std::size_t m = 0; m < meals.size() && m < day.size(); ++m) {
        for (const auto& [food, servings] : meals[m])
            day[m].Add(std::make_unique<CFood>(food, servings));
    }
    testsupport::WriteBytes(path, EncodeDay(day));
}

// A fresh folder for one test (m_dir), removed afterwards; the report tool runs in it and finds its settings
// in config/ below it.
class ReportTest : public testsupport::TempDirTest
{
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        std::filesystem::create_directory(m_dir / "config");
    }

    // vyt-report with args, in the test's folder.
    SRun Report(const std::vector<std::string>& args, StdOut stdOut = StdOut::Captured,
                std::vector<std::string> env = {}) const
    {
        env.push_back("XDG_CONFIG_HOME=" + (m_dir / "config").string());
        return RunProgram(GRAVIDEL_REPORT_TOOL, args, m_dir, env, stdOut);
    }
    // python3 running the program text with args, in the test's folder.
    SRun Python(const std::string& program, const std::vector<std::string>& args) const
    {
        std::vector<std::string> all{"-c", program};
        all.insert(all.end(), args.begin(), args.end());
        return RunProgram(GRAVIDEL_PYTHON3, all, m_dir, {});
    }
    void WriteSettings(const std::string& text) const { WriteText(m_dir / "config" / "VYT.INI", text); }
};

} // namespace report_test
