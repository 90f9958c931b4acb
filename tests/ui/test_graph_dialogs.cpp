// The nutrient graph dialog and the caloric analysis pop-up: what they hand to their graphs, the stored
// nutrient, printing, the ways the pop-up closes, and both opened from a day window.
#include "controls/ChartControl.h"
#include "controls/DialogUnits.h"
#include "core/Day.h"
#include "core/DayTotals.h"
#include "core/SettingsKeys.h"
#include "output/CaloricAnalysisDlg.h"
#include "output/NutrientGraphDlg.h"
#include "print_module.h"
#include "test_view_fixture.h"

#include <QDir>
#include <QMainWindow>
#include <QMenuBar>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>

namespace {

// The order is the meal index, 0 to 5. The tests compare this list whole with a graph's legend, so
// both the spelling and the places count.
const QStringList MEALS{"BREAKFAST",         "SNACK - Morning", "LUNCH",
                        "SNACK - Afternoon", "DINNER",          "SNACK - Evening"};

// Meal m's total has amount (m + 1) * 10 + n of nutrient n, except the meals listed as empty.
CDayTotals SomeTotals(std::initializer_list<int> emptyMeals = {})
{
    CDayTotals totals;
    for (int m = 0; m < MEAL_COUNT; ++m) {
        // A listed meal gets no Add at all, rather than an Add of zeros, so the dialog has to
        // supply the 0 at that place itself.
        if (std::find(emptyMeals.begin(), emptyMeals.end(), m) != emptyMeals.end())
            continue;
        CNutrients n;
        // No two cells are equal, so an amount taken from the wrong meal or nutrient shows up.
        // Meal 0 has energy (0 + 1) * 10 + 1 = 11, and meal 5 has 61.
        for (int k = 0; k < NUTRIENT_COUNT; ++k)
            n.m_lAmount[k] = (m + 1) * 10 + k;
        totals.Add(m, n);
    }
    return totals;
}

// Gives EXPECT_EQ a vector to compare with. A bare braced list would not do, because the macro
// would split it at its commas.
std::vector<double> Values(std::initializer_list<double> values)
{
    return std::vector<double>(values);
}

using GraphDialogs = ViewFixture;

// Each case stores a nutrient or none, opens the dialog, perhaps picks another, and closes it by
// OK or Cancel. Numbers outside the list's 0 to 7, such as 9 and -1, open as 1. Only OK replaces
// them, and it does so even when the user changed nothing.
TEST_F(GraphDialogs, TheNutrientIsStoredOnlyByOk)
{
    struct Case
    {
        const char* name;
        std::optional<int> stored; // nullopt: no setting yet
        int shown;                 // the nutrient the dialog opens with
        int choose;                // -1: no change
        bool bOk;
        std::optional<int> after; // the setting afterwards
    };
    const Case cases[] = {
        {"first use", std::nullopt, 1, -1, false, std::nullopt},
        {"first use, OK", std::nullopt, 1, -1, true, 1},
        {"Calcium then OK", 3, 3, 6, true, 6},
        {"Calcium then Cancel", 3, 3, 6, false, 3},
        {"a stored 9", 9, 1, -1, false, 9},
        {"a stored 9, OK", 9, 1, -1, true, 1},
        {"a stored -1", -1, 1, -1, false, -1},
        {"Weight, the first", 0, 0, -1, false, 0},
        {"Iron, the last", 7, 7, 0, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case but the first would otherwise start with the setting the one before it left;
        // "first use, OK" leaves a 1, for example.
        AppProfile().DeleteProfileKey(SECTION_NUTRIENT_GRAPH, KEY_NUTRIENT);
        if (c.stored) {
            ASSERT_TRUE(AppProfile().WriteProfileInt(SECTION_NUTRIENT_GRAPH, KEY_NUTRIENT, *c.stored));
        }
        // The setting has to be in the profile before the dialog is built and initialised, since
        // that is when the opening nutrient is settled.
        CNutrientGraphDlg dialog(SomeTotals());
        dialog.InitDialog();
        EXPECT_EQ(dialog.windowTitle(), "Chartoria");
        EXPECT_EQ(dialog.GetNutrient(), c.shown);
        EXPECT_EQ(dialog.GetNutrientList()->count(), 8);
        EXPECT_EQ(dialog.GetNutrientList()->currentIndex(), c.shown);
        EXPECT_EQ(dialog.GetGraph()->GetData().title, CNutrientGraphDlg::GraphTitle(c.shown));
        if (c.choose >= 0)
            dialog.GetNutrientList()->setCurrentIndex(c.choose);
        if (c.bOk)
            dialog.GetOkButton()->click();
        else
            dialog.reject();
        // Stands for "no such key". It must differ from every stored number in the table, so -1
        // would not do: one case stores exactly that.
        const int missing = -1000;
        const int after = AppProfile().GetProfileInt(SECTION_NUTRIENT_GRAPH, KEY_NUTRIENT, missing);
        EXPECT_EQ(after, c.after.value_or(missing));
    }
    // The next opening after "Calcium then OK" shows Calcium.
    AppProfile().WriteProfileInt(SECTION_NUTRIENT_GRAPH, KEY_NUTRIENT, 6);
    // A fresh dialog object, so the choice can only have come through the settings. Checking the
    // text as well ties index 6 to the name Calcium.
    CNutrientGraphDlg again(SomeTotals());
    again.InitDialog();
    EXPECT_EQ(again.GetNutrientList()->currentText(), "Calcium");
    EXPECT_EQ(again.GetGraph()->GetData().title, "Calcium Percentage from Each Meal");
    EXPECT_EQ(CNutrientGraphDlg::GraphTitle(1), "Energy Percentage from Each Meal");
}

// The settings path is moved to a place that cannot be written, then OK is pressed. The choice is
// lost, but the dialog must still close as accepted and give exactly one message.
TEST_F(GraphDialogs, AnOkThatCannotKeepTheNutrientSaysSoOnce)
{
    // This 3 goes to the settings in use before the path changes below. The message must
    // nevertheless end with Energy, nutrient 1, because nothing can be read at the new path.
    ASSERT_TRUE(AppProfile().WriteProfileInt(SECTION_NUTRIENT_GRAPH, KEY_NUTRIENT, 3));
    // Settings inside a regular file, which nobody can create; reading them finds nothing stored.
    const QString blocker = m_dir.filePath(QStringLiteral("not-a-folder"));
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // The path treats a regular file as a folder. Writing there fails whatever rights the user
    // running the tests has, which removing write permission would not ensure.
    SetAppProfilePath(QFile::encodeName(blocker + QStringLiteral("/VYT.INI")).toStdString());

    CNutrientGraphDlg dialog(SomeTotals());
    dialog.InitDialog();
    dialog.GetNutrientList()->setCurrentIndex(6);
    dialog.GetOkButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted) << "the dialog still closes";
    // Asserted, not just expected, because the next lines read element 0.
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_TRUE(m_messages[0].startsWith("Your choice of nutrient could not be kept: the settings file " +
                                         blocker + "/VYT.INI cannot be written."))
        << m_messages[0].toStdString();
    EXPECT_TRUE(m_messages[0].endsWith("Next time the graph opens with Energy again."))
        << m_messages[0].toStdString();

    // Cancel writes nothing and so tells nothing.
    m_messages.clear();
    CNutrientGraphDlg cancelled(SomeTotals());
    cancelled.InitDialog();
    cancelled.GetNutrientList()->setCurrentIndex(6);
    cancelled.reject();
    EXPECT_TRUE(m_messages.empty());
}

// Positions are checked against template units converted with the dialog font, so the expected
// pixels follow the font of the machine and no pixel size is fixed here.
TEST_F(GraphDialogs, TheDialogsFollowTheirTemplates)
{
    const CDialogUnits du(DialogFont());
    CNutrientGraphDlg graph(SomeTotals());
    EXPECT_EQ(graph.size(), du.Size(263, 152));
    EXPECT_EQ(graph.GetGraph()->geometry(), du.Rect(20, 11, 222, 111));
    // Only the corner and width are compared, not the height of 58. In a Windows dialog template,
    // the height of a drop-down list includes its opened part, which the closed control does not
    // occupy.
    const QRect combo = du.Rect(20, 131, 103, 58);
    EXPECT_EQ(graph.GetNutrientList()->geometry().topLeft(), combo.topLeft());
    EXPECT_EQ(graph.GetNutrientList()->width(), combo.width());
    EXPECT_EQ(graph.GetPrintButton()->text(), "Print");
    EXPECT_TRUE(graph.GetOkButton()->isDefault());
    EXPECT_FALSE(graph.GetPrintButton()->isDefault());

    // The pop-up: no caption, the template's area inside a one-pixel border.
    CCaloricAnalysisDlg popUp{CNutrients()};
    EXPECT_TRUE(popUp.windowFlags() & Qt::FramelessWindowHint);
    // One border pixel on each side adds 2 to width and height, and moves both graphs by (1, 1).
    EXPECT_EQ(popUp.size(), du.Size(231, 117) + QSize(2, 2));
    EXPECT_EQ(popUp.GetNutrientsGraph()->geometry(), du.Rect(0, 0, 111, 117).translated(1, 1));
    // The left graph ends at unit 111 and this one starts at 120. The strip between them is where
    // the click test presses the pop-up itself.
    EXPECT_EQ(popUp.GetCaloriesGraph()->geometry(), du.Rect(120, 0, 111, 117).translated(1, 1));
}

TEST_F(GraphDialogs, TheNutrientGraphGetsEachMealsAmount)
{
    // Meals 1 and 3 without food give 0 at their place; the six meal names are always the legend.
    CNutrientGraphDlg dialog(SomeTotals({1, 3}));
    dialog.InitDialog();
    // A reference, not a copy: the checks after the next choice of nutrient read the new values
    // through it.
    const CChartData& data = dialog.GetGraph()->GetData();
    EXPECT_EQ(data.kind, ChartKind::Pie);
    // Energy is nutrient 1, so meal 0 gives 10 + 1 = 11 and meal 2 gives 30 + 1 = 31, while the
    // skipped meals 1 and 3 give 0.
    EXPECT_EQ(data.values, Values({11, 0, 31, 0, 51, 61}));
    EXPECT_EQ(data.legendTexts, MEALS);
    EXPECT_EQ(data.units, QStringList(6, "kcal"));

    // Another nutrient: its amounts and unit, the same legend.
    dialog.GetNutrientList()->setCurrentIndex(nutVitaminA);
    EXPECT_EQ(dialog.GetGraph()->GetData().title, "Vitamin A Percentage from Each Meal");
    // Vitamin A is nutrient 5: meal 0 gives 10 + 5 = 15 and meal 5 gives 60 + 5 = 65.
    EXPECT_EQ(data.values, Values({15, 0, 35, 0, 55, 65}));
    EXPECT_EQ(data.units, QStringList(6, "r.e."));
    EXPECT_EQ(data.legendTexts, MEALS);

    // A day with no foods: six zeros.
    CNutrientGraphDlg empty{CDayTotals()};
    empty.InitDialog();
    EXPECT_EQ(empty.GetGraph()->GetData().values, Values({0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(empty.GetGraph()->GetData().emptyText, "No foods recorded");
    // Foods without any of the nutrient: the empty picture says so, not that nothing was eaten.
    CDayTotals noIron;
    CNutrients water;
    // Only the weight is set, so the meal has food but no iron. The six values equal those of the
    // empty day, and the empty text alone tells the two apart.
    water.m_lAmount[nutWeight] = 240;
    noIron.Add(0, water);
    CNutrientGraphDlg iron(noIron);
    iron.InitDialog();
    iron.GetNutrientList()->setCurrentIndex(nutIron);
    EXPECT_EQ(iron.GetGraph()->GetData().values, Values({0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(iron.GetGraph()->GetData().emptyText, "None in the foods recorded");

    // Amounts above 32767, up to the largest 32-bit amount, arrive whole.
    CDayTotals large;
    CNutrients a;
    a.m_lAmount[nutEnergy] = 40000;
    large.Add(0, a);
    // 2147483647 is the largest signed 32-bit number, and a double holds it exactly, so the
    // comparison needs no tolerance. The 32767 mentioned above is the 16-bit limit.
    a.m_lAmount[nutEnergy] = 2147483647;
    large.Add(5, a);
    CNutrientGraphDlg big(large);
    big.InitDialog();
    EXPECT_EQ(big.GetGraph()->GetData().values, Values({40000, 0, 0, 0, 0, 2147483647}));
}

// A hook takes the place of the print dialog, and the Print button is pressed with the dialog
// cancelled, accepted, and accepted with targets that cannot be written. The printer is shared by
// the whole program, so its format and file name are saved first and put back at the end.
TEST_F(GraphDialogs, PrintSendsTheGraphToTheProgramsPrinter)
{
    QPrinter& printer = PrintModule().Printer();
    const QPrinter::OutputFormat format = printer.outputFormat();
    const QString file = printer.outputFileName();
    const QString pdf = m_dir.filePath("graph.pdf");
    bool bAsked = false;
    bool bAnswer = false;
    QString proposed;
    // Plays the part of a name left by an earlier print, which must not turn up as the proposal
    // for this graph.
    printer.setOutputFileName(m_dir.filePath("an earlier print.pdf"));
    // The hook captures by reference, so changing bAnswer later turns the same hook from Cancel
    // into OK.
    PrintModule().SetGraphPrintDialogHook([&](QPrinter& asked, QWidget*) {
        // Compares addresses: the dialog must be offered the program's own printer object, not a
        // copy with equal settings.
        bAsked = &asked == &printer;
        // Has to be read before the lines below overwrite the name with the test's own target.
        proposed = asked.outputFileName();
        asked.setOutputFormat(QPrinter::PdfFormat);
        asked.setOutputFileName(pdf);
        return bAnswer;
    });
    AppProfile().WriteProfileInt(SECTION_NUTRIENT_GRAPH, KEY_NUTRIENT, nutCalcium);
    CNutrientGraphDlg dialog(SomeTotals());
    dialog.InitDialog();

    dialog.GetPrintButton()->click(); // the print dialog cancelled: nothing printed
    EXPECT_TRUE(bAsked);
    // The hook had already set the PDF format and this file name, so only its false answer kept
    // the file from being made.
    EXPECT_FALSE(QFile::exists(pdf));
    // Without a printer the graph goes to a PDF of its own, never to the file an earlier print chose.
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        EXPECT_EQ(proposed, QDir::current().absoluteFilePath("Calcium Percentage from Each Meal.pdf"));
    }

    bAnswer = true;
    dialog.GetPrintButton()->click();
    ASSERT_TRUE(QFile::exists(pdf));
    QProcess text;
    // The final "-" sends the text to standard output. If the tool is not installed or fails, the
    // text checks are skipped and the file's existence is the only proof of printing.
    text.start("pdftotext", {"-layout", pdf, "-"});
    if (text.waitForFinished(10000) && text.exitCode() == 0) {
        const QString printed = QString::fromUtf8(text.readAllStandardOutput());
        EXPECT_TRUE(printed.contains("Calcium Percentage from Each Meal")) << printed.toStdString();
        EXPECT_TRUE(printed.contains("SNACK - Afternoon")) << printed.toStdString();
    }

    // A PDF that cannot be written: the message names the file, and an old file keeps its bytes.
    const QString readOnly = m_dir.filePath("kept.pdf");
    {
        // The inner block closes the file, so its bytes are on disk before the permissions change.
        QFile old(readOnly);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old bytes");
    }
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    // Two different failures: a folder that does not exist, and an existing file without write
    // permission.
    for (const QString& target : {m_dir.filePath("no such folder/graph.pdf"), readOnly}) {
        PrintModule().SetGraphPrintDialogHook([&](QPrinter& asked, QWidget*) {
            asked.setOutputFormat(QPrinter::PdfFormat);
            asked.setOutputFileName(target);
            return true;
        });
        m_messages.clear();
        dialog.GetPrintButton()->click();
        ASSERT_EQ(m_messages.size(), std::size_t{1});
        // Between this beginning and the ending checked below stands the reason for the failure,
        // which is left open because its wording can differ between systems.
        EXPECT_TRUE(m_messages[0].startsWith("Cannot write the PDF file " + target + ": "))
            << m_messages[0].toStdString();
        EXPECT_TRUE(m_messages[0].endsWith(". Nothing was saved under that name."));
    }
    QFile kept(readOnly);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "old bytes");
    // The failed print must not create the folder as a side effect.
    EXPECT_FALSE(QFile::exists(m_dir.filePath("no such folder")));

    // The hook refers to local variables of this test, so it must not outlive them.
    PrintModule().SetGraphPrintDialogHook({});
    printer.setOutputFileName(file);
    printer.setOutputFormat(format);
}

// The graph is one page: a range of the print dialog that holds page 1 prints it, one that begins after it
// prints nothing and says so; the next print offers all pages again.
TEST_F(GraphDialogs, PrintHonoursTheRangeOfItsOnePage)
{
    QPrinter& printer = PrintModule().Printer();
    const QPrinter::OutputFormat format = printer.outputFormat();
    const QString file = printer.outputFileName();
    struct Case
    {
        int nFirst; // 0: all pages
        int nLast;
        bool bPrinted;
    };
    CNutrientGraphDlg dialog(SomeTotals());
    dialog.InitDialog();
    // Page 1 decides: 1-4 prints although pages 2 to 4 do not exist, while 2-2 and 3-9 begin too
    // late.
    for (const Case c :
         {Case{0, 0, true}, Case{1, 1, true}, Case{1, 4, true}, Case{2, 2, false}, Case{3, 9, false}}) {
        SCOPED_TRACE(std::to_string(c.nFirst) + "-" + std::to_string(c.nLast));
        const QString pdf = m_dir.filePath("range graph.pdf");
        // Without this the PDF of the case before would still be there, and 2-2 would look as if
        // it had printed.
        QFile::remove(pdf);
        PrintModule().SetGraphPrintDialogHook([&](QPrinter& asked, QWidget*) {
            asked.setOutputFormat(QPrinter::PdfFormat);
            asked.setOutputFileName(pdf);
            if (c.nFirst > 0) {
                asked.setPrintRange(QPrinter::PageRange);
                asked.setFromTo(c.nFirst, c.nLast);
            }
            return true;
        });
        m_messages.clear();
        dialog.GetPrintButton()->click();
        // Holds for the refused ranges too. A leftover 3-9 would otherwise limit the next print
        // from the same shared printer.
        EXPECT_EQ(printer.printRange(), QPrinter::AllPages);
        EXPECT_EQ(QFile::exists(pdf), c.bPrinted);
        if (c.bPrinted) {
            EXPECT_TRUE(m_messages.empty());
            QProcess info;
            info.start("pdfinfo", {pdf});
            ASSERT_TRUE(info.waitForFinished(10000));
            // The line end after the 1 matters: without it, 10 or 12 pages would match as well.
            EXPECT_TRUE(
                QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression("Pages: +1\n")));
        } else {
            ASSERT_EQ(m_messages.size(), std::size_t{1});
            // The message names the first page chosen, so the range 3-9 gives "begin at page 3".
            EXPECT_EQ(m_messages[0],
                      QString("Nothing was printed: the graph is one page, and the pages chosen "
                              "begin at page %1. No PDF file was written.")
                          .arg(c.nFirst));
        }
    }
    PrintModule().SetGraphPrintDialogHook({});
    printer.setOutputFileName(file);
    printer.setOutputFormat(format);
}

// Given a day's totals, the pop-up fills a bar graph with the six nutrients from Protein to Iron
// and a pie with the shares of the calories. Weight is in neither, and energy appears only as the
// pie's title.
TEST_F(GraphDialogs, ThePopUpShowsTheDaysNutrientsAndCalories)
{
    CNutrients day;
    // In nutrient order: weight 1200, energy 2150, then the six that become bars. The 40000 for
    // Vitamin A also shows that the bars take amounts above 32767.
    day.m_lAmount = {1200, 2150, 80, 290, 75, 40000, 1150, 14};
    // A leftover name. Because totals are passed in, the dialog must replace it with "current
    // day", which then appears in the title.
    g_strGraphDayName = "something else";
    CCaloricAnalysisDlg dialog(day);
    dialog.InitDialog();
    EXPECT_EQ(g_strGraphDayName, "current day");
    EXPECT_TRUE(dialog.windowFlags() & Qt::FramelessWindowHint);
    const CChartData& left = dialog.GetNutrientsGraph()->GetData();
    EXPECT_EQ(left.kind, ChartKind::Bar);
    EXPECT_EQ(left.title, "Nutrients from current day");
    EXPECT_EQ(left.labelTexts,
              (QStringList{"Protein", "Carbohydrate", "Total Fat", "Vitamin A", "Calcium", "Iron"}));
    EXPECT_EQ(left.values, Values({80, 290, 75, 40000, 1150, 14}));
    EXPECT_EQ(left.units, (QStringList{"gm", "gm", "gm", "r.e.", "mg", "mg"}));
    // Each bar against the mother's recommended amount (the default mother without settings).
    const CNutrients recommended = LoadRecommended();
    ASSERT_EQ(left.references.size(), std::size_t{6});
    // Bar 0 is Protein, so nutrient n is found at place n - nutProtein.
    for (int n = nutProtein; n <= nutIron; ++n)
        EXPECT_EQ(left.references[n - nutProtein], recommended.m_lAmount[n]);

    const CChartData& right = dialog.GetCaloriesGraph()->GetData();
    EXPECT_EQ(right.kind, ChartKind::Pie);
    EXPECT_EQ(right.title, "2150 calories");
    EXPECT_EQ(right.values, Values({double(day.ProteinPercent()), double(day.CarbohydratePercent()),
                                    double(day.FatPercent())}));
    // The three percentages must fill the whole pie, with no point lost or gained by rounding.
    EXPECT_EQ(right.values[0] + right.values[1] + right.values[2], 100);
    EXPECT_EQ(right.legendTexts, (QStringList{"Protein", "Carbohydrate", "Total Fat"}));
    EXPECT_FALSE(right.nothingRecorded);

    // A day without foods: six zeros, "0 calories" and the percentages 0, 100, 0, drawn as nothing recorded.
    CCaloricAnalysisDlg empty{CNutrients()};
    empty.InitDialog();
    EXPECT_EQ(empty.GetNutrientsGraph()->GetData().values, Values({0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(empty.GetCaloriesGraph()->GetData().title, "0 calories");
    EXPECT_EQ(empty.GetCaloriesGraph()->GetData().values, Values({0, 100, 0}));
    // The values 0, 100, 0 alone would look like a day of pure carbohydrate; this flag is what
    // tells an empty day apart.
    EXPECT_TRUE(empty.GetCaloriesGraph()->GetData().nothingRecorded);
}

// Without totals, the pop-up takes the global day name as a file path and loads the totals from
// there. A missing file, a damaged one or a folder gives all zeros and no message.
TEST_F(GraphDialogs, ThePopUpOfASavedDayReadsItsFile)
{
    const std::string example = GRAVIDEL_TEST_DATA "/example45.qdy";
    const std::string damaged = m_dir.filePath("damaged.qdy").toStdString();
    {
        QFile file(QString::fromStdString(damaged));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a day file at all");
    }
    struct Case
    {
        std::string name;
        CNutrients expected;
    };
    const Case cases[] = {
        {example, CDay::LoadDayTotal(example)},
        {m_dir.filePath("missing.qdy").toStdString(), CNutrients()},
        {damaged, CNutrients()},
        {m_dir.path().toStdString(), CNutrients()}, // a folder
    };
    // The expected totals come from the same loader the dialog can use, so if the example failed
    // to load, both sides would be empty and the case would prove nothing.
    ASSERT_NE(cases[0].expected, CNutrients());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_strGraphDayName = c.name;
        CCaloricAnalysisDlg dialog(std::nullopt);
        dialog.InitDialog();
        EXPECT_EQ(dialog.GetTotals(), c.expected);
        EXPECT_EQ(dialog.GetNutrientsGraph()->GetData().title,
                  QString::fromStdString("Nutrients from " + c.name));
        // Bar 3 is Vitamin A, as the bars start at Protein: Protein, Carbohydrate, Total Fat,
        // Vitamin A.
        EXPECT_EQ(dialog.GetNutrientsGraph()->GetData().values[3], c.expected.m_lAmount[nutVitaminA]);
        // Here the name stays as it was, unlike when totals are passed in and it becomes "current
        // day".
        EXPECT_EQ(g_strGraphDayName, c.name);
    }
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(GraphDialogs, ThePopUpSitsAtTheTopLeftOfItsOwnersInside)
{
    QMainWindow owner;
    // The menu bar makes the owner's usable area start lower than its window area, so the two
    // possible corners differ.
    owner.menuBar()->addMenu("&View");
    owner.setGeometry(130, 90, 800, 600);
    owner.show();
    CCaloricAnalysisDlg dialog(CNutrients{}, &owner);
    dialog.InitDialog();
    dialog.show();
    // QRect::bottom() is the last row inside the rectangle, so + 1 gives the first row below the
    // menu bar.
    const QPoint inside(0, owner.menuBar()->geometry().bottom() + 1);
    EXPECT_EQ(dialog.geometry().topLeft(), owner.mapToGlobal(inside));
    EXPECT_GT(dialog.geometry().top(), owner.geometry().top());
}

TEST_F(GraphDialogs, AnyKeyOrClickClosesThePopUp)
{
    enum class Trigger
    {
        Key,
        Click,
        ClickLeftGraph,
        ClickRightGraph
    };
    struct Case
    {
        const char* name;
        Trigger trigger;
        int key;
        bool bCloses;
    };
    const Case cases[] = {
        {"a letter", Trigger::Key, Qt::Key_A, true},
        {"Escape", Trigger::Key, Qt::Key_Escape, true},
        {"Enter", Trigger::Key, Qt::Key_Return, true},
        {"F5", Trigger::Key, Qt::Key_F5, true},
        {"Shift alone", Trigger::Key, Qt::Key_Shift, false},
        {"a click between the graphs", Trigger::Click, 0, true},
        {"a click on the nutrients", Trigger::ClickLeftGraph, 0, true},
        {"a click on the calories", Trigger::ClickRightGraph, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Braces are needed inside the parentheses: with CNutrients() the line would declare a
        // function instead of a dialog.
        CCaloricAnalysisDlg dialog(CNutrients{});
        dialog.InitDialog();
        dialog.show();
        ASSERT_TRUE(dialog.isVisible());
        QWidget* target = &dialog;
        // Halfway between the right edge of the left graph and the left edge of the right one, in
        // the dialog's coordinates. For a click on a graph, both target and point are replaced
        // below.
        QPoint at(
            (dialog.GetNutrientsGraph()->geometry().right() + dialog.GetCaloriesGraph()->geometry().left()) /
                2,
            dialog.height() / 2);
        if (c.trigger == Trigger::ClickLeftGraph || c.trigger == Trigger::ClickRightGraph) {
            target = c.trigger == Trigger::ClickLeftGraph ? static_cast<QWidget*>(dialog.GetNutrientsGraph())
                                                          : dialog.GetCaloriesGraph();
            at = target->rect().center();
        }
        if (c.trigger == Trigger::Key) {
            QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier, c.key == Qt::Key_A ? "a" : "");
            QApplication::sendEvent(&dialog, &press);
        } else {
            // sendEvent delivers straight to the target without looking for the widget under the
            // point. This makes sure a real click there would reach the same widget and not a
            // child of it.
            ASSERT_EQ(target->childAt(at), nullptr);
            QMouseEvent press(QEvent::MouseButtonPress, at, target->mapToGlobal(at), Qt::LeftButton,
                              Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(target, &press);
        }
        EXPECT_EQ(dialog.isVisible(), !c.bCloses);
        if (c.bCloses) {
            // Closing never counts as accepting, not even by Enter.
            EXPECT_EQ(dialog.result(), QDialog::Rejected);
        }
    }
}

// Food is entered in meals 2 and 4 of a day window, then each command is run and its dialog
// inspected from a timer. Both dialogs must show the window's own totals, and each command must
// leave a refresh pending.
TEST_F(GraphDialogs, ADayWindowOpensBothWithTheTotalsItShows)
{
    Open();
    ChooseMeal(2);
    Eat(0, 0);
    Eat(0, 1);
    ChooseMeal(4);
    Eat(0, 2);
    ASSERT_NE(m_view->GetDayTotal(), CNutrients());
    QMouseEvent move(QEvent::MouseMove, QPointF(1, 1), QPointF(1, 1), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);

    EXPECT_EQ(m_view->OnUpdateCommand(ID_VIEW_NUTRIENT_ANALYSIS), std::optional<bool>(true));
    // The mouse move clears any refresh still pending, so the one found after the command must
    // come from the command itself.
    QApplication::sendEvent(m_view.get(), &move);
    ASSERT_FALSE(m_view->IsRefreshPending());
    std::vector<double> shown;
    // Must be queued before the command, which does not come back until its modal dialog closes.
    // The timer fires in the dialog's event loop, reads the values and closes it.
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<CNutrientGraphDlg*>(QApplication::activeModalWidget())) {
            shown = dialog->GetGraph()->GetData().values;
            dialog->reject();
        }
    });
    EXPECT_TRUE(m_view->OnCommand(ID_VIEW_NUTRIENT_ANALYSIS));
    std::vector<double> expected;
    for (int m = 0; m < MEAL_COUNT; ++m)
        expected.push_back(m_view->GetMealTotal(m).m_lAmount[nutEnergy]);
    EXPECT_EQ(shown, expected);
    // Meal 1 got no food and meal 2 did, so the comparison above covers an empty and a filled
    // place, not six zeros.
    EXPECT_EQ(expected[1], 0);
    EXPECT_NE(expected[2], 0);
    EXPECT_TRUE(m_view->IsRefreshPending());

    EXPECT_EQ(m_view->OnUpdateCommand(ID_VIEW_CALORIC_ANALYSIS), std::optional<bool>(true));
    QApplication::sendEvent(m_view.get(), &move);
    ASSERT_FALSE(m_view->IsRefreshPending());
    // Looks like the name of a saved day. The command must show the window's totals under "current
    // day" and not try this file.
    g_strGraphDayName = "KVX1.qdy";
    bool bFromView = false;
    CNutrients totals;
    QString title;
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<CCaloricAnalysisDlg*>(QApplication::activeModalWidget())) {
            // Read while the pop-up is open, because the flag is true only for that time and is
            // false again once the command returns.
            bFromView = g_bCaloricFromView;
            totals = dialog->GetTotals();
            title = dialog->GetNutrientsGraph()->GetData().title;
            dialog->reject();
        }
    });
    EXPECT_TRUE(m_view->OnCommand(ID_VIEW_CALORIC_ANALYSIS));
    EXPECT_TRUE(bFromView);
    EXPECT_FALSE(g_bCaloricFromView);
    EXPECT_EQ(totals, m_view->GetDayTotal());
    EXPECT_EQ(g_caloricDayTotal, m_view->GetDayTotal());
    EXPECT_EQ(title, "Nutrients from current day");
    EXPECT_TRUE(m_view->IsRefreshPending());
}

} // namespace
