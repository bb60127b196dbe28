// The station's form view: the controls of a sheet of 400 fields built and 1,000 forms shown in
// them one after the other, beside creating as many plain Qt edits and check boxes and filling
// them 1,000 times; and a form added to a package of 5,000 forms, beside one added to a package
// of 5. Prints the ratios (goal: within 2x).
//
// The document reads the station's settings and scheme: the benchmark runs again from a private
// copy of itself with its own settings, registry and scheme file.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "CCreateDlg.h"
#include "CField.h"
#include "CQuilletDoc.h"
#include "CQuilletView.h"
#include "CSchemeDF.h"
#include "CSheet.h"
#include "CSheetArray.h"
#include "CSheetField.h"
#include "CSheetFieldArray.h"
#include "DemoScheme.h"
#include "DemoStation.h"
#include "Relocation.h"
#include "StationText.h"

namespace {

namespace Demo = QorTest::Demo;

constexpr char kFolderVariable[] = "QOR_VIEW_BENCH_FOLDER";
constexpr char kKey[] = "QorViewBench";
constexpr int kFields = 400;
constexpr int kPagedForms = 1000;

const std::string& Folder() {
    static const std::string folder = QorBench::PrivateFolder(kFolderVariable, "qor-view-bench");
    return folder;
}

// The keying form grown to 400 fields: text fields and single mark boxes in a grid of 20 a row.
void GrowKeyingSheet(SCHEME::CScheme& scheme) {
    for (const auto& sheet : *scheme.GetSheets()) {
        if (sheet->GetSheetID() != Demo::KeyingSheetID)
            continue;
        long number = long(sheet->GetFields()->Size());
        for (long k = 0; number < kFields; ++k) {
            ++number;
            const bool text = k % 2 == 0;
            SCHEME::SHEETFIELD field;
            field.SheetFieldID = 90000 + number;
            field.SheetFK = Demo::KeyingSheetID;
            field.FieldFK = text ? Demo::SurnameFieldID : Demo::MarkFieldID;
            field.FieldNumber = number;
            field.FieldOrder = number;
            field.LeftTopX = 10 + (k % 20) * 39;
            field.LeftTopY = 600 + (k / 20) * 26;
            field.FieldWidth = text ? 36 : 20;
            field.FieldHeight = 20;
            field.FieldBox = 20;
            sheet->GetFields()->Add(SCHEME::CSheetField::Create(field));
        }
    }
}

class BenchDoc : public CQuilletDoc {
public:
    using CQuilletDoc::CQuilletDoc;

protected:
    // The keying form of mathematics, as an operator chooses it.
    int RunCreateDialog(CCreateDlg& dialog) override {
        if (!dialog.OnInitDialog())
            return QDialog::Rejected;
        auto choose = [&](int id, const char* prefix) {
            auto* list = qobject_cast<QComboBox*>(dialog.GetDlgItem(id));
            list->setCurrentIndex(list->findText(Station::ToQt(prefix), Qt::MatchStartsWith));
        };
        choose(CCreateDlg::IdTestType, "4 - ");
        choose(CCreateDlg::IdSubject, "02");
        choose(CCreateDlg::IdSheet, "06");
        qobject_cast<QLineEdit*>(dialog.GetDlgItem(CCreateDlg::IdExamPoint))->setText("56");
        qobject_cast<QLineEdit*>(dialog.GetDlgItem(CCreateDlg::IdAuditorium))->setText("7");
        dialog.m_strExamDate = Demo::MathematicsExamDate;
        dialog.OnOK();
        return dialog.result();
    }
};

struct Station {
    CSchemeDF schemes;
    DocumentContext context;
};

Station& TheStation() {
    static Station* station = [] {
        SCHEME::CScheme scheme;
        Demo::BuildScheme(scheme);
        GrowKeyingSheet(scheme);
        const CString folder(Folder().c_str());
        if (!scheme.SaveFile(folder + "/bench.scheme", nullptr) ||
            !Demo::WriteStationRegistry(kKey, folder, "bench.scheme"))
            std::abort();
        auto* made = new Station;
        CString error;
        if (!made->schemes.LoadData(&error) || !made->schemes.InitPointers(&error)) {
            std::fprintf(stderr, "%s\n", error.GetString());
            std::abort();
        }
        made->context.schemes = &made->schemes;
        return made;
    }();
    return *station;
}

// A new keying package of `forms` forms; the last is current.
std::unique_ptr<BenchDoc> NewPackage(int forms) {
    auto doc = std::make_unique<BenchDoc>(TheStation().context);
    if (!doc->OnNewDocument())
        std::abort();
    for (int i = 1; i < forms; ++i)
        doc->SetCurrentSheet(doc->AddSheet());
    return doc;
}

void ViewControls() {
    static std::unique_ptr<BenchDoc> doc = NewPackage(kPagedForms);
    CQuilletView view(doc.get());
    if (view.GetFieldCount() != kFields)
        std::abort();
    for (const auto& form : doc->GetPackage())
        view.ShowSheet(form.get(), FALSE);
    doc->SetCurrentSheet(doc->GetPackage().Get(0).get());
}

void PlainWidgets() {
    QWidget sheet;
    std::vector<QLineEdit*> edits;
    std::vector<QCheckBox*> boxes;
    for (int i = 0; i < kFields; ++i) {
        if (i % 2 == 0) {
            auto* edit = new QLineEdit(&sheet);
            edit->setGeometry(10 + (i % 20) * 39, 600 + (i / 20) * 26, 36, 20);
            edits.push_back(edit);
        } else {
            auto* box = new QCheckBox(&sheet);
            box->setGeometry(10 + (i % 20) * 39, 600 + (i / 20) * 26, 20, 20);
            boxes.push_back(box);
        }
    }
    for (int form = 0; form < kPagedForms; ++form) {
        const QString text = QString::number(form);
        for (QLineEdit* edit : edits)
            edit->setText(text);
        for (QCheckBox* box : boxes)
            box->setChecked(form % 2 == 1);
    }
}

// One form added through the view's command to a package of `forms`, and taken away again.
void AddForm(int forms) {
    static std::map<int, std::pair<std::unique_ptr<BenchDoc>, std::unique_ptr<CQuilletView>>>
        packages;
    auto& [doc, view] = packages[forms];
    if (!doc) {
        doc = NewPackage(forms);
        view = std::make_unique<CQuilletView>(doc.get());
    }
    view->OnAddSheet();
    CSheetValueArray& package = doc->GetPackage();
    const _smart_ptr_t<CSheetValue> added = package.Get(package.Size() - 1);
    package.Del(package.Size() - 1);
    view->ShowSheet(package.Get(package.Size() - 1).get(), FALSE);
}

void Run(benchmark::State& state, const std::function<void()>& run) {
    for (auto _ : state)
        run();
}

double BestSeconds(const std::function<void()>& run, int rounds) {
    double best = 1e9;
    for (int i = 0; i < rounds; ++i) {
        const auto start = std::chrono::steady_clock::now();
        run();
        best = std::min(
            best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv(kFolderVariable))
        return QorBench::RunRelocated(argv, Folder(), kFolderVariable, kKey);
    if (!std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    const struct {
        const char* name;
        std::function<void()> run;
        int rounds;
    } runs[] = {
        {"ViewControls", ViewControls, 5},
        {"PlainWidgets", PlainWidgets, 5},
        {"AddFormTo5000", [] { AddForm(5000); }, 50},
        {"AddFormTo5", [] { AddForm(5); }, 50},
    };
    for (const auto& r : runs)
        benchmark::RegisterBenchmark(r.name, Run, r.run)->Unit(benchmark::kMillisecond);
    bool filtered = false;
    for (int i = 1; i < argc; ++i)
        filtered = filtered || std::string(argv[i]).rfind("--benchmark_filter", 0) == 0;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (!filtered) {
        std::printf("\nBest times (goal: within 2x):\n");
        for (size_t i = 0; i + 1 < std::size(runs); i += 2) {
            const double measured = BestSeconds(runs[i].run, runs[i].rounds);
            const double plain = BestSeconds(runs[i + 1].run, runs[i + 1].rounds);
            std::printf("  %-14s %.3f ms, %-14s %.3f ms: %.2fx\n", runs[i].name, measured * 1e3,
                        runs[i + 1].name, plain * 1e3, measured / plain);
        }
    }
    std::filesystem::remove_all(Folder());
    return 0;
}
