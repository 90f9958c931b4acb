// The nutrient grid of the diet view: % RDA bars, the fat-warning buttons, the background colour.
#include "test_view_fixture.h"

#include "controls/FatWarningBitmap.h"

#include <QColorDialog>
#include <QImage>
#include <QTimer>

namespace {

using Texts = std::vector<std::string>;

// Known foods and settings go in, and the percent texts, bar colours, fat buttons and background
// that come out are checked. Input passes through the personal food file, the settings file and
// the screen depth override, set before Open() where the view must start with them; later settings
// show at the next refresh or selection. The colour chooser hook belongs to the view class, not to
// one view, so a test that sets it has to clear it again.
class ViewGrid : public ViewFixture
{
protected:
    // Opens a day with one personal food per energy amount, all in breakfast.
    void OpenDayOfEnergy(std::int32_t kcal)
    {
        // The file has to be open before the view totals the day, or the food would count as
        // missing. Its single line becomes food FIRST_USER_FOOD.
        UsePersonalFile({"\"Test food (1 portion)\",100," + std::to_string(kcal)});
        m_doc->m_meal[0].Add(std::make_unique<CFood>(FIRST_USER_FOOD, 1.0f));
        Open();
    }
};

TEST_F(ViewGrid, EnergyBarsAgainstTheDefaultReference)
{
    struct SCase
    {
        std::int32_t kcal;
        const char* text;
        ColorRef color;
        int flood;
    };
    // Age 30, 130 lb, activity 5: 1972 kcal.
    const SCase cases[] = {
        {1794, "90%", COLORREF_YELLOW, 45}, {1795, "91%", COLORREF_GREEN, 45},
        {3944, "200%", COLORREF_CYAN, 100}, {3964, "201%", COLORREF_RED, 100},
        {9860, "500%", COLORREF_RED, 100},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.kcal);
        // The view goes first because its destructor empties the document it was built on, which
        // the next line destroys.
        m_view.reset();
        m_doc = std::make_unique<CVytDoc>();
        OpenDayOfEnergy(c.kcal);
        const CThreeDPanel* energy = Panel("rda1");
        EXPECT_EQ(energy->GetPercentText().toStdString(), c.text);
        EXPECT_EQ(energy->GetFloodColor(), ColorFromColorRef(c.color));
        EXPECT_EQ(energy->GetFloodPercent(), c.flood);
    }
}

TEST_F(ViewGrid, EmptyDayShowsZeroInYellow)
{
    Open();
    EXPECT_EQ(Column(0), Texts(8, ""));
    EXPECT_EQ(Column(1), Texts(8, "0"));
    EXPECT_EQ(Column(2), Texts(8, "0"));
    EXPECT_EQ(RdaTexts(), Texts(7, "0%"));
    EXPECT_EQ(Panel("rda0"), nullptr) << "Weight has no % RDA cell";
    for (int r = 1; r < 8; ++r) {
        const CThreeDPanel* rda = Panel(QStringLiteral("rda%1").arg(r));
        EXPECT_EQ(rda->GetFloodColor(), ColorFromColorRef(COLORREF_YELLOW)) << r;
        EXPECT_EQ(rda->GetFloodPercent(), 0) << r;
        EXPECT_EQ(rda->GetFloodType(), FloodType::LeftToRight);
        // The panel must not write its own flood percent, which is half the real figure; the
        // percent text is set separately.
        EXPECT_FALSE(rda->GetFloodShowPct());
    }
    EXPECT_FALSE(FatWarning()->isVisibleTo(m_view.get()));
    EXPECT_FALSE(FatOk()->isVisibleTo(m_view.get()));
}

TEST_F(ViewGrid, ZeroReferenceShowsADashOverAnEmptyBar)
{
    ASSERT_TRUE(AppProfile().WriteProfileInt("Caloric Need", "Weight", 0));
    // The % RDA column rates the whole day, so food in meal 1 counts although the view starts on
    // meal 0.
    m_doc->m_meal[1].Add(std::make_unique<CFood>(164, 3.0f));
    Open();
    // Not "0%", which would read as if nothing had been eaten.
    EXPECT_EQ(RdaTexts(), Texts(7, "\u2013"));
    for (int r = 1; r < 8; ++r) {
        EXPECT_EQ(Panel(QStringLiteral("rda%1").arg(r))->GetFloodPercent(), 0) << r;
    }
    // The reference is read again at every refresh: with the weight back the same day rates normally.
    ASSERT_TRUE(AppProfile().WriteProfileInt("Caloric Need", "Weight", 130));
    // No entry is selected, so this changes no servings and only runs a refresh. The result is
    // cut, not rounded: 270 / 1972 = 0.1369 gives 13%.
    m_view->OnAmountOk();
    EXPECT_EQ(Panel("rda1")->GetPercentText(), "13%"); // 270 of 1972 kcal
}

