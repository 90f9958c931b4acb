// The first use of printing in a process: loading the print module (and with it Qt PrintSupport), which a
// start no longer pays, then making the program's printer. Each iteration starts this executable afresh as a
// child on the offscreen platform, which times the two steps and reports them; the benchmark's time is their
// sum.
#include "controls/PrintService.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr const char* CHILD_FLAG = "--first-print-child";

long long NowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The child: prints "<ns to load the module> <ns to make the printer>", or nothing when printing failed.
int RunChild(int argc, char** argv)
{
    QApplication app(argc, argv);
    const long long start = NowNs();
    QString message;
    IPrintService* service = PrintService(message);
    const long long loaded = NowNs();
    if (!service) {
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
        return 1;
    }
    const QPageLayout layout = service->PageLayout();
    const long long made = NowNs();
    if (!layout.isValid())
        return 1;
    std::printf("%lld %lld\n", loaded - start, made - loaded);
    return 0;
}

bool SpawnChild(const QString& home, long long& loadNs, long long& printerNs)
{
    int fds[2];
    if (pipe(fds) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<std::string> env = {"QT_QPA_PLATFORM=offscreen", "HOME=" + home.toStdString(),
                                    "XDG_RUNTIME_DIR=" + home.toStdString()};
    if (const char* path = std::getenv("PATH"))
        env.push_back(std::string("PATH=") + path);
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    char exe[] = "/proc/self/exe";
    std::string flag = CHILD_FLAG;
    char* args[] = {exe, flag.data(), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, exe, &actions, nullptr, args, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    std::string out;
    char buffer[256];
    for (ssize_t n; rc == 0 && (n = read(fds[0], buffer, sizeof buffer)) > 0;)
        out.append(buffer, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    if (rc != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return false;
    return std::sscanf(out.c_str(), "%lld %lld", &loadNs, &printerNs) == 2;
}

void BM_FirstPrintLoadsTheModuleThenMakesThePrinter(benchmark::State& state)
{
    QTemporaryDir home;
    double loadMs = 0;
    double printerMs = 0;
    for (auto _ : state) {
        long long load = 0;
        long long printer = 0;
        if (!SpawnChild(home.path(), load, printer)) {
            state.SkipWithError("the child could not print");
            return;
        }
        loadMs += load / 1e6;
        printerMs += printer / 1e6;
        state.SetIterationTime((load + printer) / 1e9);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["module_load_ms"] = loadMs / n;
    state.counters["printer_ms"] = printerMs / n;
}
BENCHMARK(BM_FirstPrintLoadsTheModuleThenMakesThePrinter)
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], CHILD_FLAG) == 0)
        return RunChild(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
