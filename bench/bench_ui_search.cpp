// Searches in the diet view, from the "Search" button to the painted food list, with a 1,000-line personal
// food file: an empty text (every built-in food and every personal line) and "cheese" (44 built-in foods).
#include "bench/BenchUiMain.h"
#include "controls/MessageBox.h"
#include "core/ProfileFile.h"
#include "core/UserFoodFile.h"
#include "core/VytDoc.h"
#include "view/FoodListBox.h"
#include "view/VytView.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWindow>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// The step measured: the "Search" button clicked, then the food list painted at once (its items are painted
// on its viewport). Kept out of line, and returning after the paint rather than jumping to it, so that a
// profile can count it alone (callgrind --toggle-collect, --dump-after).
[[gnu::noinline]] void SearchAndPaint(QPushButton* button, CFoodListBox* list)
{
    button->click();
    list->viewport()->repaint();
    benchmark::ClobberMemory();
}

// A diet view of 1024 x 740 in search mode with text in the search box and a 1,000-line personal food
// file, shown, with every paint its setup asked for already done, so that a search paints only what the
// search itself changes.
class CSearchWindow
{
public:
    explicit CSearchWindow(const QString& text)
    {
        SetAppProfilePath(m_dir.filePath("VYT.INI").toStdString());
        SetMessageBoxHook([](const QString&, MbIcon, MbButtons) { return MbResult::Ok; });
        const QString path = m_dir.filePath("userfood.txt");
        {
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            for (int k = 0; k < 1000; ++k) {
                file.write(QStringLiteral("\"Personal food number %1 (1 portion)\",%2,%3,4,20,6,10,30,1\r\n")
                               .arg(k)
                               .arg(50 + k % 200)
                               .arg(100 + k % 400)
                               .toUtf8());
            }
            // Written a minute ago: a file changed in the instant it is read is read again at its next
            // lookup, which would put a reading of the file into some searches and not others. Everything
            // is written out first, so that closing the file does not write it again.
            file.flush();
            file.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime);
        }
        theUserFoodFile.Open(path.toStdString());

        // The document and the view are made once the settings and the personal file are in place.
        m_doc = std::make_unique<CVytDoc>();
        m_doc->OnNewDocument();
        m_frame = std::make_unique<QWidget>();
        m_frame->resize(1024, 740);
        auto* view = new CVytView(m_doc.get(), m_frame.get());
        view->setGeometry(m_frame->rect());
        view->OnInitialUpdate();
        m_frame->show();
        // Painting needs the window exposed, which the event loop reports.
        for (int i = 0; i < 10 && !IsExposed(); ++i) {
            QApplication::processEvents();
        }
        view->OnSearchMode();
        view->findChild<QLineEdit*>("IDC_SEARCHTEXT")->setText(text);
        // The search box shown and filled, the group box hidden: painted here, as the user would see them
        // before pressing the button, not in the search measured.
        QApplication::sendPostedEvents();
        QApplication::processEvents();
        m_button = view->findChild<QPushButton*>("IDC_SEARCH");
        m_list = view->findChild<CFoodListBox*>("IDC_FOODLIST");
    }
    ~CSearchWindow()
    {
        theUserFoodFile.Close();
        SetMessageBoxHook({});
    }
    CSearchWindow(const CSearchWindow&) = delete;
    CSearchWindow& operator=(const CSearchWindow&) = delete;

    bool IsExposed() const { return m_frame->windowHandle()->isExposed(); }
    void Search() { SearchAndPaint(m_button, m_list); }
    int Count() const { return m_list->GetCount(); }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<CVytDoc> m_doc;
    std::unique_ptr<QWidget> m_frame; // holds the view; goes before the document
    QPushButton* m_button = nullptr;
    CFoodListBox* m_list = nullptr;
};

// The same search again and again in one window: after the first, the list draws names it has drawn before.
void SearchToPaintedList(benchmark::State& state, const QString& text, int nExpected)
{
    CSearchWindow window(text);
    if (!window.IsExposed()) {
        state.SkipWithError("the window was never exposed, so nothing would be painted");
        return;
    }
    for (auto _ : state) {
        window.Search();
    }
    if (window.Count() != nExpected) {
        state.SkipWithError("the search did not list the foods expected");
    }
    state.counters["items"] = window.Count();
}
void BM_EmptySearchToPaintedList(benchmark::State& state)
{
    SearchToPaintedList(state, QString(), 1961);
}
BENCHMARK(BM_EmptySearchToPaintedList)->Unit(benchmark::kMillisecond);

void BM_CheeseSearchToPaintedList(benchmark::State& state)
{
    SearchToPaintedList(state, QStringLiteral("cheese"), 44);
}
BENCHMARK(BM_CheeseSearchToPaintedList)->Unit(benchmark::kMicrosecond);

// The first search of a window just opened on the first food group: every name found is drawn for the
// first time. Each round makes its window untimed.
void BM_CheeseFirstSearchToPaintedList(benchmark::State& state)
{
    int nCount = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto window = std::make_unique<CSearchWindow>(QStringLiteral("cheese"));
        if (!window->IsExposed()) {
            state.SkipWithError("the window was never exposed, so nothing would be painted");
            return;
        }
        state.ResumeTiming();
        window->Search();
        state.PauseTiming();
        nCount = window->Count();
        window.reset();
        state.ResumeTiming();
    }
    if (nCount != 44) {
        state.SkipWithError("the search did not list the foods expected");
    }
    state.counters["items"] = nCount;
}
BENCHMARK(BM_CheeseFirstSearchToPaintedList)->Unit(benchmark::kMicrosecond)->Iterations(40);

} // namespace

int main(int argc, char** argv)
{
    return RunOffscreenBenchmarks(argc, argv);
}
