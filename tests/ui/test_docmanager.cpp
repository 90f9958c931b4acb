// Days through the document manager: new, open, save, close with the save prompt, failures, recent files,
// drops.
#include "core/CommandIds.h"
#include "core/DayArchive.h"
#include "core/Food.h"
#include "core/UserFoodFile.h"
#include "test_shell_fixture.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

#include <unistd.h>

namespace {

using namespace shelltest;

// Bytes of a day with six empty meals.
const QByteArray EMPTY_DAY(12, '\0');

// Works on days through the frame's document manager. The fixture answers for the user:
// m_savePaths and m_openPaths supply the chosen files, m_answers the message box replies, while
// m_proposed and m_messages record what was asked and shown.
class DocManagerTest : public ShellFixture
{
protected:
    // A day with one entry at breakfast, so it is modified and its file is not the empty day.
    CVytDoc* NewModifiedDay()
    {
        CVytDoc* pDoc = Manager().OnFileNew();
        // The entry is put straight into the meal list, so the modified flag is set by hand
        // afterwards.
        pDoc->m_meal[0].Add(std::make_unique<CFood>());
        pDoc->SetModifiedFlag();
        return pDoc;
    }

    // Writes an empty day of 12 bytes, a two-byte count of zero for each of six meals, and returns
    // its path. The file is not opened here.
    QString SavedDay(const char* name)
    {
        const QString path = TempPath(name);
        WriteBytes(path, EMPTY_DAY);
        return path;
    }

    static QString Title(const CVytDoc* pDoc) { return QString::fromStdString(pDoc->GetTitle()); }

    // The file dialog's filter box: the one whose first item is the day-file filter.
    static QComboBox* FilterBox(const QFileDialog* dialog)
    {
        // A QFileDialog has other combo boxes too, such as the one for the folder, so the box is
        // recognised by its first entry and not by its position among the children.
        for (QComboBox* box : dialog->findChildren<QComboBox*>())
            if (box->itemText(0) == QLatin1String("Quorvanta (*.qdy)"))
                return box;
        return nullptr;
    }

    // The texts the filter box offers, as the user reads them.
    static QStringList FilterLabels(const QFileDialog* dialog)
    {
        // Stays empty when there is no filter box, which makes the caller's comparison fail
        // instead of crashing here.
        QStringList labels;
        if (QComboBox* box = FilterBox(dialog))
            for (int i = 0; i < box->count(); ++i)
                labels << box->itemText(i);
        return labels;
    }

