#pragma once

// Permission tests as an ordinary user. Permissions do not bind the superuser, so when the tests run as the
// superuser the action runs in a child process that has become "nobody".
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace testsupport {

// The user and group "nobody".
inline constexpr uid_t NOBODY = 65534;

// What action reports, run as an ordinary user: in place when the tests are not the superuser's, else in a
// child process that has become "nobody", its report coming back through a pipe. "child failed" when the
// child could not become "nobody" or did not end normally.
std::string UnprivilegedReport(const std::function<std::string()>& action);

// The same for an action whose result is a number; -1 when the child failed.
int AsUnprivileged(const std::function<int()>& action);

// As the superuser, gives the paths to "nobody", so that only their modes keep that user out; as anyone
// else, nothing. A failure is a test failure.
void GiveToUnprivileged(const std::vector<std::filesystem::path>& paths);

} // namespace testsupport
