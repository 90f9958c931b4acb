#pragma once

// Command ids. The program's own start at 32768; the file, window and help commands keep the numbers
// that day files' users know from the menus' status prompts and help pages.
enum CommandId : unsigned
{
    ID_TOOLS_DESIRABLE_WEIGHT = 32768,
    ID_OPTIONS_SEARCH_MODE = 32772,
    ID_OPTIONS_GROUPS_MODE = 32773,
    ID_OPTIONS_PERSONAL_DB = 32777,
    ID_OPTIONS_PRINTER_FONT = 32778,
    ID_TOOLS_WEIGHT_PLAN = 32779,
    ID_OPTIONS_FAT_WARNING = 32782,
    ID_VIEW_CALORIC_ANALYSIS = 32785,
    ID_VIEW_NUTRIENT_ANALYSIS = 32786,
    ID_TOOLS_CALORIC_MOTHER = 32789,
    ID_TOOLS_CALORIC_CHILD = 32790,
    ID_OPTIONS_SCREEN_COLOR = 32793,
    ID_FILE_EXPORT = 32810, // the day as a PDF, a spreadsheet or JSON

    ID_FILE_NEW = 57600,
    ID_FILE_OPEN = 57601,
    ID_FILE_CLOSE = 57602,
    ID_FILE_SAVE = 57603,
    ID_FILE_SAVE_AS = 57604,
    ID_FILE_PRINT_SETUP = 57606,
    ID_FILE_PRINT = 57607,
    ID_FILE_PRINT_PREVIEW = 57608,
    ID_FILE_MRU_FILE1 = 57616,
    ID_EDIT_COPY = 57634,
    ID_EDIT_CUT = 57635,
    ID_EDIT_PASTE = 57637,
    ID_EDIT_UNDO = 57643,
    ID_WINDOW_ARRANGE = 57649,
    ID_WINDOW_CASCADE = 57650,
    ID_WINDOW_TILE_HORZ = 57651,
    ID_APP_ABOUT = 57664,
    ID_APP_EXIT = 57665,
    ID_HELP_INDEX = 57666,
    ID_HELP_USING = 57667,
    ID_CONTEXT_HELP = 57668,
    ID_HELP = 57669,
    ID_DEFAULT_HELP = 57670,
    ID_NEXT_PANE = 57680,
    ID_PREV_PANE = 57681,

    ID_VIEW_TOOLBAR = 59392,
    ID_VIEW_STATUS_BAR = 59393,
    ID_INDICATOR_CAPS = 59137,
    ID_INDICATOR_NUM = 59138,
    ID_INDICATOR_SCRL = 59139,
};

// Resource ids of the main frame (menu 2, no day open) and of the day template (menu 3, a day open).
inline constexpr unsigned IDR_MAINFRAME = 2;
inline constexpr unsigned IDR_VYTTYPE = 3;
