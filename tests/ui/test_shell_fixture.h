/*
 * Message boxes and path choosers are replaced by hooks that draw on queues the test fills
 * beforehand, and what was shown or proposed is kept for the test to check. SetUp redirects the
 * application profile before it builds the first frame, so that frame starts from the temporary
 * settings path. The hooks capture the fixture itself, so TearDown destroys the frame while they
 * still work, then clears the message hook and restores the earlier profile path.
 */
#pragma once

// A main frame over a temporary folder and settings file, with every message box and file dialog answered by
// the test.

#include "app/DocManager.h"
#include "app/MainFrame.h"
#include "controls/MessageBox.h"
#include "core/CommandTarget.h"
#include "core/ProfileFile.h"
#include "core/VytDoc.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <vector>

namespace shelltest {

struct CShownMessage
{
    QString text;
    MbIcon icon;
    MbButtons buttons;
};

// A view that records the commands routed to it and answers those it is told to; it holds an edit field so
// keyboard tests have a focus target.
class CRecordingView : public QWidget, public ICommandTarget
{
public:
    explicit CRecordingView(QWidget* parent) : QWidget(parent), m_pEdit(new QLineEdit(this))
    {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(m_pEdit);
        layout->addStretch(1);
    }

    // The id is stored before the throw, so a command whose handler fails still shows up in
    // m_commands.
    bool OnCommand(unsigned id) override
    {
        m_commands.push_back(id);
        if (id == m_nThrowOn)
            throw std::runtime_error("handler failed");
        return m_handled.count(id) != 0;
    }
    // An id that is neither handled nor set to throw gives no answer instead of false, which
    // leaves the decision to the caller.
    std::optional<bool> OnUpdateCommand(unsigned id) override
    {
        if (m_handled.count(id) != 0 || id == m_nThrowOn)
            return true;
        return std::nullopt;
    }

    QLineEdit* m_pEdit;
    std::vector<unsigned> m_commands;
    std::set<unsigned> m_handled;
    unsigned m_nThrowOn = 0;
};

class ShellFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_previousProfile = AppProfile().GetPath();
        m_strIni = m_dir.filePath(QStringLiteral("VYT.INI"));
        SetAppProfilePath(QFile::encodeName(m_strIni).toStdString());
        ASSERT_FALSE(QFile::exists(m_strIni));
        SetMessageBoxHook([this](const QString& text, MbIcon icon, MbButtons buttons) {
            m_messages.push_back({text, icon, buttons});
            // With no queued answer, a box with only an Ok button gets Ok and a question gets
            // Cancel, so a question the test did not foresee is declined.
            if (m_answers.empty())
                return buttons == MbButtons::Ok ? MbResult::Ok : MbResult::Cancel;
            const MbResult answer = m_answers.front();
            m_answers.pop_front();
            return answer;
        });
        MakeFrame();
    }

    void TearDown() override
    {
        m_pFrame.reset();
        SetMessageBoxHook({});
        SetAppProfilePath(m_previousProfile);
    }

    // A new frame reading the same settings file, as a restart would.
    void MakeFrame(bool bRecordingViews = false)
    {
        // The old frame is destroyed before the new one is constructed. Assigning alone would
        // build the new frame first, and it would read the settings while the old one was still
        // alive.
        m_pFrame.reset();
        m_pFrame = std::make_unique<CMainFrame>();
        CDocManager& manager = m_pFrame->DocManager();
        manager.SetOpenPathChooser([this](const QString&) { return Next(m_openPaths); });
        manager.SetSavePathChooser([this](const QString& proposed) {
            m_proposed.push_back(proposed);
            return Next(m_savePaths);
        });
        if (bRecordingViews)
            manager.SetViewFactory([this](CVytDoc*, QWidget* parent) {
                auto* view = new CRecordingView(parent);
                m_views.push_back(view);
                return view;
            });
        m_pFrame->resize(900, 700);
    }

    // An empty queue gives a null string, the same value Qt's own file dialogs return when
    // cancelled.
    static QString Next(std::deque<QString>& queue)
    {
        if (queue.empty())
            return QString();
        QString path = queue.front();
        queue.pop_front();
        return path;
    }

    QString TempPath(const char* name) const { return m_dir.filePath(QLatin1String(name)); }

    // Handling one event can post others, hence several short rounds instead of a single one.
    static void Settle()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }

    // A failed ASSERT returns from this helper only; the calling test is marked failed but carries
    // on.
    static void WriteBytes(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    CDocManager& Manager() { return m_pFrame->DocManager(); }

    QTemporaryDir m_dir;
    std::filesystem::path m_previousProfile;
    QString m_strIni;
    std::unique_ptr<CMainFrame> m_pFrame;
    std::vector<CShownMessage> m_messages;
    std::deque<MbResult> m_answers;
    std::deque<QString> m_openPaths;
    std::deque<QString> m_savePaths;
    std::vector<QString> m_proposed;
    // Borrowed pointers in creation order; an entry is not removed when its view is destroyed.
    std::vector<CRecordingView*> m_views;
};

} // namespace shelltest