    // The names the dialog lists in dir, once it has read the folder (or after a few seconds).
    static QStringList ListedNames(const QFileDialog* dialog, const QString& dir, int nExpected)
    {
        // The dialog fills its list from this model, which reads folders in the background.
        // Without the model there is nothing to wait for and the result is empty.
        auto* model = dialog->findChild<QFileSystemModel*>();
        if (!model)
            return {};
        QStringList names;
        QDeadlineTimer deadline(5000);
        do {
            // The folder's entries arrive as events, so they have to be processed between two
            // looks at the model. Each round lists the rows afresh, as earlier ones may have been
            // replaced.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            const QModelIndex root = model->index(dir);
            names.clear();
            for (int row = 0; row < model->rowCount(root); ++row)
                names << model->index(row, 0, root).data().toString();
        } while (names.size() < nExpected && !deadline.hasExpired());
        // Sorted so the result does not depend on the dialog's own order. nExpected only ends the
        // waiting: extra names that are there are returned too, and the caller's comparison
        // notices them.
        names.sort();
        return names;
    }
};

TEST_F(DocManagerTest, NewDaysAreNumberedAndProposeTheirName)
{
    CVytDoc* pFirst = Manager().OnFileNew();
    CVytDoc* pSecond = Manager().OnFileNew();
    ASSERT_NE(pFirst, nullptr);
    ASSERT_NE(pSecond, nullptr);
    EXPECT_EQ(Title(pFirst), "KVX1");
    EXPECT_EQ(Title(pSecond), "KVX2");
    EXPECT_FALSE(pFirst->IsModified());
    EXPECT_TRUE(pFirst->GetPathName().empty());
    // The day created last is the active one.
    EXPECT_EQ(Manager().ActiveDocument(), pSecond);
    EXPECT_EQ(m_pFrame->MdiArea()->subWindowList().size(), 2);
    EXPECT_TRUE(Manager().FrameOf(pSecond)->isMaximized());

    // Cancelling Save As leaves the day as it was, unsaved.
    EXPECT_FALSE(Manager().OnFileSave(pFirst));
    // The name was asked for once. No path was queued, which the fixture answers as a cancelled
    // dialog.
    ASSERT_EQ(m_proposed.size(), 1u);
    EXPECT_EQ(m_proposed[0], "KVX1.qdy");
    EXPECT_TRUE(pFirst->GetPathName().empty());
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(DocManagerTest, FileDialogsAreTitledFilteredAndPropose)
{
    // With empty choosers the manager shows its real file dialogs, which this test needs to look
    // at.
    Manager().SetOpenPathChooser({});
    Manager().SetSavePathChooser({});
    // What a dialog looked like while it was open. Title and filters start empty, so a dialog that
    // never appeared fails the comparisons.
    struct CSeen
    {
        QString title;
        QStringList filters;
        QFileDialog::FileMode mode = QFileDialog::AnyFile;
        QFileDialog::AcceptMode accept = QFileDialog::AcceptOpen;
        QString suffix;
        QString selected;
    } seen;
    // Runs while the modal dialog is on screen. It copies the properties first and then rejects
    // the dialog, which lets the blocked command return.
    auto inspect = [&seen] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        seen = {dialog->windowTitle(), FilterLabels(dialog),    dialog->fileMode(),
                dialog->acceptMode(),  dialog->defaultSuffix(), dialog->selectedFiles().value(0)};
        dialog->reject();
    };

    // The timer has to be set before the command: the command does not return until its dialog
    // closes, and the timer fires inside the dialog's own event loop.
    QTimer::singleShot(0, inspect);
    ASSERT_TRUE(m_pFrame->RouteCommand(ID_FILE_OPEN));
    EXPECT_EQ(seen.title, "File Open");
    EXPECT_EQ(seen.filters, QStringList({"Quorvanta (*.qdy)", "All Files (*.*)"}));
    EXPECT_EQ(seen.mode, QFileDialog::ExistingFile);
    EXPECT_EQ(seen.accept, QFileDialog::AcceptOpen);
    EXPECT_TRUE(Manager().Documents().empty());

    CVytDoc* pDoc = NewModifiedDay();
    // The values from the open dialog are still in seen. The different title expected below proves
    // that they were replaced.
    QTimer::singleShot(0, inspect);
    EXPECT_FALSE(Manager().OnFileSaveAs(pDoc));
    EXPECT_EQ(seen.title, "File Save As");
    EXPECT_EQ(seen.filters, QStringList({"Quorvanta (*.qdy)", "All Files (*.*)"}));
    EXPECT_EQ(seen.accept, QFileDialog::AcceptSave);
    EXPECT_EQ(seen.suffix, "qdy");
    // Only the file name is compared, since the folder the dialog starts in is not fixed by this
    // test.
    EXPECT_EQ(QFileInfo(seen.selected).fileName(), "KVX1.qdy");
    EXPECT_TRUE(pDoc->IsModified());
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(DocManagerTest, AllFilesListsEveryFileAndKeepsTheProposedName)
{
    Manager().SetOpenPathChooser({});
    Manager().SetSavePathChooser({});
    const QString dir = m_dir.path();
    // One file the day filter matches, one with no dot at all and one with another extension. Read
    // literally, *.* would leave out the one without a dot, yet it must be listed too.
    WriteBytes(TempPath("monday.qdy"), EMPTY_DAY);
    WriteBytes(TempPath("notes"), "no dot in this name");
    WriteBytes(TempPath("menu.txt"), "text");

    // The user picks the second filter, as from the filter box.
    auto pickAllFiles = [](QFileDialog* dialog) {
        QComboBox* box = FilterBox(dialog);
        if (!box)
            return;
        // Changing the index from code does not emit the signals of a user's choice, and the
        // dialog reacts to those. They are therefore emitted by hand.
        box->setCurrentIndex(1);
        emit box->activated(1);
        emit box->textActivated(box->itemText(1));
    };

    QStringList dayFiles, allFiles;
    QString label;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // The dialog is sent to the temporary folder, so that the lists hold just the three files
        // written above.
        dialog->setDirectory(dir);
        dayFiles = ListedNames(dialog, dir, 1);
        pickAllFiles(dialog);
        // Three names are awaited now, so the list is not read while it still shows the filtered
        // view with one.
        allFiles = ListedNames(dialog, dir, 3);
        label = dialog->selectedNameFilter();
        dialog->reject();
    });
    ASSERT_TRUE(m_pFrame->RouteCommand(ID_FILE_OPEN));
    EXPECT_EQ(dayFiles, QStringList({"monday.qdy"}));
    EXPECT_EQ(allFiles, QStringList({"menu.txt", "monday.qdy", "notes"}));
    EXPECT_EQ(label, "All Files (*.*)");

