#pragma once

#include <optional>
#include <string>

// String ids beyond the nutrient vocabulary of core/Nutrients.h.
inline constexpr unsigned IDS_MAINFRAME_TITLE = 2;      // title of the main window
inline constexpr unsigned IDS_DOC_TEMPLATE = 3;         // the day template's seven newline-separated fields
inline constexpr unsigned IDS_NO_PRINTER_DC = 16;       // "Cannot get printer device context."
inline constexpr unsigned IDS_NO_PRINTER_DEFAULTS = 17; // "Cannot get printer device defaults."
inline constexpr unsigned IDS_DISK_UNAVAILABLE = 18;
inline constexpr unsigned IDS_DISK_FREE = 19; // "%lu KB Free"
inline constexpr unsigned IDS_COPROCESSOR_ABSENT = 20;
inline constexpr unsigned IDS_COPROCESSOR_PRESENT = 21;
inline constexpr unsigned IDS_MEMORY_FREE = 22; // "%lu KB Free"
// The graphs' own texts: the picture of an empty day, the axis of bars against the recommended amounts, the
// picture of a nutrient that the day's foods do not have.
inline constexpr unsigned IDS_GRAPH_NO_FOODS = 620;
inline constexpr unsigned IDS_GRAPH_OF_RECOMMENDED = 621;
inline constexpr unsigned IDS_GRAPH_NONE_IN_FOODS = 622;
inline constexpr unsigned IDS_MEAL_NAME = 700;  // + meal 0..5
inline constexpr unsigned IDS_GROUP_NAME = 706; // + group 0..29
inline constexpr unsigned IDS_FOOD_NAME = 1000; // + built-in food 0..960
inline constexpr unsigned IDS_APP_TITLE = 57344;
inline constexpr unsigned IDS_IDLE_MESSAGE = 57345; // status bar text when no command is highlighted
// The status bar prompt of a menu command has the command's own id (core/CommandIds.h); the key indicator
// panes 59137..59139 have theirs.

// The UTF-8 text of string id, or nullopt when the program has no string of that number.
std::optional<std::string> LoadString(unsigned id);
