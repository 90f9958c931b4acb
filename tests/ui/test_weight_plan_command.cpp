// Tools, Weight Control Plan opens the plan over the main window with and without a day open.
#include "calc/WeightControlPlanDlg.h"
#include "core/CommandIds.h"
#include "test_shell_fixture.h"
#include "view/VytView.h"

#include <QApplication>
#include <QTimer>

#include <filesystem>

namespace {

using namespace shelltest;

class WeightPlanCommand : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        m_previousFolder = std::filesystem::current_path();
        std::filesystem::current_path(QFile::encodeName(m_dir.path()).toStdString());
    }
    void TearDown() override
    {
        std::filesystem::current_path(m_previousFolder);
        ShellFixture::TearDown();
    }

    // Routes the command and closes the plan once it shows; the parent the plan had, or null if none showed.
    QWidget* RunPlan()
    {
        QWidget* parent = nullptr;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (auto* dlg = qobject_cast<CWeightControlPlanDlg*>(QApplication::activeModalWidget())) {
                parent = dlg->parentWidget();
                dlg->reject();
            }
        });
        poll.start(5);
        const bool bRouted = m_pFrame->RouteCommand(ID_TOOLS_WEIGHT_PLAN);
        poll.stop();
        return bRouted ? parent : nullptr;
    }

    std::filesystem::path m_previousFolder;
};

TEST_F(WeightPlanCommand, OpensFromTheFrameAndFromADayWindow)
{
    m_pFrame->UpdateCommands();
    EXPECT_TRUE(m_pFrame->IsCommandEnabled(ID_TOOLS_WEIGHT_PLAN));
    EXPECT_EQ(RunPlan(), m_pFrame.get());

    Manager().OnFileNew();
    ASSERT_EQ(m_pFrame->findChildren<CVytView*>().size(), 1);
    m_pFrame->UpdateCommands();
    EXPECT_TRUE(m_pFrame->IsCommandEnabled(ID_TOOLS_WEIGHT_PLAN));
    EXPECT_EQ(RunPlan(), m_pFrame.get());
    EXPECT_FALSE(QFile::exists(m_strIni)) << "closing with Escape stores nothing";
}

} // namespace
