#pragma once

// Looks down and beside itself: allowed.
#include "Allowed2.h"
#include "controls/DialogUnits.h"
