#pragma once

#include <optional>

// One link of the command route: the active view, then the document, the main frame, the application.
// The frame asks each target in that order; the first that answers owns the command.
class ICommandTarget
{
public:
    virtual ~ICommandTarget() = default;
    // Runs command id if this target handles it; returns false to pass it on. May throw: the router turns
    // an escaping exception into "Command failed.".
    virtual bool OnCommand(unsigned id) = 0;
    // Whether command id is enabled, if this target handles it; std::nullopt passes the question on.
    virtual std::optional<bool> OnUpdateCommand(unsigned id) = 0;
};
