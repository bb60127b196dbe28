#pragma once

// A scriptable, recording automation object for tests: every call is logged (object label, name,
// identifier, kind, arguments) into a log that several doubles may share, and each member answers
// as the test told it. Header-only, so test programs of any library can use it.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "DispatchObject.h"

struct DispatchCall {
    CString object;
    CString name;
    DISPID dispid = DISPID_UNKNOWN;
    WORD flags = 0;
    std::vector<Variant> args;
};

using DispatchCallLog = std::vector<DispatchCall>;

class DispatchDouble : public DispatchObject {
public:
    /// Answers one call: fills `*result` (null when the caller wants no value) and returns S_OK,
    /// or a failure code (with `*exception` filled for DISP_E_EXCEPTION).
    using Handler = std::function<HRESULT(const std::vector<Variant>& args, Variant* result,
                                          EXCEPINFO* exception)>;

    explicit DispatchDouble(
        CString label, std::shared_ptr<DispatchCallLog> log = std::make_shared<DispatchCallLog>())
        : m_label(std::move(label)), m_log(std::move(log)) {}

    const CString& GetLabel() const { return m_label; }
    const std::shared_ptr<DispatchCallLog>& GetLog() const { return m_log; }

    /// Member `name` called with a kind among `flags` is answered by `handler`.
    void On(const CString& name, WORD flags, Handler handler) {
        m_members.push_back({name, flags, std::move(handler)});
    }
    /// Member `name` returns a copy of `value` (for a put: accepts the call).
    void Returns(const CString& name, WORD flags, Variant value) {
        On(name, flags, [value](const std::vector<Variant>&, Variant* result, EXCEPINFO*) {
            if (result)
                *result = value;
            return S_OK;
        });
    }
    /// Member `name` fails as the object's own error: DISP_E_EXCEPTION with `code` and text.
    void Fails(const CString& name, WORD flags, SCODE code, CString description = CString()) {
        On(name, flags,
           [code, description, label = m_label](const std::vector<Variant>&, Variant*,
                                                EXCEPINFO* exception) {
               if (exception) {
                   exception->scode = code;
                   exception->Description = description;
                   exception->Source = label;
               }
               return static_cast<HRESULT>(DISP_E_EXCEPTION);
           });
    }

    HRESULT Invoke(const CString& name, DISPID dispid, WORD flags, const std::vector<Variant>& args,
                   Variant* result, EXCEPINFO* exception) override {
        m_log->push_back({m_label, name, dispid, flags, args});
        // The latest answer wins, so a test can override what a fixture set up.
        for (auto it = m_members.rbegin(); it != m_members.rend(); ++it)
            if ((it->flags & flags) != 0 && it->name.CompareNoCase(name) == 0)
                return it->handler(args, result, exception);
        return DISP_E_MEMBERNOTFOUND;
    }

private:
    struct Member {
        CString name;
        WORD flags;
        Handler handler;
    };

    CString m_label;
    std::shared_ptr<DispatchCallLog> m_log;
    std::vector<Member> m_members;
};
