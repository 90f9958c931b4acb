#pragma once

#include <optional>
#include <string>

struct CDayTotals;
class CVytDoc;
class QWidget;

// The dialogs that one window folder opens in another. The day view, the calculators and the print-outs
// and graphs do not include each other; each reaches the others' windows through this interface, which the
// application implements (app/AppDialogs.cpp) and registers at start-up. Every call is modal: it returns
// once the dialog is closed. An entry whose window the program does not have yet does nothing at all, and
// HasDialog answers false for its command, so its menu items stay disabled.
class IDialogServices
{
public:
    virtual ~IDialogServices() = default;

    // Whether the program has the window behind command id: a calculator (see IsCalculatorCommand), the
    // caloric analysis (ID_VIEW_CALORIC_ANALYSIS), the nutrient graph (ID_VIEW_NUTRIENT_ANALYSIS), printing
    // (ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW) or the printer font (ID_OPTIONS_PRINTER_FONT). False for every
    // other id.
    virtual bool HasDialog(unsigned id) const = 0;

    // Runs the calculator of command id modally with parent (the main window) as parent and ignores its
    // result; nothing for an id without a calculator. Filled by the calculators' issue (desirable weight,
    // the mother's and the child's caloric need, the fat-warning level) and the weight plan's issue.
    virtual void RunCalculator(unsigned id, QWidget* parent) = 0;

    // The caloric analysis pop-up of a day window's totals. Filled by the graphs' issue.
    virtual void ShowCaloricAnalysis(const CDayTotals& totals, QWidget* parent) = 0;
    // The caloric analysis pop-up of the saved day at dayPath (from the weight plan, which has only the
    // file); the pop-up reads the file's totals itself. Filled by the graphs' issue.
    virtual void ShowCaloricAnalysisOfDay(const std::string& dayPath, QWidget* parent) = 0;
    // The nutrient graph of a day window's totals. Filled by the graphs' issue.
    virtual void ShowNutrientGraph(const CDayTotals& totals, QWidget* parent) = 0;

    // Prints the day of doc with the totals its window shows, asking for the printer first. Filled by the
    // print-out's issue.
    virtual void PrintDay(const CVytDoc& doc, const CDayTotals& totals, QWidget* parent) = 0;
    // Shows the pages that PrintDay would print, in the print preview (ID_FILE_PRINT_PREVIEW).
    virtual void PreviewDay(const CVytDoc& doc, const CDayTotals& totals, QWidget* parent) = 0;
    // Asks for the font both print-outs use. Filled by the print-out's issue.
    virtual void ChoosePrinterFont(QWidget* parent) = 0;

    // The About box, as the application shows it.
    virtual void ShowAbout(QWidget* parent) = 0;
};

// The registered services; until one is registered (or after SetDialogServices(nullptr)), a set that has
// no dialogs and opens nothing.
IDialogServices& DialogServices();
// Registers services (not owned; it must outlive its registration). Null goes back to the empty set.
void SetDialogServices(IDialogServices* services);

// The calculator commands: the four of the Tools menu and the fat-warning level.
bool IsCalculatorCommand(unsigned id);

// The one entry point for the calculators, for the main frame (no day open) and the day view (a day open):
// runs the calculator of id over parent when the program has it and returns true; false (nothing shown)
// for any other id and for a calculator the program does not have yet.
bool RunCalculatorCommand(unsigned id, QWidget* parent);
// The enabled state of a calculator command (whether the program has it); nullopt for other ids.
std::optional<bool> UpdateCalculatorCommand(unsigned id);