TEST_F(ViewGrid, PercentTextColoursAlternate)
{
    Open();
    for (int r = 1; r < 8; ++r) {
        // The panel keeps the text itself, so it survives the panel's own repaints.
        const QImage shot = Panel(QStringLiteral("rda%1").arg(r))->grab().toImage();
        const QColor wanted = r % 2 != 0 ? QColor(Qt::blue) : QColor(Qt::black);
        bool bFound = false;
        for (int y = 0; y < shot.height() && !bFound; ++y) {
            for (int x = 0; x < shot.width() && !bFound; ++x) {
                bFound = shot.pixelColor(x, y) == wanted;
            }
        }
        EXPECT_TRUE(bFound) << "row " << r;
    }
}

TEST_F(ViewGrid, FatButtons)
{
    UsePersonalFile({
        "\"Lean (1 x)\",100,50,2,10,0", // no fat: 0 %
        "\"Edge (1 x)\",100,30,1,1,1",  // 1 g fat of 30 kcal: exactly 30 %
        "\"Below (1 x)\",100,31,1,1,1", // 29 %
    });
    Open();
    struct SCase
    {
        int entry;
        std::int16_t level;
        bool bWarn;
    };
    // The warning shows when fat's truncated share of the energy, at 9 kcal a gram, reaches the
    // level: 9 / 30 is 30% and warns at 30; 9 / 31 is 29% and warns at 29 but not at 30. Level 0
    // warns even without fat, while -1 gives no warning.
    const SCase cases[] = {
        {0, 30, false}, {0, 0, true}, {1, 30, true}, {2, 30, false}, {2, 29, true}, {0, -1, false},
    };
    m_view->OnPersonalFoods();
    for (int i = 0; i < 3; ++i) {
        FoodList()->SetCurSel(i);
        Button(IDC_EAT)->click();
    }
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "entry " << c.entry << " level " << c.level);
        SetFatWarning(c.level);
        SelectEntry(c.entry);
        EXPECT_EQ(FatWarning()->isVisibleTo(m_view.get()), c.bWarn);
        EXPECT_EQ(FatOk()->isVisibleTo(m_view.get()), !c.bWarn);
    }
    // A servings change does not re-evaluate the buttons.
    SetFatWarning(30);
    SelectEntry(1);
    // At 90 the entry's 30% would no longer warn, so a warning still on show after Amt. OK proves
    // the buttons were not judged again.
    SetFatWarning(90);
    ApplyServings("3");
    EXPECT_TRUE(FatWarning()->isVisibleTo(m_view.get()));
}

TEST_F(ViewGrid, ScreenColourStoredAsSignedHalves)
{
    struct SCase
    {
        QColor chosen;
        const char* low;
        const char* high;
    };
    // The colour is 0x00BBGGRR split into 16-bit halves, each written as a signed number. Green
    // 128 gives 0x8000 = -32768 and 0; white gives 0xFFFF = -1 and 0x00FF = 255.
    const SCase cases[] = {
        {QColor(255, 0, 0), "255", "0"},
        {QColor(255, 255, 255), "-1", "255"},
        {QColor(0, 0, 255), "0", "255"},
        {QColor(0, 128, 0), "-32768", "0"},
    };
    Open();
    m_parent.show();
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.chosen.name().toStdString());
        CVytView::SetColorChooserHook([&](QWidget*) { return std::optional<QColor>(c.chosen); });
        ASSERT_TRUE(m_view->OnCommand(ID_OPTIONS_SCREEN_COLOR));
        EXPECT_EQ(AppProfile().GetProfileString("Color", "View LW").value_or("?"), c.low);
        EXPECT_EQ(AppProfile().GetProfileString("Color", "View HW").value_or("?"), c.high);
        EXPECT_TRUE(m_view->IsRefreshPending());
        // The view's own surface (left of the meal combo) is painted in the stored colour.
        EXPECT_EQ(m_view->grab().toImage().pixelColor(1, 1), c.chosen);
    }
    CVytView::SetColorChooserHook({});
}

