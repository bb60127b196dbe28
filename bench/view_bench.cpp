// The station's form view: the controls of a sheet of 400 fields built and 1,000 forms shown in
// them one after the other, beside creating as many plain Qt edits and check boxes and filling
// them 1,000 times; and a form added to packages of 5,000 and 50,000 forms, each beside one added
// to a package of 5. Prints the ratios (goal: within 2x).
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
#include <memory>
#include <utility>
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
// The demo keying form's own fields, before those the benchmark adds.
constexpr int kKeyingFields = 12;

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

// The one open document (the station keeps one): the keying package, its view built on demand.
BenchDoc& Doc() {
    static BenchDoc* doc = [] {
        auto* made = new BenchDoc(TheStation().context);
        if (!made->OnNewDocument())
            std::abort();
        return made;
    }();
    return *doc;
}

// Every form a value of its own in each text field and box, so that showing it changes them all.
void Fill(CSheetValue& form, int index) {
    CString text;
    text.Format("%d", index);
    for (int i = kKeyingFields; i < kFields; ++i)
        form.SetValueAt((i - kKeyingFields) % 2 == 0 ? text : CString(index % 2 ? "1" : "-1"), i);
}

// The package at `forms` forms, the last one current. The forms the view pages through get values
// of their own, and the last one, which each added form gives way to, the same values whatever the
// size, so that every add changes as many controls; the rest keep what adding gives them, which
// keeps 50,000 forms small.
void Resize(int forms) {
    CSheetValueArray& package = Doc().GetPackage();
    while (int(package.Size()) > forms)
        package.Del(package.Size() - 1);
    while (int(package.Size()) < forms) {
        CSheetValue& form = *Doc().AddSheet();
        if (package.Size() <= kPagedForms)
            Fill(form, int(package.Size()));
    }
    Fill(*package.Get(package.Size() - 1), 1);
    Doc().SetCurrentSheet(package.Get(package.Size() - 1).get());
}

void ViewControls() {
    CQuilletView view(&Doc());
    if (view.GetFieldCount() != kFields)
        std::abort();
    for (const auto& form : Doc().GetPackage())
        view.ShowSheet(form.get(), FALSE);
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

// One form added through the view's command, and taken away again.
void AddForm() {
    static CQuilletView* view = new CQuilletView(&Doc());
    view->OnAddSheet();
    CSheetValueArray& package = Doc().GetPackage();
    package.Del(package.Size() - 1);
    view->ShowSheet(package.Get(package.Size() - 1).get(), FALSE);
}

struct Measured {
    const char* name;
    int forms;
    std::function<void()> run;
    int rounds;
};

void Run(benchmark::State& state, const Measured& measured) {
    Resize(measured.forms);
    for (auto _ : state)
        measured.run();
}

double BestSeconds(const Measured& measured) {
    Resize(measured.forms);
    const std::function<void()>& run = measured.run;
    const int rounds = measured.rounds;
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
    const Measured viewControls{"ViewControls", kPagedForms, ViewControls, 5};
    const Measured plainWidgets{"PlainWidgets", kPagedForms, PlainWidgets, 5};
    const Measured addTo5{"AddFormTo5", 5, AddForm, 50};
    const Measured addTo5000{"AddFormTo5000", 5000, AddForm, 50};
    const Measured addTo50000{"AddFormTo50000", 50000, AddForm, 50};
    for (const Measured* r : {&viewControls, &plainWidgets, &addTo5000, &addTo50000, &addTo5})
        benchmark::RegisterBenchmark(r->name, Run, *r)->Unit(benchmark::kMillisecond);
    bool filtered = false;
    for (int i = 1; i < argc; ++i)
        filtered = filtered || std::string(argv[i]).rfind("--benchmark_filter", 0) == 0;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (!filtered) {
        std::printf("\nBest times (goal: within 2x):\n");
        const std::pair<const Measured*, const Measured*> pairs[] = {
            {&viewControls, &plainWidgets}, {&addTo5000, &addTo5}, {&addTo50000, &addTo5}};
        for (const auto& [measured, yardstick] : pairs) {
            const double time = BestSeconds(*measured);
            const double plain = BestSeconds(*yardstick);
            std::printf("  %-14s %.3f ms, %-14s %.3f ms: %.2fx\n", measured->name, time * 1e3,
                        yardstick->name, plain * 1e3, time / plain);
        }
    }
    // Nothing to save: the package is dropped with the folder.
    Doc().SetModifiedFlag(FALSE);
    std::filesystem::remove_all(Folder());
    return 0;
}
