#include "view/VytView.h"

#include "core/ProfileFile.h"
#include "core/VytDoc.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

class ViewLife : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        SetAppProfilePath(m_dir.filePath("VYT.INI").toStdString());
        m_doc.OnNewDocument();
    }
    void TearDown() override { SetAppProfilePath(CProfileFile::DefaultPath()); }

    QTemporaryDir m_dir;
    CVytDoc m_doc;
};

TEST_F(ViewLife, ConstructionReadsTheFatWarningLevel)
{
    SetFatWarning(0);
    {
        CVytView view(&m_doc);
    }
    EXPECT_EQ(GetFatWarning(), 30);
    ASSERT_TRUE(AppProfile().WriteProfileInt("Fat Warning", "Percent", 45));
    {
        CVytView view(&m_doc);
    }
    EXPECT_EQ(GetFatWarning(), 45);
}

TEST_F(ViewLife, DestructionEmptiesTheMealsOnlyAfterTheInitialUpdate)
{
    m_doc.m_meal[2].Add(std::make_unique<CFood>(164, 1.0f));
    {
        CVytView view(&m_doc);
        EXPECT_EQ(view.GetDocument(), &m_doc);
    }
    EXPECT_EQ(m_doc.m_meal[2].GetSize(), 1);
    {
        CVytView view(&m_doc);
        view.OnInitialUpdate();
    }
    EXPECT_EQ(m_doc.m_meal[2].GetSize(), 0);
}

} // namespace
