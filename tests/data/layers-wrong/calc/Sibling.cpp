// Looks sideways, from one window folder into another.
#include "output/Printer.h"