TEST_F(ViewGrid, ColourDialogOffersWhiteCustomColours)
{
    Open();
    // Custom colours belong to QColorDialog as a whole, not to one dialog, so these would show up
    // again unless the view sets its own.
    for (int i = 0; i < QColorDialog::customCount(); ++i) {
        QColorDialog::setCustomColor(i, Qt::darkCyan); // left over from an earlier choice
    }
    bool bDialog = false;
    bool bWhite = false;
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* dialog = qobject_cast<QColorDialog*>(modal);
        if (dialog == nullptr) {
            if (modal != nullptr) {
                modal->close(); // never leave the test waiting on some other window
            }
            return;
        }
        bDialog = dialog->testOption(QColorDialog::DontUseNativeDialog);
        bWhite = QColorDialog::customCount() == 16;
        for (int i = 0; i < QColorDialog::customCount(); ++i) {
            bWhite = bWhite && QColorDialog::customColor(i) == QColor(Qt::white);
        }
        dialog->setCurrentColor(QColor(0, 0, 255));
        dialog->accept();
    });
    m_view->OnScreenColor();
    ASSERT_TRUE(bDialog);
    EXPECT_TRUE(bWhite);
    // The default of 7 keeps a stored 0 apart from a missing key.
    EXPECT_EQ(AppProfile().GetProfileInt("Color", "View LW", 7), 0);
    EXPECT_EQ(AppProfile().GetProfileInt("Color", "View HW", 7), 255);
}

TEST_F(ViewGrid, CancelledColourChangesOnlyTheRefreshFlag)
{
    Open();
    // A move over the view's own surface runs the pending refresh and clears the flag.
    QMouseEvent move(QEvent::MouseMove, QPointF(1, 1), QPointF(1, 1), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(m_view.get(), &move);
    ASSERT_FALSE(m_view->IsRefreshPending());
    // An empty optional stands for a cancelled dialog, after which neither half of the colour may
    // be written.
    CVytView::SetColorChooserHook([](QWidget*) { return std::optional<QColor>(); });
    m_view->OnScreenColor();
    CVytView::SetColorChooserHook({});
    EXPECT_FALSE(AppProfile().GetProfileString("Color", "View LW").has_value());
    EXPECT_FALSE(AppProfile().GetProfileString("Color", "View HW").has_value());
    EXPECT_TRUE(m_view->IsRefreshPending());
    // Without stored keys the background is the platform's window colour.
    EXPECT_EQ(CVytView::StoredBackgroundColor(), 0xFFFFFFFFu);
    EXPECT_EQ(m_view->grab().toImage().pixelColor(1, 1), m_view->palette().color(QPalette::Window));
}

TEST_F(ViewGrid, MonochromeScreen)
{
    SetScreenDepthOverride(1);
    Open();
    for (int r = 0; r < 8; ++r) {
        const QColor standard = CThreeDPanel().GetForeColor();
        EXPECT_EQ(Panel(QStringLiteral("name%1").arg(r))->GetForeColor(), standard) << r;
        EXPECT_EQ(Panel(QStringLiteral("cell%1.2").arg(r))->GetForeColor(), standard) << r;
        EXPECT_EQ(Panel(QStringLiteral("unit%1").arg(r))->GetForeColor(), standard) << r;
    }
    // QPixmap has no equality operator, so the contents are compared as images.
    EXPECT_EQ(FatWarning()->GetPixmap().toImage(), FatWarningBitmap(IDB_FATWARNING_MONO).toImage());
    EXPECT_EQ(FatOk()->GetPixmap().toImage(), FatWarningBitmap(IDB_FATOK_MONO).toImage());
}

TEST_F(ViewGrid, ColourScreen)
{
    // Forcing the depth keeps the result independent of the screen the test runs on.
    SetScreenDepthOverride(24);
    Open();
    EXPECT_EQ(Panel("name1")->GetForeColor(), QColor(Qt::blue));
    EXPECT_EQ(Panel("cell2.0")->GetForeColor(), QColor(Qt::black));
    EXPECT_EQ(Panel("unit3")->GetForeColor(), QColor(Qt::blue));
    EXPECT_EQ(FatWarning()->GetPixmap().toImage(), FatWarningBitmap(IDB_FATWARNING).toImage());
    EXPECT_EQ(FatOk()->GetPixmap().toImage(), FatWarningBitmap(IDB_FATOK).toImage());
}

} // namespace