    // Save As keeps the proposed name when the filter changes.
    CVytDoc* pDoc = NewModifiedDay();
    QString selected;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        pickAllFiles(dialog);
        // Read after the filter has changed and before the dialog is rejected, since the name in
        // the box at that moment is what counts.
        selected = dialog->selectedFiles().value(0);
        dialog->reject();
    });
    EXPECT_FALSE(Manager().OnFileSaveAs(pDoc));
    EXPECT_EQ(QFileInfo(selected).fileName(), "KVX1.qdy");
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(DocManagerTest, SaveWritesTheDayAndRenamesIt)
{
    CVytDoc* pDoc = NewModifiedDay();
    const QString path = TempPath("monday.qdy");
    // The path is queued before the command, which takes it as the user's answer to Save As.
    m_savePaths.push_back(path);
    ASSERT_TRUE(m_pFrame->RouteCommand(ID_FILE_SAVE));
    ASSERT_TRUE(QFileInfo::exists(path));
    // Breakfast's count, the class description and one entry, then five empty meals.
    EXPECT_EQ(QFileInfo(path).size(), 2 + 11 + 6 + 5 * 2);
    EXPECT_FALSE(pDoc->IsModified());
    EXPECT_EQ(Title(pDoc), "monday.qdy");
    EXPECT_EQ(m_pFrame->windowTitle(), "Quorvanta Gravidel - monday.qdy");
    EXPECT_EQ(Manager().RecentFiles().Files(), QStringList({path}));

    // A saved day saves to its path without asking; Save As asks again, proposing that path.
    pDoc->SetModifiedFlag();
    ASSERT_TRUE(Manager().OnFileSave(pDoc));
    // Still the one question from the first save, so the second save did not ask for a name.
    EXPECT_EQ(m_proposed.size(), 1u);
    const QString copy = TempPath("copy.qdy");
    m_savePaths.push_back(copy);
    ASSERT_TRUE(m_pFrame->RouteCommand(ID_FILE_SAVE_AS));
    ASSERT_EQ(m_proposed.size(), 2u);
    EXPECT_EQ(m_proposed[1], path);
    EXPECT_EQ(Title(pDoc), "copy.qdy");
    // The newest name stands first, and the earlier file stays in the list although the day has
    // moved on to the copy.
    EXPECT_EQ(Manager().RecentFiles().Files(), QStringList({copy, path}));
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(DocManagerTest, AFailedSaveShowsWhyAndKeepsTheDayAsItWas)
{
    CVytDoc* pDoc = NewModifiedDay();
    // The folder does not exist, so the write fails whatever rights the user running the test has.
    const QString path = TempPath("no-such-folder/monday.qdy");
    m_savePaths.push_back(path);
    EXPECT_FALSE(Manager().OnFileSave(pDoc));
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_TRUE(m_messages[0].text.contains(path)) << m_messages[0].text.toStdString();
    EXPECT_EQ(m_messages[0].icon, MbIcon::Exclamation);
    EXPECT_TRUE(pDoc->IsModified());
    EXPECT_TRUE(pDoc->GetPathName().empty());
    EXPECT_EQ(Title(pDoc), "KVX1");
    // A path that could not be written must not be offered as a recent file.
    EXPECT_EQ(Manager().RecentFiles().Count(), 0);

    // Closing it then asks again, and a save that fails keeps it open.
    m_messages.clear();
    // The user agrees to save, and the queued path is the one that cannot be written.
    m_answers = {MbResult::Yes};
    m_savePaths.push_back(path);
    EXPECT_FALSE(Manager().CloseDocument(pDoc));
    // The question whether to save, then the reason why the save failed.
    EXPECT_EQ(m_messages.size(), 2u);
    EXPECT_EQ(Manager().Documents().size(), 1u);
}

TEST_F(DocManagerTest, ADayTooLargeToSaveSaysWhyBeforeAskingForAName)
{
    CVytDoc* pDoc = NewModifiedDay();
    // The day already has one entry, and the loop adds MAX_DAY_ENTRIES more: 32764 + 1 = 32765,
    // one too many. They are spread over the meals, so each holds only about 5461 and it is the
    // day's total that goes over the limit.
    for (int i = 1; i < MAX_DAY_ENTRIES + 1; ++i)
        pDoc->m_meal[static_cast<std::size_t>(i % MEAL_COUNT)].Add(std::make_unique<CFood>());
    for (const int nCommand : {ID_FILE_SAVE, ID_FILE_SAVE_AS}) {
        m_messages.clear();
        // The command counts as handled even though the save is refused.
        EXPECT_TRUE(m_pFrame->RouteCommand(nCommand));
        ASSERT_EQ(m_messages.size(), 1u);
        EXPECT_TRUE(
            m_messages[0].text.startsWith("This day holds 32765 food entries, but a day file can hold at "
                                          "most 32764."))
            << m_messages[0].text.toStdString();
        // The size is checked first, so the user is not made to choose a name for a save that
        // cannot succeed.
        EXPECT_TRUE(m_proposed.empty()) << "a name was asked for";
    }
    EXPECT_TRUE(pDoc->IsModified());
    EXPECT_EQ(Title(pDoc), "KVX1");
    ASSERT_EQ(Manager().Documents().size(), 1u);
}

TEST_F(DocManagerTest, SaveAsOntoTheFileOfAnotherOpenDayIsRefusedNamingItsWindow)
{
    const QString monday = SavedDay("monday.qdy");
    CVytDoc* pMonday = Manager().OpenDocumentFile(monday);
    ASSERT_NE(pMonday, nullptr);
    CVytDoc* pNew = NewModifiedDay();
    // The same file by its own path and through a link to its folder.
    const QString link = TempPath("link");
    // A symbolic link to the folder gives the same file a second path, which resolving the links
    // would uncover.
    ASSERT_TRUE(QFile::link(m_dir.path(), link));
    const QString hardLink = TempPath("monday-link.qdy");
    // A hard link is a second name of equal standing, with no link to resolve. Only the identity
    // of the file itself shows that the two names are one file.
    ASSERT_EQ(::link(QFile::encodeName(monday).constData(), QFile::encodeName(hardLink).constData()), 0);
    for (const QString& target : {monday, link + "/monday.qdy", hardLink}) {
        SCOPED_TRACE(target.toStdString());
        m_messages.clear();
        // The queue is replaced, not added to, so no path is left over from the round before.
        m_savePaths = {target};
        EXPECT_FALSE(Manager().OnFileSaveAs(pNew));
        ASSERT_EQ(m_messages.size(), 1u);
        EXPECT_EQ(m_messages[0].text,
                  QFileInfo(target).absoluteFilePath() +
                      " is open in the window \"monday.qdy\".\nClose that window first, or "
                      "save this day under another name.");
        EXPECT_TRUE(pNew->IsModified());
        EXPECT_TRUE(pNew->GetPathName().empty());
        // The file keeps its 12 bytes. Had the new day been written over it, it would have 2 + 11
        // + 6 + 5 * 2 = 29.
        EXPECT_EQ(QFile(monday).size(), EMPTY_DAY.size()) << "the other day's file was overwritten";
    }
    // The day's own file, and any other name, are saved as before.
    m_messages.clear();
    m_savePaths = {monday};
    // Saving a day onto its own file must not be mistaken for a clash with another window.
    pMonday->SetModifiedFlag();
    EXPECT_TRUE(Manager().OnFileSaveAs(pMonday));
    m_savePaths = {TempPath("tuesday.qdy")};
    EXPECT_TRUE(Manager().OnFileSaveAs(pNew));
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(DocManagerTest, ClosingAModifiedDayAsksFirst)
{
    // One answer to the prompt and what must follow. Whether the day closes and whether a file
    // appears are checked separately, as No closes the day without saving it.
    struct CCase
    {
        MbResult answer;
        bool bSavePath; // the Save As dialog is given a path
        bool bClosed;
        bool bSaved;
    };
    const CCase cases[] = {
        {MbResult::Cancel, false, false, false},
        {MbResult::No, false, true, false},
        {MbResult::Yes, true, true, true},
        {MbResult::Yes, false, false, false}, // Save As cancelled: the day stays open
    };
    // Gives each case its own file, so a file written by one case cannot pass for the result of
    // another.
    int n = 0;
    for (const CCase& c : cases) {
        SCOPED_TRACE(n);
        const QString path = TempPath(("day" + std::to_string(++n) + ".qdy").c_str());
        CVytDoc* pDoc = NewModifiedDay();
        const QString title = Title(pDoc);
        // The cases share one fixture, so the messages, answers and paths of the case before are
        // cleared away.
        m_messages.clear();
        m_answers = {c.answer};
        m_savePaths.clear();
        if (c.bSavePath)
            m_savePaths.push_back(path);

        EXPECT_EQ(Manager().CloseDocument(pDoc), c.bClosed);
        ASSERT_EQ(m_messages.size(), 1u);
        // A new day is named as its window is.
        EXPECT_EQ(m_messages[0].text, "Save Changes to " + title + "?");
        EXPECT_TRUE(title.startsWith("KVX"));
        EXPECT_EQ(m_messages[0].buttons, MbButtons::YesNoCancel);
        EXPECT_EQ(m_messages[0].icon, MbIcon::Question);
        // After a successful close pDoc may point to a destroyed day. It is only compared with the
        // pointers in the list and never followed.
        const std::vector<CVytDoc*> docs = Manager().Documents();
        EXPECT_EQ(std::find(docs.begin(), docs.end(), pDoc) == docs.end(), c.bClosed);
        EXPECT_EQ(QFileInfo::exists(path), c.bSaved);
        // A case that keeps its day open would otherwise carry it into the next one.
        Manager().CloseAllDocuments();
    }

    // An unmodified day closes without a word; a saved day is named by its path.
    m_messages.clear();
    EXPECT_TRUE(Manager().CloseDocument(Manager().OnFileNew()));
    EXPECT_TRUE(m_messages.empty());
    CVytDoc* pSaved = Manager().OpenDocumentFile(SavedDay("saved.qdy"));
    ASSERT_NE(pSaved, nullptr);
    pSaved->SetModifiedFlag();
    m_answers = {MbResult::Cancel};
    // The day counts as closed only if the command was taken and no day is left. Cancel keeps the
    // day open, so this holds whatever the command returns.
    EXPECT_FALSE(m_pFrame->RouteCommand(ID_FILE_CLOSE) && Manager().Documents().empty());
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].text, QStringLiteral("Save Changes to %1?").arg(TempPath("saved.qdy")));
}

