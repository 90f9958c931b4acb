// Climbs out of its folder and into a sibling.
#include "../view/Allowed.h"
