// Start-up to the first painted main window, for the program and for a bare Qt main window started the same
// way (bench/startup_yardstick.cpp). Each iteration starts a fresh process (bench/startup_program.cpp, the
// program's own entry point, or the yardstick) on the offscreen platform; the child reports the time from its
// spawn to the first paint of its main window and ends at once, and the parent takes the child's peak memory
// from the kernel. Two yardsticks: the bare maximized main window, and the same with a menu bar and a status
// bar, which pays what any window with text pays for fonts; the program's ratio to the second is the figure
// to watch. Run with QT_QPA_PLATFORM=xcb and DISPLAY, the children start on that X server, which the
// benchmark keeps a connection to for its whole run (see CXServerHold).
#include "bench/FirstPaint.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <numeric>
#include <string>
#include <vector>

#include <dlfcn.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// The children are executables of their own beside this one. The program's, startup_program, is the
// program's entry point linked with the program's libraries only; the yardsticks, startup_yardstick, are bare
// Qt windows linked with Qt Widgets only. Started from this executable, either would also pay for loading
// the benchmark library and this executable's code.
bool IsYardstick(const std::string& mode)
{
    return mode == "bare" || mode == "menubar";
}

struct CChildResult
{
    double seconds = 0;
    long peakKiB = 0;
    bool ok = false;
};

CChildResult SpawnChild(const std::string& mode, const QString& home)
{
    CChildResult result;
    int fds[2];
    if (pipe(fds) != 0)
        return result;
    char selfPath[4096] = {};
    const ssize_t len = readlink("/proc/self/exe", selfPath, sizeof selfPath - 1);
    std::string exe = len > 0 ? std::string(selfPath, static_cast<std::size_t>(len)) : "/proc/self/exe";
    exe = exe.substr(0, exe.rfind('/') + 1) + (IsYardstick(mode) ? "startup_yardstick" : "startup_program");

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);

    // The child's settings, desktop files and socket stay in a folder of the benchmark's own. It runs on the
    // offscreen platform unless the benchmark itself is started with QT_QPA_PLATFORM (say xcb on an X
    // server).
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    std::vector<std::string> env = {
        std::string("QT_QPA_PLATFORM=") + (platform != nullptr && *platform != 0 ? platform : "offscreen"),
        "XDG_CONFIG_HOME=" + home.toStdString() + "/config", "XDG_DATA_HOME=" + home.toStdString() + "/data",
        "XDG_RUNTIME_DIR=" + home.toStdString() + "/run", "HOME=" + home.toStdString()};
    for (const char* name : {"PATH", "DISPLAY", "XAUTHORITY"})
        if (const char* value = std::getenv(name))
            env.push_back(std::string(name) + "=" + value);
    const std::string spawnNs = std::to_string(NowNs());
    env.push_back("GRAVIDEL_STARTUP_SPAWN_NS=" + spawnNs);
    if (mode == "splash")
        env.push_back("GRAVIDEL_STARTUP_UNTIL=splash");
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    // The program is started as a user starts it: "vyt" for a new day, "vyt -e" to wait for a day.
    std::string name = exe;
    std::string arg = IsYardstick(mode) ? mode : mode == "noday" ? "-e" : "";
    std::string yardSpawnNs = spawnNs;
    char* yardArgs[] = {name.data(), arg.data(), yardSpawnNs.data(), nullptr};
    char* programArgs[] = {name.data(), arg.empty() ? nullptr : arg.data(), nullptr};
    char** args = IsYardstick(mode) ? yardArgs : programArgs;
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, exe.c_str(), &actions, nullptr, args, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        return result;
    }
    std::string out;
    char buffer[64];
    ssize_t n = 0;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))
        if (n > 0)
            out.append(buffer, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return result;
    result.seconds = std::atof(out.c_str()) / 1e9;
    result.peakKiB = usage.ru_maxrss;
    result.ok = result.seconds > 0;
    return result;
}

// An X server whose last client has gone resets itself: Xvfb then frees every resource, compiles its
// keymap again (running xkbcomp) and reloads its GL driver, some 30 ms of its time. Each child, the only
// client while it runs, would start against a server still resetting after the child before it, which no
// start on a desktop meets (the desktop's own clients stay connected) and which added much the same wait to
// the program and the yardstick alike. So the benchmark stays connected to the children's X server while it
// runs. libxcb is the X client library that Qt's xcb platform itself loads; it is loaded here only when the
// children run on X.
class CXServerHold
{
public:
    CXServerHold()
    {
        const char* platform = std::getenv("QT_QPA_PLATFORM");
        if (platform == nullptr || std::strncmp(platform, "xcb", 3) != 0 || std::getenv("DISPLAY") == nullptr)
            return;
        m_lib = dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
        if (m_lib == nullptr) {
            std::fprintf(stderr, "bench_ui_startup: libxcb.so.1 not loaded: %s\n", dlerror());
            return;
        }
        using ConnectFn = void* (*)(const char*, int*);
        using HasErrorFn = int (*)(void*);
        const auto connect = reinterpret_cast<ConnectFn>(dlsym(m_lib, "xcb_connect"));
        const auto hasError = reinterpret_cast<HasErrorFn>(dlsym(m_lib, "xcb_connection_has_error"));
        m_disconnect = reinterpret_cast<DisconnectFn>(dlsym(m_lib, "xcb_disconnect"));
        if (connect == nullptr || hasError == nullptr || m_disconnect == nullptr)
            return;
        m_connection = connect(nullptr, nullptr);
        if (hasError(m_connection) != 0) {
            std::fprintf(stderr, "bench_ui_startup: cannot connect to the X server of DISPLAY\n");
            m_disconnect(m_connection);
            m_connection = nullptr;
        }
    }