TEST_F(DocManagerTest, TheDayWindowsOwnCloseButtonAsksToo)
{
    m_pFrame->show();
    CVytDoc* pDoc = NewModifiedDay();
    // The day's window in the workspace. Closing it directly takes the way of its close button and
    // not that of the Close command.
    QMdiSubWindow* frame = Manager().FrameOf(pDoc);
    ASSERT_NE(frame, nullptr);

    m_answers = {MbResult::Cancel};
    frame->close();
    // Lets waiting events run, so that a window which closes only after the call returns would be
    // noticed.
    Settle();
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(Manager().Documents().size(), 1u);
    EXPECT_TRUE(frame->isVisible());

    m_answers = {MbResult::No};
    frame->close();
    Settle();
    // The messages were not cleared in between: one question for the refused close and one for
    // this one.
    EXPECT_EQ(m_messages.size(), 2u);
    EXPECT_TRUE(Manager().Documents().empty());
    EXPECT_TRUE(m_pFrame->MdiArea()->subWindowList().isEmpty());
    // With the last day gone, the main window is back to the menu it has without a day.
    EXPECT_FALSE(m_pFrame->IsDayMenu());
}

TEST_F(DocManagerTest, ADayWindowLeavingMaximizedShowsItsView)
{
    // A day window opens maximized; brought back to its normal size (its restore button, or another day
    // maximized in front of it) it is a window to work in, not a bare caption bar.
    m_pFrame->show();
    CVytDoc* pFirst = Manager().OnFileNew();
    // The sizes are read only once the layout has settled, because they are the measure for the
    // checks below.
    Settle();
    const QSize area = m_pFrame->MdiArea()->viewport()->size();
    QMdiSubWindow* first = Manager().FrameOf(pFirst);
    ASSERT_TRUE(first->isMaximized());
    first->showNormal();
    Settle();
    // Opened while the first window has its normal size, so both windows end up with a normal
    // place of their own.
    CVytDoc* pSecond = Manager().OnFileNew();
    Settle();
    QMdiSubWindow* second = Manager().FrameOf(pSecond);
    second->showNormal();
    Settle();
    for (QMdiSubWindow* frame : {first, second}) {
        EXPECT_FALSE(frame->isMaximized() || frame->isMinimized());
        // At least half the area each way and, two lines on, wholly inside it: large enough to
        // work in, with no part out of reach.
        EXPECT_GE(frame->width(), area.width() / 2);
        EXPECT_GE(frame->height(), area.height() / 2);
        EXPECT_TRUE(QRect(QPoint(0, 0), area).contains(frame->geometry()));
    }
    EXPECT_NE(first->pos(), second->pos()) << "each new window steps below the one before";
    // The offset is the same to the right and downwards, one cascade step each.
    EXPECT_EQ(second->pos() - first->pos(), QPoint(1, 1) * CascadeStep(*second))
        << "by the step Window > Cascade takes";
}

