#pragma once

// Running a check as an ordinary user: permissions do not bind the superuser, so as the superuser the check
// runs in a child process that has become "nobody"; as anyone else it runs in place.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace unprivileged {

// The user and group "nobody".
inline constexpr uid_t NOBODY = 65534;

// What the action reports, as an ordinary user; "child failed" when the child could not drop its rights or
// ended abnormally.
inline std::string Report(const std::function<std::string()>& action)
{
    if (::geteuid() != 0)
        return action();
    int fds[2];
    if (::pipe(fds) != 0)
        return "child failed";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        if (::setgroups(0, nullptr) != 0 || ::setgid(NOBODY) != 0 || ::setuid(NOBODY) != 0)
            ::_exit(1);
        const std::string report = action();
        const bool bWritten =
            ::write(fds[1], report.data(), report.size()) == static_cast<ssize_t>(report.size());
        ::_exit(bWritten ? 0 : 1);
    }
    ::close(fds[1]);
    std::string report;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "child failed";
    return report;
}

// The action's result (a small number) as an ordinary user; -1 when the child failed.
inline int AsUnprivileged(const std::function<int()>& action)
{
    const std::string report = Report([&] { return std::to_string(action()); });
    return report == "child failed" ? -1 : std::stoi(report);
}

// As the superuser, gives the paths to "nobody", so that only their modes keep that user out.
inline void GiveToUnprivileged(const std::vector<std::filesystem::path>& paths)
{
    if (::geteuid() != 0)
        return;
    for (const std::filesystem::path& path : paths)
        ASSERT_EQ(::chown(path.c_str(), NOBODY, NOBODY), 0) << path;
}

} // namespace unprivileged
