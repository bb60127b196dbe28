#pragma once

// A scripted double of the operator's log-in object: its Login and SilentLogin answer with one
// result object whose properties each test sets up (by default: not authorised, not cancelled,
// no error). Every call is recorded in the result's call log. Header-only; a test program that
// registers it links the platform library.
#include "DispatchDouble.h"
#include "ObjectFactory.h"

namespace QorTest {

struct AuthoriserDouble {
    /// The ProgID under which the network client creates the log-in object.
    static constexpr char kProgID[] = "LUM55AuthorizerModule.CAuthorization";

    DispatchDouble* result = new DispatchDouble("result");

    AuthoriserDouble() {
        result->Returns("Authorized", DISPATCH_PROPERTYGET, Variant(false));
        result->Returns("Cancelled", DISPATCH_PROPERTYGET, Variant(false));
        result->Returns("ErrorCode", DISPATCH_PROPERTYGET, Variant(0));
        result->Returns("ErrorText", DISPATCH_PROPERTYGET, Variant(""));
    }
    ~AuthoriserDouble() { result->Release(); }
    AuthoriserDouble(const AuthoriserDouble&) = delete;
    AuthoriserDouble& operator=(const AuthoriserDouble&) = delete;

    /// A new log-in object sharing the result's call log.
    IDispatch* Create() const {
        auto* object = new DispatchDouble("authoriser", result->GetLog());
        object->Returns("Login", DISPATCH_METHOD, Variant(static_cast<IDispatch*>(result)));
        object->Returns("SilentLogin", DISPATCH_METHOD, Variant(static_cast<IDispatch*>(result)));
        return object;
    }
    /// Registered in place of the log-in object while the registration lives.
    ObjectFactory::Registration Register() const {
        return ObjectFactory::Registration(kProgID, [this] { return Create(); });
    }
    /// The recorded call of member `name`; null when it was not called.
    const DispatchCall* Call(const char* name) const {
        for (const DispatchCall& call : *result->GetLog())
            if (call.name.CompareNoCase(name) == 0)
                return &call;
        return nullptr;
    }
};

}  // namespace QorTest