TEST_F(DocManagerTest, ClosingTheMainWindowAsksForEveryModifiedDay)
{
    m_pFrame->show();
    NewModifiedDay();
    Manager().OnFileNew(); // unmodified: not asked about
    NewModifiedDay();

    // The first modified day may be discarded, the second cancels the whole closing.
    m_answers = {MbResult::No, MbResult::Cancel};
    EXPECT_FALSE(m_pFrame->close());
    EXPECT_EQ(m_messages.size(), 2u);
    // All three days are still open, even the one answered with No. Days may be closed only once
    // every question has been answered, or a late Cancel would already have cost the user a day.
    EXPECT_EQ(Manager().Documents().size(), 3u);
    EXPECT_TRUE(m_pFrame->isVisible());

    m_messages.clear();
    // The earlier No is not remembered, so both modified days are asked about again.
    m_answers = {MbResult::No, MbResult::No};
    EXPECT_TRUE(m_pFrame->close());
    EXPECT_EQ(m_messages.size(), 2u);
    EXPECT_TRUE(Manager().Documents().empty());
}

TEST_F(DocManagerTest, APersonalFileTurningUnreadableIsToldOnceAfterTheLookup)
{
    // The file is readable when it is opened and turns unreadable later, so the failure comes up
    // during a lookup and not on opening.
    const QString path = TempPath("userfood.txt");
    WriteBytes(path, "\"Apple (1)\",100,50\n");
    ASSERT_TRUE(theUserFoodFile.Open(QFile::encodeName(path).toStdString()));
    // A folder in the file's place cannot be read as text, whoever runs the test.
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir().mkdir(path));
    // The name is still returned although the file can no longer be read.
    EXPECT_EQ(CFood::GetFoodName(1961), "1961;Apple (1)");
    EXPECT_TRUE(m_messages.empty()) << "shown inside the lookup";
    // The message waits for the event loop, because a lookup can come from the middle of other
    // work where a modal box would be in the way.
    Settle();
    EXPECT_EQ(CFood::GetFoodName(1961), "1961;Apple (1)");
    Settle();
    // Two lookups and two rounds of events, yet one message.
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].text, "An unexpected error occured while reading " + path + ".");
    EXPECT_EQ(m_messages[0].icon, MbIcon::Exclamation);
    // The file object is global and outlives this test, so it is closed here to keep the next test
    // from finding it open.
    theUserFoodFile.Close();
}

