#pragma once

// What a subject's property list says about it, summarised for quick questions: oral exam,
// experiment, computer form, and the alternatives by property code.
#include <map>
#include <utility>

#include "CString.h"
#include "QorDatExport.h"

namespace SCHEME {

struct QOR_DAT_API subject_settings_t {
    int IsOral = 0;
    int HasExperiment = 0;
    int IsComputerForm = 0;
    std::map<long, CString> Alternatives;

    subject_settings_t() = default;
    subject_settings_t(const subject_settings_t&) = default;
    subject_settings_t(subject_settings_t&& other) noexcept
        : IsOral(other.IsOral),
          HasExperiment(other.HasExperiment),
          IsComputerForm(other.IsComputerForm) {
        Alternatives.swap(other.Alternatives);
    }
    subject_settings_t& operator=(const subject_settings_t&) = default;
    subject_settings_t& operator=(subject_settings_t&& other) noexcept {
        IsOral = other.IsOral;
        HasExperiment = other.HasExperiment;
        IsComputerForm = other.IsComputerForm;
        Alternatives.swap(other.Alternatives);
        return *this;
    }
    ~subject_settings_t() = default;

    void clear() {
        IsOral = HasExperiment = IsComputerForm = 0;
        Alternatives.clear();
    }
};

}  // namespace SCHEME
