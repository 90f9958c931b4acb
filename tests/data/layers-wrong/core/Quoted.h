#pragma once

// Looks up from the core, quoted.
#include "app/VytApp.h"