TEST_F(DocManagerTest, FailuresToOpenShowTheirMessage)
{
    const QString damaged = TempPath("damaged.qdy");
    // A class description naming "CFOOD" in capitals.
    WriteBytes(damaged,
               QByteArray::fromHex("0100FFFF00000500") + "CFOOD" + QByteArray::fromHex("00000000803F"));
    const QString shortFile = TempPath("short.qdy");
    // Begins with the same eight bytes as the damaged file but has only two more, so it ends
    // before the class name does.
    WriteBytes(shortFile, QByteArray::fromHex("0100FFFF000005004346"));
    const QString missing = TempPath("missing.qdy");

    // The first two fail on their contents and share a message; the third is not there at all and
    // gets a longer one.
    const std::pair<QString, QString> cases[] = {
        {damaged, damaged + "\nUnexpected file format."},
        {shortFile, shortFile + "\nUnexpected file format."},
        {missing,
         missing + "\nCannot find this file.\nPlease verify that the correct path and file name are given."},
    };
    for (const auto& [path, message] : cases) {
        m_messages.clear();
        EXPECT_EQ(Manager().OpenDocumentFile(path), nullptr);
        ASSERT_EQ(m_messages.size(), 1u);
        EXPECT_EQ(m_messages[0].text, message);
        EXPECT_EQ(m_messages[0].icon, MbIcon::Exclamation);
        EXPECT_EQ(m_messages[0].buttons, MbButtons::Ok);
    }
    // A failed open must leave nothing behind: no document, no empty window and no entry in the
    // recent files.
    EXPECT_TRUE(Manager().Documents().empty());
    EXPECT_TRUE(m_pFrame->MdiArea()->subWindowList().isEmpty());
    EXPECT_EQ(Manager().RecentFiles().Count(), 0);
}

