#pragma once

// The errors of a small checked package, built in code for the viewer's tests: each form has an
// image number, a surname (the second caption line) and its error lines (field, value, message),
// on a sheet whose image number and surname fields carry database field codes 1 and 15.
#include <list>
#include <vector>

#include "CSheetValueError.h"
#include "CString.h"
#include "CViewerData.h"
#include "FormLayout.h"

namespace ViewerTest {

struct Line {
    const char* field;
    const char* value;
    const char* message;
};

struct Form {
    long image;
    const char* surname;
    std::vector<Line> lines;
};

class ViewerErrors {
public:
    explicit ViewerErrors(const std::vector<Form>& forms) {
        for (const Form& form : forms)
            Add(form);
    }
    ViewerErrors(const ViewerErrors&) = delete;
    ViewerErrors& operator=(const ViewerErrors&) = delete;

    CViewerData& Data() { return m_data; }

    /// Appends the errors of one more form, bound to a form of its own.
    void Add(const Form& form) {
        FormLayout::Form& values = m_forms.emplace_back(Layout().Sheet());
        CString image;
        image.Format("%ld", form.image);
        values.SetValueByName(image, "Изображение", 1);
        values.SetValueByName(form.surname, "Фамилия", 1);
        auto* errors = new CSheetValueError;
        errors->SetSheetValue(&values);
        for (const Line& line : form.lines)
            errors->AddSheetValueError(1, line.field, line.value, line.message);
        m_data.Add(errors);
    }

private:
    static FormLayout::Layout& Layout() {
        static FormLayout::Layout layout({{1, "Изображение"}, {2, "Фамилия"}}, {{1, 1}, {2, 2}},
                                         {{1, "Изображение"}, {15, "Фамилия"}});
        return layout;
    }

    // The forms outlive the error records that point at them.
    std::list<FormLayout::Form> m_forms;
    CViewerData m_data;
};

}  // namespace ViewerTest
