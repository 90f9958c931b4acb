#include "app/DocManager.h"

#include "app/ShellRegistration.h"
#include "app/SvgIcon.h"
#include "controls/HelpTopic.h"
#include "controls/LazyIconStyle.h"
#include "controls/MessageBox.h"
#include "core/DayArchive.h"
#include "core/ProfileFile.h"
#include "core/SettingsKeys.h"
#include "core/VytDoc.h"
#include "view/VytView.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScrollArea>
#include <QStyle>

#include <algorithm>
#include <sys/stat.h>

namespace {

std::string ToLocal(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

QString FromLocal(const std::string& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}

// One existing regular file, under any names: the same path, through links to it or its folders, or a hard
// link (same device and inode). A file that does not exist matches nothing.
bool SameFile(const QString& a, const QString& b)
{
    struct stat sa
    {
    };
    struct stat sb
    {
    };
    return !a.isEmpty() && !b.isEmpty() && ::stat(QFile::encodeName(a).constData(), &sa) == 0 &&
           ::stat(QFile::encodeName(b).constData(), &sb) == 0 && S_ISREG(sa.st_mode) &&
           sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// Whether a and b name one file: the same existing file, or the same path for one not (or no longer) there.
bool SameTarget(const QString& a, const QString& b)
{
    return SameFile(a, b) || (!a.isEmpty() && QDir::cleanPath(QFileInfo(a).absoluteFilePath()) ==
                                                  QDir::cleanPath(QFileInfo(b).absoluteFilePath()));
}

// A day window: its own close button asks the manager first, as File Close does.
class CChildFrame : public QMdiSubWindow
{
public:
    CChildFrame(CDocManager* pManager, QWidget* parent) : QMdiSubWindow(parent), m_pManager(pManager) {}

protected:
    void closeEvent(QCloseEvent* event) override
    {
        // The manager removes and deletes this window itself; Qt must not hide or delete it here.
        event->ignore();
        if (m_pManager)
            m_pManager->OnFrameClose(this);
    }

    void changeEvent(QEvent* event) override
    {
        QMdiSubWindow::changeEvent(event);
        if (event->type() != QEvent::WindowStateChange || m_bHadNormalSize ||
            (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)))
            return;
        // A window opened maximized has never had a size of its own, and Qt would restore it to a bare
        // caption bar. The first time it shows normal it gets three quarters of the area, stepped below the
        // windows made before it, as new document windows usually are.
        m_bHadNormalSize = true;
        QMdiArea* area = mdiArea();
        if (!area)
            return;
        const QSize room = area->viewport()->size();
        const int step = CascadeStep(*this);
        const QSize size = room * 3 / 4;
        const int steps =
            std::max(1, std::min(room.width() - size.width(), room.height() - size.height()) / step + 1);
        const int offset =
            static_cast<int>(area->subWindowList(QMdiArea::CreationOrder).indexOf(this)) % steps * step;
        setGeometry(QRect(QPoint(offset, offset), size));
    }

private:
    QPointer<CDocManager> m_pManager;
    bool m_bHadNormalSize = false;
};

const char* const DAY_FILTER = "Quorvanta (*.qdy)";
const char* const ALL_FILES_LABEL = "All Files (*.*)";
const char* const ALL_FILES_FILTER = "All Files (*)";

// The day-file filters of File Open and Save As. "All Files (*.*)" has always meant every file, but as a
// pattern here "*.*" would hide names without a dot and turn a chosen "KVX1.qdy" into "KVX1.*"; so the
// filter matches "*" and only its label says "*.*". The dialog is Qt's own, whose filter box can be labelled;
// this comes first, before the dialog's other settings.
void SetDayFileFilters(QFileDialog& dialog)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setNameFilters({QLatin1String(DAY_FILTER), QLatin1String(ALL_FILES_FILTER)});
    for (QComboBox* box : dialog.findChildren<QComboBox*>()) {
        const int index = box->findText(QLatin1String(ALL_FILES_FILTER));
        if (index >= 0)
            box->setItemText(index, QLatin1String(ALL_FILES_LABEL));
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------

int CascadeStep(const QWidget& frame)
{
    constexpr int GAP = 4;
    constexpr int LEAST_STEP = 8;
    return std::max(LEAST_STEP, frame.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &frame) + GAP);
}

QString AbbreviatePath(const QString& path, int nMaxChars)
{
    if (path.size() <= nMaxChars)
        return path;
    QStringList parts = path.split(QLatin1Char('/'));
    const QString name = parts.takeLast();
    // An absolute path starts with an empty part: its first folder is the first non-empty one.
    const bool bAbsolute = !parts.isEmpty() && parts.first().isEmpty();
    if (bAbsolute)
        parts.removeFirst();
    if (parts.isEmpty())
        return name;
    const QString head =
        (bAbsolute ? QStringLiteral("/") : QString()) + parts.takeFirst() + QStringLiteral("/...");
    QString tail = QLatin1Char('/') + name;
    if (head.size() + tail.size() > nMaxChars)
        return name;
    while (!parts.isEmpty() && head.size() + parts.last().size() + 1 + tail.size() <= nMaxChars)
        tail.prepend(QLatin1Char('/') + parts.takeLast());
    return head + tail;
}

void CRecentFileList::Load()
{
    m_files.clear();
    const CProfileSnapshot profile = AppProfile().Snapshot();
    for (int i = 1; i <= MAX_FILES; ++i) {
        const std::string key = KEY_RECENT_FILE_PREFIX + std::to_string(i);
        const QString path = FromLocal(profile.GetProfileString(SECTION_RECENT_FILES, key, ""));
        if (!path.isEmpty() && !m_files.contains(path))
            m_files.append(path);
    }
}

void CRecentFileList::Save() const
{
    // One replacement of the settings file for the whole list.
    std::vector<CProfileChange> changes;
    for (int i = 0; i < MAX_FILES; ++i) {
        std::string key = KEY_RECENT_FILE_PREFIX + std::to_string(i + 1);
        if (i < Count())
            changes.push_back({std::move(key), ToLocal(m_files[i])});
        else
            changes.push_back({std::move(key), std::nullopt});
    }
    AppProfile().WriteProfileKeys(SECTION_RECENT_FILES, changes);
}

void CRecentFileList::Add(const QString& path)
{
    m_files.removeAll(path);
    m_files.prepend(path);
    while (m_files.size() > MAX_FILES)
        m_files.removeLast();
}

void CRecentFileList::Remove(int i)
{
    if (i >= 0 && i < Count())
        m_files.removeAt(i);
}

// ---------------------------------------------------------------------------------------------------------------

struct CDocManager::CEntry
{
    std::unique_ptr<CVytDoc> doc;
    QPointer<QMdiSubWindow> frame;
    QPointer<QWidget> view;
};

CDocManager::CDocManager(QMdiArea* area, QWidget* dialogParent, QObject* parent)
    : QObject(parent), m_pArea(area), m_pDialogParent(dialogParent)
{
    m_viewFactory = [](CVytDoc* pDoc, QWidget* viewParent) -> QWidget* {
        return new CVytView(pDoc, viewParent);
    };
    m_recent.Load();
}

CDocManager::~CDocManager()
{
    CloseAllDocuments();
}

CDocManager::CEntry* CDocManager::Find(const CVytDoc* pDoc) const
{
    for (const auto& entry : m_entries)
        if (entry->doc.get() == pDoc)
            return entry.get();
    return nullptr;
}

CDocManager::CEntry* CDocManager::FindFrame(const QMdiSubWindow* pFrame) const
{
    for (const auto& entry : m_entries)
        if (entry->frame == pFrame)
            return entry.get();
    return nullptr;
}

CVytDoc* CDocManager::OnFileNew()
{
    auto doc = std::make_unique<CVytDoc>();
    if (!doc->OnNewDocument())
        return nullptr;
    doc->SetTitle("KVX" + std::to_string(++m_nUntitledCount));
    return AddDocument(std::move(doc));
}

CVytDoc* CDocManager::AddDocument(std::unique_ptr<CVytDoc> doc)
{
    auto entry = std::make_unique<CEntry>();
    entry->doc = std::move(doc);
    CVytDoc* pDoc = entry->doc.get();

    InitDesktopResources();
    const QIcon dayIcon = SvgIcon(QLatin1String(DAY_ICON_RESOURCE));
    CChildFrame* frame = nullptr;
    {
        // No picture is read for the menu-bar label the window makes (see CApplicationIconStandIn).
        const CApplicationIconStandIn standIn(dayIcon);
        // Made where the area keeps it, the window and its view are not moved, with their palettes and fonts
        // handed down again, once built.
        frame = new CChildFrame(this, m_bFramesMadeInArea ? m_pArea->viewport() : nullptr);
    }
    frame->setAttribute(Qt::WA_DeleteOnClose, false);
    frame->setWindowIcon(dayIcon);
    // The frame names the window once it knows whether it is maximized (see CMainFrame::UpdateTitle).
    connect(frame, &QMdiSubWindow::windowStateChanged, this, &CDocManager::FrameStateChanged);
    // The form keeps the size it was laid out for; in a smaller window (tiled, restored, a smaller main
    // window) scroll bars reach the rest of it.
    auto* scroll = new QScrollArea(frame);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    QWidget* view = m_viewFactory(pDoc, scroll);
    scroll->setWidget(view);
    frame->setWidget(scroll);
    entry->frame = frame;
    entry->view = view;
    m_entries.push_back(std::move(entry));

    m_pArea->addSubWindow(frame);
    frame->showMaximized();
    // The view lays itself out from its maximized window, so it is initialised only once that is shown.
    if (auto* vytView = qobject_cast<CVytView*>(view))
        vytView->OnInitialUpdate();
    m_pArea->setActiveSubWindow(frame);
    emit DocumentsChanged();
    return pDoc;
}

QString CDocManager::ChooseOpenPath()
{
    if (m_askOpenPath)
        return m_askOpenPath(QString());
    QFileDialog dialog(m_pDialogParent, QStringLiteral("File Open"));
    SetHelpTopic(&dialog, "file-open");
    SetDayFileFilters(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::ReadOnly, false);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

QString CDocManager::ChooseSavePath(const QString& proposed)
{
    if (m_askSavePath)
        return m_askSavePath(proposed);
    QFileDialog dialog(m_pDialogParent, QStringLiteral("File Save As"));
    SetHelpTopic(&dialog, "file-save-as");
    SetDayFileFilters(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("qdy"));
    const QFileInfo info(proposed);
    dialog.setDirectory(info.isAbsolute() ? info.absolutePath() : QDir::currentPath());
    dialog.selectFile(info.fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

void CDocManager::OnFileOpen()
{
    const QString path = ChooseOpenPath();
    if (!path.isEmpty())
        OpenDocumentFile(path);
}

CVytDoc* CDocManager::OpenDocumentFile(const QString& path)
{
    for (const auto& entry : m_entries) {
        if (SameFile(FromLocal(entry->doc->GetPathName()), path)) {
            m_pArea->setActiveSubWindow(entry->frame);
            AddRecent(FromLocal(entry->doc->GetPathName()));
            return entry->doc.get();
        }
    }

    const QString absolute = QFileInfo(path).absoluteFilePath();
    auto doc = std::make_unique<CVytDoc>();
    if (auto error = doc->OnOpenDocument(ToLocal(absolute))) {
        VytMessageBox(m_pDialogParent, QString::fromStdString(error->Message(ToLocal(absolute))),
                      MbIcon::Exclamation);
        return nullptr;
    }
    CVytDoc* pDoc = AddDocument(std::move(doc));
    AddRecent(FromLocal(pDoc->GetPathName()));
    return pDoc;
}

void CDocManager::OpenRecentFile(int i)
{
    if (i < 0 || i >= m_recent.Count())
        return;
    const QString path = m_recent.Files()[i];
    if (!OpenDocumentFile(path)) {
        // The list may have changed while the message was up; remove the entry by name.
        const int index = static_cast<int>(m_recent.Files().indexOf(path));
        m_recent.Remove(index);
        m_recent.Save();
        emit RecentFilesChanged();
    }
}

void CDocManager::AddRecent(const QString& path)
{
    m_recent.Add(path);
    m_recent.Save();
    emit RecentFilesChanged();
}

bool CDocManager::DoSave(CVytDoc* pDoc, QString path)
{
    // A day the format cannot hold is refused before a name is asked for that could not be used.
    if (const auto refusal = CheckDaySize(pDoc->m_meal)) {
        VytMessageBox(m_pDialogParent, QString::fromStdString(refusal->Message(pDoc->GetPathName())),
                      MbIcon::Exclamation);
        return false;
    }
    if (path.isEmpty()) {
        path = ChooseSavePath(FromLocal(pDoc->GetProposedFileName()));
        if (path.isEmpty())
            return false;
    }
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // Two windows on one file would each overwrite the other's day at their next save.
    for (const auto& entry : m_entries) {
        if (entry->doc.get() != pDoc && SameTarget(FromLocal(entry->doc->GetPathName()), absolute)) {
            VytMessageBox(
                m_pDialogParent,
                QStringLiteral("%1 is open in the window \"%2\".\nClose that window first, or save this "
                               "day under another name.")
                    .arg(absolute, QString::fromStdString(entry->doc->GetTitle())),
                MbIcon::Exclamation);
            return false;
        }
    }
    if (auto error = pDoc->OnSaveDocument(ToLocal(absolute))) {
        VytMessageBox(m_pDialogParent, QString::fromStdString(error->Message(ToLocal(absolute))),
                      MbIcon::Exclamation);
        return false;
    }
    AddRecent(FromLocal(pDoc->GetPathName()));
    emit DocumentsChanged();
    return true;
}

bool CDocManager::OnFileSave(CVytDoc* pDoc)
{
    if (!pDoc)
        return false;
    return DoSave(pDoc, FromLocal(pDoc->GetPathName()));
}

bool CDocManager::OnFileSaveAs(CVytDoc* pDoc)
{
    if (!pDoc)
        return false;
    return DoSave(pDoc, QString());
}

bool CDocManager::OnFileExport(CVytDoc* pDoc)
{
    if (!pDoc)
        return false;
    const QString proposed = ProposeExportPath(*pDoc);
    std::optional<CExportTarget> target;
    if (m_askExportTarget) {
        target = m_askExportTarget(proposed);
    } else {
        const std::unique_ptr<QFileDialog> dialog = MakeExportDialog(m_pDialogParent, proposed);
        dialog->exec();
        target = ExportTargetOf(*dialog);
    }
    if (!target)
        return false;
    if (const std::optional<QString> error = WriteDayExport(*pDoc, *target)) {
        VytMessageBox(m_pDialogParent, *error, MbIcon::Exclamation);
        return false;
    }
    return true;
}

bool CDocManager::SaveModified(CVytDoc* pDoc)
{
    if (!pDoc || !pDoc->IsModified())
        return true;
    QString name = FromLocal(pDoc->GetPathName());
    if (name.isEmpty())
        name = QString::fromStdString(pDoc->GetTitle()); // a new day, "KVX1", as its window is named
    if (CEntry* entry = Find(pDoc); entry && entry->frame)
        m_pArea->setActiveSubWindow(entry->frame);
    switch (VytMessageBox(m_pDialogParent, QStringLiteral("Save Changes to %1?").arg(name), MbIcon::Question,
                          MbButtons::YesNoCancel)) {
    case MbResult::Yes:
        return OnFileSave(pDoc);
    case MbResult::No:
        return true;
    default:
        return false;
    }
}

bool CDocManager::SaveAllModified()
{
    // Copy first: a save may rename a day but never closes one, still the list is not walked while in use.
    for (CVytDoc* pDoc : Documents())
        if (!SaveModified(pDoc))
            return false;
    return true;
}

bool CDocManager::CloseDocument(CVytDoc* pDoc, bool bAsk)
{
    CEntry* entry = Find(pDoc);
    if (!entry)
        return false;
    if (bAsk && !SaveModified(pDoc))
        return false;
    // The prompt ran an event loop; the day may have been closed meanwhile.
    entry = Find(pDoc);
    if (entry)
        RemoveEntry(entry);
    return true;
}

bool CDocManager::OnFrameClose(QMdiSubWindow* pFrame)
{
    CEntry* entry = FindFrame(pFrame);
    return entry ? CloseDocument(entry->doc.get(), true) : false;
}

void CDocManager::RemoveEntry(CEntry* pEntry)
{
    auto it = std::find_if(m_entries.begin(), m_entries.end(),
                           [pEntry](const std::unique_ptr<CEntry>& e) { return e.get() == pEntry; });
    if (it == m_entries.end())
        return;
    std::unique_ptr<CEntry> entry = std::move(*it);
    m_entries.erase(it);

    // The view empties the day's meals when it goes, so it goes before the day.
    delete entry->view.data();
    entry->doc.reset();
    if (QMdiSubWindow* frame = entry->frame) {
        m_pArea->removeSubWindow(frame);
        frame->hide();
        // The window may be inside its own close event; it is deleted once that has returned.
        frame->deleteLater();
    }
    emit DocumentsChanged();
}

void CDocManager::CloseAllDocuments()
{
    while (!m_entries.empty())
        RemoveEntry(m_entries.back().get());
}

CVytDoc* CDocManager::ActiveDocument() const
{
    QMdiSubWindow* frame = m_pArea->currentSubWindow();
    CEntry* entry = frame ? FindFrame(frame) : nullptr;
    return entry ? entry->doc.get() : nullptr;
}

QWidget* CDocManager::ActiveView() const
{
    QMdiSubWindow* frame = m_pArea->currentSubWindow();
    CEntry* entry = frame ? FindFrame(frame) : nullptr;
    return entry ? entry->view.data() : nullptr;
}

QMdiSubWindow* CDocManager::FrameOf(const CVytDoc* pDoc) const
{
    CEntry* entry = Find(pDoc);
    return entry ? entry->frame.data() : nullptr;
}

QWidget* CDocManager::ViewOf(const CVytDoc* pDoc) const
{
    CEntry* entry = Find(pDoc);
    return entry ? entry->view.data() : nullptr;
}

std::vector<CVytDoc*> CDocManager::Documents() const
{
    std::vector<CVytDoc*> docs;
    docs.reserve(m_entries.size());
    for (const auto& entry : m_entries)
        docs.push_back(entry->doc.get());
    return docs;
}