TEST_F(DocManagerTest, OpenReadsTheDayAndAnOpenFileIsActivated)
{
    // The test works on a copy, so the shared example stays untouched and the hard link made later
    // lies in the same folder as its file.
    const QString example = TempPath("example.qdy");
    ASSERT_TRUE(QFile::copy(QStringLiteral(GRAVIDEL_TEST_DATA "/example45.qdy"), example));
    m_openPaths.push_back(example);
    ASSERT_TRUE(m_pFrame->RouteCommand(ID_FILE_OPEN));
    ASSERT_EQ(Manager().Documents().size(), 1u);
    CVytDoc* pDoc = Manager().Documents()[0];
    EXPECT_EQ(Title(pDoc), "example.qdy");
    EXPECT_EQ(pDoc->m_meal[0].GetSize(), 2);
    EXPECT_EQ(pDoc->m_meal[2].GetSize(), 1);
    EXPECT_FALSE(pDoc->IsModified());

    // Puts another day in front. Otherwise the example would be active already, and activating it
    // would show no effect.
    Manager().OnFileNew();
    ASSERT_EQ(Manager().ActiveDocument()->GetTitle(), "KVX1");
    // The same file by another spelling of its path.
    EXPECT_EQ(Manager().OpenDocumentFile(m_dir.path() + "/./example.qdy"), pDoc);
    EXPECT_EQ(Manager().Documents().size(), 2u);
    EXPECT_EQ(Manager().ActiveDocument(), pDoc);
    // And by a second name of the file (a hard link): one window still holds one file.
    Manager().OnFileNew();
    const QString hardLink = TempPath("example-link.qdy");
    ASSERT_EQ(::link(QFile::encodeName(example).constData(), QFile::encodeName(hardLink).constData()), 0);
    EXPECT_EQ(Manager().OpenDocumentFile(hardLink), pDoc);
    // The example and the two new days: neither the other spelling nor the second name opened
    // another window.
    EXPECT_EQ(Manager().Documents().size(), 3u);
    EXPECT_EQ(Manager().ActiveDocument(), pDoc);
}

