// The report list filled with 10,000 rows of five columns (texts of the system's code page, a
// record per row as its value) and sorted by a comparison of the records that has many ties,
// beside a plain QStandardItemModel under a tree view given the same texts and sorted by the same
// key as its sort role (goal: 1.5 or less). The model's own sort is slow, so the fill alone is
// compared too, lest the ratio flatter the list.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QStandardItemModel>
#include <QTreeView>
#include <cstdio>
#include <vector>

#include "BestTimes.h"
#include "CReportCtrl.h"
#include "DialogItems.h"

namespace {

constexpr int kRows = 10000, kColumns = 5;

// One row's data: the sort key and the five column texts. Its address becomes the row's item data
// in both controls.
struct Record {
    int code;
    CString texts[kColumns];
};

const std::vector<Record>& Records() {
    // Built once. The fixed seed gives the same rows on every run, and the static vector keeps
    // each record's address valid while the rows point at it.
    static const std::vector<Record> records = [] {
        static const char* const surnames[] = {"Иванов",  "Петров", "Сидоров",  "Кузнецов",
                                               "Смирнов", "Попов",  "Васильев", "Новиков"};
        std::vector<Record> list(kRows);
        unsigned seed = 12345;
        for (int i = 0; i < kRows; ++i) {
            seed = seed * 1103515245u + 12345u;
            Record& r = list[size_t(i)];
            r.code = int((seed >> 16) % 97);  // about a hundred rows share each code
            // Starts with the seed in hex and ends with the row number padded to 12 digits, so the
            // text is unique per row.
            r.texts[0].Format("%08X-0000-0000-0000-%012d", seed, i);
            r.texts[1].Format("%d", i);
            // The code again as text, e.g. 7 becomes 0007.
            r.texts[2].Format("%04d", r.code);
            r.texts[3] = surnames[(seed >> 8) % 8];
            r.texts[4].Format("%02d", i % 17);
        }
        return list;
    }();
    return records;
}

const char* const kHeadings[kColumns] = {"Идентификатор", "Номер", "Код", "Фамилия", "Документ"};

// Orders two rows by their records' codes, returning -1, 0 or 1. With 97 codes over 10,000 rows,
// about 103 rows tie on each code. The third argument is unused.
int CompareCodes(DWORD_PTR a, DWORD_PTR b, LPARAM) {
    const int left = reinterpret_cast<const Record*>(a)->code;
    const int right = reinterpret_cast<const Record*>(b)->code;
    return left < right ? -1 : left > right ? 1 : 0;
}

// Creates a new list each iteration, so construction and teardown are timed along with the fill;
// when sort is true, SortItems by code is added.
void ReportList(benchmark::State& state, bool sort) {
    for (auto _ : state) {
        CReportCtrl list;
        list.SetExtendedStyle(CReportCtrl::LVS_EX_CHECKBOXES | CReportCtrl::LVS_EX_FULLROWSELECT);
        for (int c = 0; c < kColumns; ++c)
            list.InsertColumn(c, kHeadings[c], CReportCtrl::LVCFMT_LEFT, 100);
        for (const Record& r : Records()) {
            // Each row is appended at the end, and the returned index is used to set the other
            // columns.
            const int row = list.InsertItem(list.GetItemCount(), r.texts[0], DWORD_PTR(&r));
            for (int c = 1; c < kColumns; ++c)
                list.SetItemText(row, c, r.texts[c]);
        }
        if (sort)
            list.SortItems(CompareCodes, 0);
        // Reading the first row's data keeps the fill from being optimised away.
        benchmark::DoNotOptimize(list.GetItemData(0));
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kRows);
}

void PlainModel(benchmark::State& state, bool sort) {
    for (auto _ : state) {
        QStandardItemModel model;
        QTreeView view;
        view.setModel(&model);
        QStringList headings;
        for (const char* heading : kHeadings)
            headings << QorControl::ToQt(heading);
        model.setHorizontalHeaderLabels(headings);
        // The sort role is the code stored at UserRole + 1, so sort(0) orders rows by code rather
        // than by column 0's text.
        model.setSortRole(Qt::UserRole + 1);
        for (const Record& r : Records()) {
            QList<QStandardItem*> items;
            for (int c = 0; c < kColumns; ++c)
                items << new QStandardItem(QorControl::ToQt(r.texts[c]));
            // The checkable first item and the record address at UserRole match the list's check
            // boxes and item data.
            items[0]->setCheckable(true);
            items[0]->setData(QVariant::fromValue(reinterpret_cast<quintptr>(&r)), Qt::UserRole);
            items[0]->setData(r.code, Qt::UserRole + 1);
            // The model takes ownership of the new items.
            model.appendRow(items);
        }
        if (sort)
            model.sort(0);
        benchmark::DoNotOptimize(model.item(0)->data(Qt::UserRole));
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kRows);
}

}  // namespace

int main(int argc, char** argv) {
    // Uses the offscreen platform unless one is already chosen, so widgets can be created without
    // a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Builds the records before timing starts, so the first repetition does not pay for them.
    Records();
    // Registers a fill-only pair and a fill-and-sort pair; these names are the keys the ratios are
    // read by below.
    for (const bool sort : {false, true}) {
        benchmark::RegisterBenchmark(sort ? "ReportListFillSort" : "ReportListFill", ReportList,
                                     sort)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(5);
        benchmark::RegisterBenchmark(sort ? "PlainModelFillSort" : "PlainModelFill", PlainModel,
                                     sort)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(5);
    }
    benchmark::Initialize(&argc, argv);
    QorBench::BestTimes reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto& best = reporter.Best();
    std::printf("\n%d rows of %d columns, best of the repetitions:\n", kRows, kColumns);
    if (best.count("ReportListFill") && best.count("PlainModelFill"))
        std::printf("filled: report list / plain model %.2f (goal: 1.5 or less)\n",
                    best.at("ReportListFill") / best.at("PlainModelFill"));
    if (best.count("ReportListFillSort") && best.count("PlainModelFillSort"))
        std::printf("filled and sorted: report list / plain model %.2f (goal: 1.5 or less)\n",
                    best.at("ReportListFillSort") / best.at("PlainModelFillSort"));
    benchmark::Shutdown();
    return 0;
}
