// qor-sheet-layout: builds a workbook template from its layout description, or checks a built
// template against the list of cells a program writes into it.
//
//   qor-sheet-layout <layout file> <template.xltx>
//   qor-sheet-layout --check <template.xltx> <targets file>
//
// The formats of both descriptions are in SheetLayout.h. Messages go to stderr in UTF-8.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "CString.h"
#include "CodePage.h"
#include "SheetLayout.h"
#include "SheetWorkbook.h"

namespace {

bool ReadText(const char* path, std::string* text) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    text->assign(std::istreambuf_iterator<char>(in), {});
    return true;
}

void Say(const CString& text) {
    std::fprintf(stderr, "qor-sheet-layout: %s\n", CodePage::Cp1251ToUtf8(text.str()).c_str());
}

}  // namespace

int main(int argc, char** argv) {
    const bool check = argc == 4 && std::string(argv[1]) == "--check";
    if (argc != 3 && !check) {
        std::fprintf(stderr,
                     "usage: qor-sheet-layout <layout> <template.xltx>\n"
                     "       qor-sheet-layout --check <template.xltx> <targets>\n");
        return 2;
    }
    try {
        std::string text;
        const char* input = check ? argv[3] : argv[1];
        if (!ReadText(input, &text)) {
            std::fprintf(stderr, "qor-sheet-layout: cannot read %s\n", input);
            return 1;
        }
        if (check) {
            auto book = QorSheet::Workbook::LoadFile(CString(CodePage::Utf8ToCp1251(argv[2])));
            auto faults = QorSheet::CheckTargets(*book, text);
            for (const CString& f : faults)
                Say(f);
            return faults.empty() ? 0 : 1;
        }
        auto book = QorSheet::BuildFromLayout(text);
        CString error;
        if (!book->SaveAs(CString(CodePage::Utf8ToCp1251(argv[2])), true, &error)) {
            Say(error);
            return 1;
        }
        return 0;
    } catch (const QorSheet::SheetFailure& failure) {
        Say(failure.Text());
        return 1;
    }
}