TEST_F(DocManagerTest, RecentFilesSurviveARestart)
{
    // Five files, one more than the recent list holds, so the oldest has to drop out.
    const QString paths[] = {SavedDay("a.qdy"), SavedDay("b.qdy"), SavedDay("c.qdy"), SavedDay("d.qdy"),
                             SavedDay("e.qdy")};
    for (const QString& path : paths)
        ASSERT_NE(Manager().OpenDocumentFile(path), nullptr);
    // Opening a file again moves it to the top instead of listing it twice.
    ASSERT_NE(Manager().OpenDocumentFile(paths[2]), nullptr);
    Manager().CloseAllDocuments();

    // A new frame starts with a list read back from the settings, which stands for a restart of
    // the program.
    MakeFrame();
    // After the five opens the list is e, d, c, b, with a pushed out. Opening c again moves it to
    // the front: c, e, d, b.
    EXPECT_EQ(Manager().RecentFiles().Files(), QStringList({paths[2], paths[4], paths[3], paths[1]}));
    for (int i = 0; i < 4; ++i) {
        QAction* action = m_pFrame->Action(ID_FILE_MRU_FILE1 + i);
        // The ampersand makes the number the key for the entry: 1 for the newest, 4 for the
        // oldest.
        EXPECT_EQ(action->text(),
                  QStringLiteral("&%1 %2").arg(i + 1).arg(Manager().RecentFiles().Files()[i]));
        EXPECT_TRUE(action->isVisible());
    }

    // A recent file that has gone shows the not-found message and leaves the list.
    ASSERT_TRUE(QFile::remove(paths[4]));
    m_pFrame->UpdateCommands();
    // The second entry, which is the file just removed.
    ASSERT_TRUE(m_pFrame->RouteCommand(ID_FILE_MRU_FILE1 + 1));
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_TRUE(m_messages[0].text.startsWith(paths[4] + "\nCannot find this file."));
    EXPECT_EQ(Manager().RecentFiles().Files(), QStringList({paths[2], paths[3], paths[1]}));
    // Three files are left, so the fourth menu entry has nothing to show and is hidden.
    EXPECT_FALSE(m_pFrame->Action(ID_FILE_MRU_FILE1 + 3)->isVisible());

    // Choosing one that exists opens it.
    ASSERT_TRUE(m_pFrame->RouteCommand(ID_FILE_MRU_FILE1 + 2));
    ASSERT_NE(Manager().ActiveDocument(), nullptr);
    // The list is now c, d, b, so the third entry is b.
    EXPECT_EQ(Title(Manager().ActiveDocument()), "b.qdy");

    MakeFrame();
    // Opening b through the menu moved it to the front as well, giving b, c, d.
    EXPECT_EQ(Manager().RecentFiles().Files(), QStringList({paths[1], paths[2], paths[3]}));
    QFile ini(m_strIni);
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(ini.readAll());
    EXPECT_TRUE(text.contains("[Recent File List]"));
    EXPECT_TRUE(text.contains("File1=" + paths[1]));
    EXPECT_TRUE(text.contains("File3=" + paths[3]));
    // Four files were listed before. The fourth key must go when the list shrinks, or the removed
    // file would come back at the next start.
    EXPECT_FALSE(text.contains("File4="));
}

TEST(AbbreviatePath, KeepsTheFirstFolderTheLastFoldersThatFitAndTheName)
{
    // The limit counts characters. The shortened form with december has 29, so it fits into 30 but
    // not into 28, where that folder goes too and 20 remain. At 15 even this is too long and the
    // name stands alone. The name itself is never cut: the last one keeps its 37 characters
    // against a limit of 20.
    const std::tuple<const char*, int, const char*> cases[] = {
        {"/home/ann/days/monday.qdy", 60, "/home/ann/days/monday.qdy"},
        {"/home/ann/diary/2026/december/monday.qdy", 30, "/home/.../december/monday.qdy"},
        {"/home/ann/diary/2026/december/monday.qdy", 28, "/home/.../monday.qdy"},
        {"/home/ann/diary/2026/december/monday.qdy", 15, "monday.qdy"},
        {"days/2026/december/monday.qdy", 25, "days/.../monday.qdy"},
        {"/a-very-long-file-name-for-one-day.qdy", 20, "a-very-long-file-name-for-one-day.qdy"},
    };
    for (const auto& [path, max, expected] : cases)
        EXPECT_EQ(AbbreviatePath(QString::fromUtf8(path), max), QString::fromUtf8(expected))
            << path << " " << max;
}

TEST_F(DocManagerTest, DroppedFilesOpenAsDays)
{
    const QString a = SavedDay("a.qdy");
    const QString b = SavedDay("b.qdy");
    QMimeData data;
    // Both files travel in one drop, and each must open a day of its own.
    data.setUrls({QUrl::fromLocalFile(a), QUrl::fromLocalFile(b)});

    // A drop only follows an accepted enter event, so the enter is tested on its own. The position
    // is of no importance.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(m_pFrame.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(m_pFrame.get(), &drop);
    // The days are counted after waiting events have run, so it does not matter whether they open
    // inside the drop or just after it.
    Settle();
    ASSERT_EQ(Manager().Documents().size(), 2u);
    // The days open in the order in which the files were dropped.
    EXPECT_EQ(Title(Manager().Documents()[0]), "a.qdy");
    EXPECT_EQ(Title(Manager().Documents()[1]), "b.qdy");

    // Something that is not a local file is refused.
    QMimeData remote;
    remote.setUrls({QUrl(QStringLiteral("https://example.org/day.qdy"))});
    QDragEnterEvent refused(QPoint(10, 10), Qt::CopyAction, &remote, Qt::LeftButton, Qt::NoModifier);
    // The event is set to refused beforehand, so it could only end up accepted if the main window
    // accepted it.
    refused.setAccepted(false);
    QCoreApplication::sendEvent(m_pFrame.get(), &refused);
    EXPECT_FALSE(refused.isAccepted());
}

} // namespace
