#pragma once

// Looks up from the core, in angle brackets.
#include <vector>
#include <view/VytView.h>
