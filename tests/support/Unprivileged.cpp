/*
 * Runs an action in place for an ordinary user, or for the superuser in a forked child that gives
 * up its rights. The child's returned string crosses a pipe; other changes it makes to memory stay
 * in the child.
 */
#include "Unprivileged.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

namespace {

constexpr char CHILD_FAILED[] = "child failed";

} // namespace

std::string UnprivilegedReport(const std::function<std::string()>& action)
{
    if (::geteuid() != 0)
        return action();
    int fds[2];
    if (::pipe(fds) != 0)
        return CHILD_FAILED;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        // The groups go first: after setuid the process may no longer change them.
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
    // Reading to the end before waitpid keeps a child with a report larger than the pipe's
    // capacity from blocking forever.
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return CHILD_FAILED;
    return report;
}

int AsUnprivileged(const std::function<int()>& action)
{
    const std::string report = UnprivilegedReport([&] { return std::to_string(action()); });
    return report == CHILD_FAILED ? -1 : std::stoi(report);
}

void GiveToUnprivileged(const std::vector<std::filesystem::path>& paths)
{
    if (::geteuid() != 0)
        return;
    // lchown changes a symbolic link itself, not its target.
    for (const std::filesystem::path& path : paths)
        ASSERT_EQ(::lchown(path.c_str(), NOBODY, NOBODY), 0) << path;
}

} // namespace testsupport
