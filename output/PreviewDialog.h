#pragma once

// Part of the print module (app/print/PrintModule.h). The calls tests make on a dialog the module shows are
// virtual, so they run the module's code.

#include "output/PreviewPages.h"

#include <QDialog>
#include <QPageLayout>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QLabel;
class QPrintPreviewWidget;
class QPrinter;
class QStackedWidget;

// A print preview that shows a row of pages side by side, each page whole, starting with page 1; its
// buttons move a whole row on. Every request for pages (opening, a change of orientation, UpdatePreview)
// emits paintRequested for the whole job on a preview printer, once for each place of the row.
class CPreviewDialog : public QDialog
{
    Q_OBJECT
public:
    CPreviewDialog(QPrinter& printer, int nPagesSideBySide, QWidget* parent);
    ~CPreviewDialog() override;
    // What the Print button does (the print dialog and the job); the preview stays open.
    void SetPrintHandler(std::function<void()> onPrint) { m_onPrint = std::move(onPrint); }

    int PagesSideBySide() const { return static_cast<int>(m_places.size()); }
    // The pages of the job, 0 before the first request.
    virtual int PageCount() const;
    // The page (from 1) shown at the left of the row.
    int FirstPage() const { return m_nFirst; }
    // The page shown at place (from 0) of the row, or 0 when that place is empty (after the last page).
    virtual int PageAt(int nPlace) const;
    // The row that begins with page nFirst, kept within the job's pages.
    virtual void ShowPagesFrom(int nFirst);
    void NextPages() { ShowPagesFrom(m_nFirst + PagesSideBySide()); }
    void PreviousPages() { ShowPagesFrom(m_nFirst - PagesSideBySide()); }
    // Lays the pages out again, in every place of the row (showing the dialog does it the first time).
    virtual void UpdatePreview();
    // Turns the paper and lays the pages out again.
    virtual void SetOrientation(QPageLayout::Orientation orientation);
    virtual void Print();

signals:
    void paintRequested(QPrinter* printer);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct SPlace
    {
        // A preview's pages belong to its printer until that printer makes new ones, so each place but
        // the first has a printer of its own with the page setup of the program's printer.
        std::unique_ptr<QPrinter> printer;
        QStackedWidget* stack = nullptr;
        QPrintPreviewWidget* preview = nullptr;
    };
    void ShowPlace(int nPlace);
    void CopyPageSetup();
    void UpdateControls();

    QPrinter& m_printer;
    std::function<void()> m_onPrint;
    std::vector<SPlace> m_places;
    int m_nFirst = 1;
    bool m_bLaidOut = false;
    QWidget* m_pRow = nullptr;
    QLabel* m_pPages = nullptr;
    QAction* m_pFirst = nullptr;
    QAction* m_pPrevious = nullptr;
    QAction* m_pNext = nullptr;
    QAction* m_pLast = nullptr;
    QAction* m_pPortrait = nullptr;
    QAction* m_pLandscape = nullptr;
};