    ~CXServerHold()
    {
        if (m_connection != nullptr)
            m_disconnect(m_connection);
        if (m_lib != nullptr)
            dlclose(m_lib);
    }

    CXServerHold(const CXServerHold&) = delete;
    CXServerHold& operator=(const CXServerHold&) = delete;

private:
    using DisconnectFn = void (*)(void*);
    void* m_lib = nullptr;
    void* m_connection = nullptr;
    DisconnectFn m_disconnect = nullptr;
};

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    if (values.size() % 2 != 0)
        return *middle;
    return (*middle + *std::max_element(values.begin(), middle)) / 2;
}

void RunStartup(benchmark::State& state, const std::string& mode)
{
    QTemporaryDir home;
    QDir(home.path()).mkpath(QStringLiteral("run"));
    QFile::setPermissions(home.path() + QStringLiteral("/run"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // One start outside the measurement: the first writes the desktop registration, later ones only read it.
    SpawnChild(mode, home.path());
    long peak = 0;
    for (auto _ : state) {
        const CChildResult child = SpawnChild(mode, home.path());
        if (!child.ok) {
            state.SkipWithError("the child did not start and paint");
            break;
        }
        state.SetIterationTime(child.seconds);
        peak = std::max(peak, child.peakKiB);
    }
    state.counters["peak_rss_KiB"] = static_cast<double>(peak);
}

// The program and a yardstick window started in turn, so that both meet the same load on a shared machine;
// the counters give the ratio of their summed and of their median start-up times, and the peak memory of
// each.
void RunRatio(benchmark::State& state, const std::string& mode, const std::string& yardstick = "bare")
{
    QTemporaryDir home;
    QDir(home.path()).mkpath(QStringLiteral("run"));
    QFile::setPermissions(home.path() + QStringLiteral("/run"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    SpawnChild(mode, home.path());
    SpawnChild(yardstick, home.path());
    std::vector<double> program;
    std::vector<double> yard;
    long peak = 0;
    long yardPeak = 0;
    for (auto _ : state) {
        const CChildResult a = SpawnChild(yardstick, home.path());
        const CChildResult b = SpawnChild(mode, home.path());
        if (!a.ok || !b.ok) {
            state.SkipWithError("a child did not start and paint");
            break;
        }
        yard.push_back(a.seconds);
        program.push_back(b.seconds);
        peak = std::max(peak, b.peakKiB);
        yardPeak = std::max(yardPeak, a.peakKiB);
        state.SetIterationTime(b.seconds);
    }
    const double yardSum = std::accumulate(yard.begin(), yard.end(), 0.0);
    const double yardMedian = Median(yard);
    state.counters["ratio"] =
        yardSum > 0 ? std::accumulate(program.begin(), program.end(), 0.0) / yardSum : 0;
    // Less swayed by the odd start that another process on the machine held up.
    state.counters["median_ratio"] = yardMedian > 0 ? Median(program) / yardMedian : 0;
    state.counters["peak_rss_KiB"] = static_cast<double>(peak);
    state.counters["yardstick_peak_rss_KiB"] = static_cast<double>(yardPeak);
    state.counters["peak_ratio"] =
        yardPeak > 0 ? static_cast<double>(peak) / static_cast<double>(yardPeak) : 0;
}

void BM_StartupRatioNewDay(benchmark::State& state)
{
    RunRatio(state, "newday");
}

void BM_StartupRatioNewDayToMenuBar(benchmark::State& state)
{
    RunRatio(state, "newday", "menubar");
}

// The whole start of a new day, to the first paint of the splash window that follows the main window's: its
// peak memory is what a start takes (the splash window, the program's icon, the open socket and the
// registration come after the first paint). The times compare the splash's paint with the yardstick's first
// paint, so only the memory counters mean much here.
void BM_StartupRatioThroughSplashToMenuBar(benchmark::State& state)
{
    RunRatio(state, "splash", "menubar");
}

void BM_StartupRatioBareWithText(benchmark::State& state)
{
    RunRatio(state, "menubar");
}

void BM_StartupRatioNoDay(benchmark::State& state)
{
    RunRatio(state, "noday");
}

void BM_StartBareMainWindow(benchmark::State& state)
{
    RunStartup(state, "bare");
}

void BM_StartProgramNewDay(benchmark::State& state)
{
    RunStartup(state, "newday");
}

void BM_StartProgramNoDay(benchmark::State& state)
{
    RunStartup(state, "noday");
}

BENCHMARK(BM_StartBareMainWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_StartProgramNewDay)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_StartProgramNoDay)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_StartupRatioNewDay)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_StartupRatioNoDay)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_StartupRatioNewDayToMenuBar)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_StartupRatioThroughSplashToMenuBar)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK(BM_StartupRatioBareWithText)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    const CXServerHold xServer;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
