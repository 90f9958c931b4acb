#pragma once

#include "calc/BoundedStep.h"
#include "controls/DialogTemplate.h"
#include "core/ProfileFile.h"

#include <QString>

#include <functional>
#include <vector>

// What the calculators share: a spin bound to a bounded value, and storing the inputs on OK.
class CCalcDialog : public CTemplateDialog
{
    Q_OBJECT
public:
    // helpPage: the page of the compiled-in help that F1 opens in this dialog ("page.html").
    CCalcDialog(const CDlgTemplate& dlgTemplate, const char* helpPage, QWidget* parent);

    // The settings could not be written at the last OK.
    bool StoreFailed() const { return m_bStoreFailed; }

protected:
    // Steps value by spin id's signals; shown runs after each step that changed it (none at a bound).
    void BindSpin(int id, CBoundedStep& value, std::function<void()> shown);
    // The same for a value shown as a whole number in static text textId; then after runs.
    void BindSpin(int id, CBoundedStep& value, int textId, std::function<void()> after);
    // Shows a whole number in static text id.
    void ShowNumber(int id, std::uint16_t value);

    // Writes the changes into section of the program's settings file with one replacement of the file and
    // closes the dialog. If the file cannot be written the dialog still closes, and one message over the
    // owner says that the values were not kept and what stays (whatStays). False then.
    bool StoreAndClose(const char* section, const std::vector<CProfileChange>& changes,
                       const QString& whatStays);

private:
    bool m_bStoreFailed = false;
};
