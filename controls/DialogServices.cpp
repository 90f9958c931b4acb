/*
 * Holds one process-wide pointer to the dialog services and routes the calculator commands through
 * it. The pointer starts at a built-in object that reports no dialogs and whose calls do nothing,
 * and registering null puts it back there, so callers need no null test. The command functions
 * read the pointer on each call, so a later registration changes their answers at once.
 */
#include "controls/DialogServices.h"

#include "core/CommandIds.h"

namespace {

// What a window folder sees before the application registers its dialogs (and in tests of one widget).
class CNoDialogs final : public IDialogServices
{
public:
    bool HasDialog(unsigned) const override { return false; }
    void RunCalculator(unsigned, QWidget*) override {}
    void ShowCaloricAnalysis(const CDayTotals&, QWidget*) override {}
    void ShowCaloricAnalysisOfDay(const std::string&, QWidget*) override {}
    void ShowNutrientGraph(const CDayTotals&, QWidget*) override {}
    void PrintDay(const CVytDoc&, const CDayTotals&, QWidget*) override {}
    void PreviewDay(const CVytDoc&, const CDayTotals&, QWidget*) override {}
    void ChoosePrinterFont(QWidget*) override {}
    void ShowAbout(QWidget*) override {}
};

CNoDialogs g_noDialogs;
IDialogServices* g_pServices = &g_noDialogs;

} // namespace

IDialogServices& DialogServices()
{
    return *g_pServices;
}

void SetDialogServices(IDialogServices* services)
{
    g_pServices = services != nullptr ? services : &g_noDialogs;
}

bool IsCalculatorCommand(unsigned id)
{
    switch (id) {
    case ID_TOOLS_DESIRABLE_WEIGHT:
    case ID_TOOLS_CALORIC_MOTHER:
    case ID_TOOLS_CALORIC_CHILD:
    case ID_TOOLS_WEIGHT_PLAN:
    case ID_OPTIONS_FAT_WARNING:
        return true;
    default:
        return false;
    }
}

bool RunCalculatorCommand(unsigned id, QWidget* parent)
{
    // The id is tested first because HasDialog also answers for commands that are no calculators,
    // such as printing, and those must not reach RunCalculator.
    if (!IsCalculatorCommand(id) || !DialogServices().HasDialog(id)) {
        return false;
    }
    DialogServices().RunCalculator(id, parent);
    return true;
}

std::optional<bool> UpdateCalculatorCommand(unsigned id)
{
    if (!IsCalculatorCommand(id)) {
        return std::nullopt;
    }
    return DialogServices().HasDialog(id);
}
