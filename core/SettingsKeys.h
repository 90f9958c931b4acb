#pragma once

// The sections and keys of the settings file, with their defaults, in one place: every reader and writer
// of a key names it from here, so two parts that share a key cannot drift apart. Sections and keys are
// found whatever their letter case; these are the spellings the program writes.

// The desirable-weight calculator's inputs.
inline constexpr char SECTION_RECOMMENDED_WEIGHT[] = "Recommended Weight";
inline constexpr char KEY_HEIGHT[] = "Height"; // inches, used within 57 to 75
inline constexpr char KEY_SEX[] = "Sex";       // 0 male, any other value female
inline constexpr char KEY_FRAME[] = "Frame";   // 0 small, 1 medium, 2 large (above 2 reads as 2)
inline constexpr int DEFAULT_HEIGHT = 66;
inline constexpr int DEFAULT_SEX = 0;
inline constexpr int DEFAULT_FRAME = 1;

// The mother's data: written by the mother's caloric-need dialog, read by it and by LoadRecommended, each
// with its own defaults for the age and the weight.
inline constexpr char SECTION_CALORIC_NEED[] = "Caloric Need";
inline constexpr char KEY_AGE[] = "Age";             // years (months in the child's section)
inline constexpr char KEY_WEIGHT[] = "Weight";       // pounds
inline constexpr char KEY_ACTIVITY[] = "Activity";   // 1 sedentary to 10 strenuous
inline constexpr char KEY_PREGNANT[] = "Pregnant";   // 1 when pregnant
inline constexpr char KEY_LACTATING[] = "Lactating"; // 1 when nursing
inline constexpr int DEFAULT_MOTHER_DIALOG_AGE = 40;
inline constexpr int DEFAULT_MOTHER_DIALOG_WEIGHT = 180;
inline constexpr int DEFAULT_RECOMMENDED_AGE = 30;
inline constexpr int DEFAULT_RECOMMENDED_WEIGHT = 130;
inline constexpr int DEFAULT_ACTIVITY = 5;
inline constexpr int DEFAULT_PREGNANT = 0;
inline constexpr int DEFAULT_LACTATING = 0;

// The child's data (keys KEY_AGE in months and KEY_WEIGHT in pounds); nothing else reads them.
inline constexpr char SECTION_CALORIC_NEED_CHILD[] = "Caloric Need Child";
inline constexpr int DEFAULT_CHILD_AGE = 6;
inline constexpr int DEFAULT_CHILD_WEIGHT = 15;

// The weight control plan's inputs.
inline constexpr char SECTION_WEIGHT_PLAN[] = "Weight Control Plan";
inline constexpr char KEY_CURRENT_WEIGHT[] = "Current Weight"; // pounds
inline constexpr char KEY_ACTIVITY_LEVEL[] = "Activity Level"; // 1 to 10
inline constexpr char KEY_DAYS[] = "Days";                     // length of the projection
inline constexpr int DEFAULT_CURRENT_WEIGHT = 180;
inline constexpr int DEFAULT_ACTIVITY_LEVEL = 5;
inline constexpr int DEFAULT_DAYS = 60;

// The fat-warning threshold, percent of calories from fat: read by every new day view and by the
// fat-warning dialog, written by that dialog.
inline constexpr char SECTION_FAT_WARNING[] = "Fat Warning";
inline constexpr char KEY_PERCENT[] = "Percent";
inline constexpr int DEFAULT_FAT_WARNING_PERCENT = 30;

// The nutrient index the nutrient graph shows (1, Energy, by default).
inline constexpr char SECTION_NUTRIENT_GRAPH[] = "Chartoria";
inline constexpr char KEY_NUTRIENT[] = "Nutrient";
inline constexpr int DEFAULT_GRAPH_NUTRIENT = 1;

// The day windows' background colour, as two signed 16-bit halves; both absent means the colour 0xFFFFFFFF.
inline constexpr char SECTION_COLOR[] = "Color";
inline constexpr char KEY_VIEW_LOW_WORD[] = "View LW";
inline constexpr char KEY_VIEW_HIGH_WORD[] = "View HW";
inline constexpr int DEFAULT_VIEW_COLOR_WORD = -1;

// The recent-file list: keys "File1" to "File4" (the prefix and the number), newest first.
inline constexpr char SECTION_RECENT_FILES[] = "Recent File List";
inline constexpr char KEY_RECENT_FILE_PREFIX[] = "File";

// The print preview's page count (0 by default).
inline constexpr char SECTION_SETTINGS[] = "Settings";
inline constexpr char KEY_PREVIEW_PAGES[] = "PreviewPages";
inline constexpr int DEFAULT_PREVIEW_PAGES = 0;
