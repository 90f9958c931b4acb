#pragma once

#include "app/DayExport.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class CVytDoc;
class QMdiArea;
class QMdiSubWindow;
class QWidget;

// How far each day window sits below and to the right of the one before it when windows are stepped (new
// windows and Window > Cascade alike): the frame's caption bar and a small gap, at least 8 pixels.
int CascadeStep(const QWidget& frame);

// path shortened for a menu to at most nMaxChars characters: the first folder, "...", then as many of the
// last folders as fit and the file name ("/home/.../days/monday.qdy"); the file name alone when even that is
// too long. A path that fits is returned as it is.
QString AbbreviatePath(const QString& path, int nMaxChars);

// The most recently used day files, newest first, kept in the settings file under "Recent File List",
// keys "File1" to "File4".
class CRecentFileList
{
public:
    static constexpr int MAX_FILES = 4;

    // Reads the list from the program's settings file; missing or empty keys are skipped.
    void Load();
    // Writes the list back; keys beyond the list's length are written empty.
    void Save() const;

    // Puts path (absolute) at the top, removing an older entry of it and the oldest beyond MAX_FILES.
    void Add(const QString& path);
    // Removes entry i (0 is the newest); an index outside the list is ignored.
    void Remove(int i);

    const QStringList& Files() const { return m_files; }
    int Count() const { return static_cast<int>(m_files.size()); }

private:
    QStringList m_files;
};

// Creates, opens, saves and closes the open days, each in one window of the MDI area holding its one view.
// All user interaction (prompts, file dialogs, failure messages) goes through this class, so the frame's
// commands and the desktop's open requests behave alike.
class CDocManager : public QObject
{
    Q_OBJECT

public:
    // Makes the view of a document inside its window; the view is owned by the window.
    using ViewFactory = std::function<QWidget*(CVytDoc* pDoc, QWidget* parent)>;
    // Asks for a path: for Open with an empty proposal, for Save As with the proposed name; an empty result
    // cancels.
    using PathChooser = std::function<QString(const QString& proposed)>;

    // The days open in area; dialogs and messages are modal over dialogParent. Neither is owned.
    CDocManager(QMdiArea* area, QWidget* dialogParent, QObject* parent = nullptr);
    // Closes every day without asking.
    ~CDocManager() override;

    // File New: a new empty day titled "KVX1", "KVX2", ... in a new window. Returns it (owned here).
    CVytDoc* OnFileNew();
    // File Open: asks for an existing file, then opens it as OpenDocumentFile does.
    void OnFileOpen();
    // Opens the day file at path in a new window, or activates its window when it is already open. Shows the
    // failure message and returns null when the file cannot be read; adds it to the recent files on success.
    CVytDoc* OpenDocumentFile(const QString& path);
    // Opens recent file i; one that cannot be opened leaves the list.
    void OpenRecentFile(int i);

    // File Save: writes the day to its path, or asks for one as Save As when it has none. False when the
    // user cancelled or the save failed (the failure message is shown).
    bool OnFileSave(CVytDoc* pDoc);
    // File Save As: asks for a path proposing the day's file name, then saves there.
    bool OnFileSaveAs(CVytDoc* pDoc);
    // File Export: asks for a file and its type proposing the day's title, then writes the day as it stands
    // (saved or not) there, as vyt-report writes it. False when the user cancelled or the write failed (the
    // failure message is shown).
    bool OnFileExport(CVytDoc* pDoc);
    // Asks "Save Changes to ...?" for a modified day and saves on Yes. False when the day must stay open
    // (Cancel, or the save did not happen).
    bool SaveModified(CVytDoc* pDoc);
    // Asks for every modified day in turn; false as soon as one must stay open.
    bool SaveAllModified();
    // Closes the day and its window; with bAsk a modified day is offered for saving first. False when the day
    // stays open.
    bool CloseDocument(CVytDoc* pDoc, bool bAsk = true);
    // Closes every day without asking.
    void CloseAllDocuments();

    // The day of the active window, or null.
    CVytDoc* ActiveDocument() const;
    // The view of the active window, or null.
    QWidget* ActiveView() const;
    // The window of a day, or null.
    QMdiSubWindow* FrameOf(const CVytDoc* pDoc) const;
    // The view of a day, or null.
    QWidget* ViewOf(const CVytDoc* pDoc) const;
    // The open days in the order they were opened.
    std::vector<CVytDoc*> Documents() const;

    CRecentFileList& RecentFiles() { return m_recent; }

    void SetViewFactory(ViewFactory factory) { m_viewFactory = std::move(factory); }
    // A day window is made inside the area's viewport, so that the area's taking it in moves nothing; made
    // apart (false) it is moved in as the area takes it, the way the two are compared.
    void SetFramesMadeInArea(bool bInArea) { m_bFramesMadeInArea = bInArea; }
    void SetOpenPathChooser(PathChooser chooser) { m_askOpenPath = std::move(chooser); }
    void SetSavePathChooser(PathChooser chooser) { m_askSavePath = std::move(chooser); }
    // Asks for File Export's file and type, given the proposed path; nothing cancels.
    using ExportChooser = std::function<std::optional<CExportTarget>(const QString& proposed)>;
    void SetExportChooser(ExportChooser chooser) { m_askExportTarget = std::move(chooser); }

    // Closing a day window by its own close button: asks, and closes the day unless the user keeps it.
    bool OnFrameClose(QMdiSubWindow* pFrame);

signals:
    // A day was opened, closed, renamed or saved.
    void DocumentsChanged();
    // The recent-file list changed.
    void RecentFilesChanged();
    // A day window was maximized, minimized or restored.
    void FrameStateChanged();

private:
    struct CEntry;

    CEntry* Find(const CVytDoc* pDoc) const;
    CEntry* FindFrame(const QMdiSubWindow* pFrame) const;
    CVytDoc* AddDocument(std::unique_ptr<CVytDoc> doc);
    bool DoSave(CVytDoc* pDoc, QString path);
    void RemoveEntry(CEntry* pEntry);
    void AddRecent(const QString& path);
    QString ChooseOpenPath();
    QString ChooseSavePath(const QString& proposed);

    QMdiArea* m_pArea;
    QWidget* m_pDialogParent;
    std::vector<std::unique_ptr<CEntry>> m_entries;
    int m_nUntitledCount = 0;
    CRecentFileList m_recent;
    ViewFactory m_viewFactory;
    bool m_bFramesMadeInArea = true;
    PathChooser m_askOpenPath;
    PathChooser m_askSavePath;
    ExportChooser m_askExportTarget;
};
