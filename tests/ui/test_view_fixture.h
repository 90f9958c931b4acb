#pragma once

// A day document with its diet view in a sized parent window, on a temporary settings file, with every
// message box answered and recorded.
#include "view/VytView.h"

#include "controls/BitmapButton.h"
#include "controls/MessageBox.h"
#include "controls/ThreeDFrame.h"
#include "controls/ThreeDPanel.h"
#include "core/CommandIds.h"
#include "core/ProfileFile.h"
#include "core/UserFoodFile.h"
#include "core/VytDoc.h"
#include "view/FoodListBox.h"
#include "view/ScreenQueries.h"
#include "view/ViewLayout.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusTipEvent>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class ViewFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        SetAppProfilePath(m_dir.filePath("VYT.INI").toStdString());
        SetMessageBoxHook([this](const QString& text, MbIcon, MbButtons) {
            m_messages.push_back(text);
            return MbResult::Ok;
        });
        ResetViewLayout();
        theUserFoodFile.Close();
        // The program's data folder, where the personal food file is looked for after the current folder.
        m_strSavedDataHome = qgetenv("XDG_DATA_HOME");
        m_bDataHomeWasSet = qEnvironmentVariableIsSet("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.filePath("data")));
        m_parent.installEventFilter(&m_statusTips);
        m_parent.resize(1024, 740);
        m_doc = std::make_unique<CVytDoc>();
        m_doc->OnNewDocument();
    }

    void TearDown() override
    {
        m_view.reset();
        m_doc.reset();
        theUserFoodFile.Close();
        SetMessageBoxHook({});
        SetScreenDepthOverride(std::nullopt);
        SetScreenHeightOverride(std::nullopt);
        ResetViewLayout();
        SetAppProfilePath(CProfileFile::DefaultPath());
        if (m_bDataHomeWasSet) {
            qputenv("XDG_DATA_HOME", m_strSavedDataHome);
        } else {
            qunsetenv("XDG_DATA_HOME");
        }
    }

    // Records the status texts the view hands up to its window.
    class CStatusTips : public QObject
    {
    public:
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::StatusTip) {
                m_texts.push_back(static_cast<QStatusTipEvent*>(event)->tip());
            }
            return false;
        }
        std::vector<QString> m_texts;
    };

    // Makes the view of m_doc and runs its initial update.
    CVytView& Open()
    {
        m_view = std::make_unique<CVytView>(m_doc.get(), &m_parent);
        m_view->setGeometry(m_parent.rect());
        m_view->OnInitialUpdate();
        return *m_view;
    }

    // Writes the personal food file with these lines and opens it.
    void UsePersonalFile(const std::vector<std::string>& lines)
    {
        const QString path = m_dir.filePath("userfood.txt");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        for (const std::string& line : lines) {
            file.write(line.c_str());
            file.write("\r\n");
        }
        file.close();
        ASSERT_TRUE(theUserFoodFile.Open(path.toStdString()));
    }

    template <class T> T* Control(int id) const
    {
        for (T* child : m_view->findChildren<T*>()) {
            if (child->property("controlId").toInt() == id) {
                return child;
            }
        }
        return nullptr;
    }
    QComboBox* MealCombo() const { return Control<QComboBox>(IDC_MEAL); }
    QComboBox* GroupCombo() const { return Control<QComboBox>(IDC_GROUP); }
    CFoodListBox* MealList() const { return Control<CFoodListBox>(IDC_MEALLIST); }
    CFoodListBox* FoodList() const { return Control<CFoodListBox>(IDC_FOODLIST); }
    QPushButton* Button(int id) const { return Control<QPushButton>(id); }
    QLineEdit* Amount() const { return Control<QLineEdit>(IDC_AMOUNT); }
    QLineEdit* SearchText() const { return Control<QLineEdit>(IDC_SEARCHTEXT); }
    CBitmapButton* FatWarning() const { return m_view->findChild<CBitmapButton*>("IDC_FATWARNING"); }
    CBitmapButton* FatOk() const { return m_view->findChild<CBitmapButton*>("IDC_FATOK"); }
    CThreeDPanel* Panel(const QString& name) const { return m_view->findChild<CThreeDPanel*>(name); }

    // Captions of grid column j (0 Food Item, 1 Meal Total, 2 Day Total), rows 0..7.
    std::vector<std::string> Column(int j) const
    {
        std::vector<std::string> texts;
        for (int r = 0; r < 8; ++r) {
            texts.push_back(Panel(QStringLiteral("cell%1.%2").arg(r).arg(j))->GetCaption().toStdString());
        }
        return texts;
    }
    // The percent texts of the % RDA column, rows 1..7.
    std::vector<std::string> RdaTexts() const
    {
        std::vector<std::string> texts;
        for (int r = 1; r < 8; ++r) {
            texts.push_back(Panel(QStringLiteral("rda%1").arg(r))->GetPercentText().toStdString());
        }
        return texts;
    }

    // Chooses meal m as the user would.
    void ChooseMeal(int m)
    {
        MealCombo()->setCurrentIndex(m);
        m_view->OnMealChange();
    }
    // Chooses the food in group g's list at index i and presses "I Eat".
    void Eat(int g, int i)
    {
        GroupCombo()->setCurrentIndex(g);
        m_view->OnGroupChange();
        ASSERT_TRUE(FoodList()->SetCurSel(i));
        Button(IDC_EAT)->click();
    }
    // Selects entry i of the meal list as the user would.
    void SelectEntry(int i)
    {
        ASSERT_TRUE(MealList()->SetCurSel(i));
        m_view->OnEntrySelect();
    }
    void ApplyServings(const QString& text)
    {
        Amount()->setText(text);
        Button(IDC_AMOUNTOK)->click();
    }

    QTemporaryDir m_dir;
    QByteArray m_strSavedDataHome;
    bool m_bDataHomeWasSet = false;
    CStatusTips m_statusTips;
    QWidget m_parent;
    std::unique_ptr<CVytDoc> m_doc;
    std::unique_ptr<CVytView> m_view;
    std::vector<QString> m_messages;
};
