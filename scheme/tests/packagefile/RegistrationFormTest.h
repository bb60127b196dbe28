#pragma once

// The base of the package tests' fixtures: a scheme built on the demo scheme, with forms of its
// registration sheet (Фамилия, Имя, Отметка).
#include <gtest/gtest.h>

#include <utility>

#include "CScheme.h"
#include "CSheetValue.h"
#include "CSubjectSheet.h"
#include "DemoScheme.h"

class RegistrationFormTest : public ::testing::Test {
protected:
    /// Takes the linked `scheme` and its registration sheet.
    void UseScheme(_smart_ptr_t<SCHEME::CScheme> scheme) {
        m_scheme = std::move(scheme);
        ASSERT_TRUE(m_scheme);
        m_sheet = QorTest::Demo::RussianSheet(*m_scheme);
        ASSERT_TRUE(m_sheet);
    }

    /// A form of the registration sheet holding the three values.
    _smart_ptr_t<CSheetValue> Form(const char* surname, const char* name, const char* mark) {
        _smart_ptr_t<CSheetValue> form(new CSheetValue);
        CString error;
        EXPECT_EQ(form->Init(m_scheme.get(), m_sheet, &error), 1) << error.GetString();
        form->SetValueAt(surname, 0);
        form->SetValueAt(name, 1);
        form->SetValueAt(mark, 2);
        return form;
    }

    _smart_ptr_t<SCHEME::CScheme> m_scheme;
    const SCHEME::CSubjectSheet* m_sheet = nullptr;
};
