// Reads arbitrary bytes as an open request from a peer, and as a command line split at NUL bytes. A request
// that parses must name a non-empty path without NUL that survives being sent again; the command line must
// give a consistent start action. Anything else aborts.
#include "core/CommandLine.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);

    if (std::optional<std::string> path = ParseOpenCommand(text)) {
        if (path->empty() || path->find('\0') != std::string::npos || path->size() >= size)
            std::abort();
        if (ParseOpenCommand(MakeOpenCommand(*path)) != path)
            std::abort();
    }

    std::vector<std::string> args;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= size; ++i) {
        if (i == size || text[i] == '\0') {
            args.emplace_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    CCommandLine line = ParseCommandLine(args);
    switch (line.action) {
    case StartAction::NewDay:
        for (const std::string& arg : args)
            if (!arg.empty())
                std::abort();
        break;
    case StartAction::WaitForOpen:
    case StartAction::OpenFile:
        if ((line.action == StartAction::OpenFile) == line.path.empty())
            std::abort();
        if (line.path.size() > size)
            std::abort();
        break;
    }
    return 0;
}
