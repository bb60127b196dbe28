/*
 * Wraps a raw IDispatch pointer with optional ownership and calls its members by name or dispid.
 * m_bAutoRelease decides whether ReleaseDispatch drops a reference. Copies and assignments from
 * another driver always take and own their own reference. InvokeHelper is the one path to Invoke,
 * and GetProperty and SetProperty are thin wrappers over it. It throws _com_error when there is no
 * object, when the call fails, or when the result can't be converted.
 */
#include "DispatchDriver.h"

#include <utility>

#include "ObjectFactory.h"

// Stores the pointer without calling AddRef; with autoRelease set, the driver will Release it
// later.
COleDispatchDriver::COleDispatchDriver(IDispatch* dispatch, BOOL autoRelease)
    : m_lpDispatch(dispatch), m_bAutoRelease(autoRelease) {}

// Takes its own reference and owns it, whatever the source's m_bAutoRelease.
COleDispatchDriver::COleDispatchDriver(const COleDispatchDriver& other)
    : m_lpDispatch(other.m_lpDispatch), m_bAutoRelease(TRUE) {
    if (m_lpDispatch)
        m_lpDispatch->AddRef();
}

COleDispatchDriver& COleDispatchDriver::operator=(const COleDispatchDriver& other) {
    if (this != &other) {
        // Referenced first, so assigning a driver of the same object never frees it.
        IDispatch* shared = other.m_lpDispatch;
        if (shared)
            shared->AddRef();
        ReleaseDispatch();
        m_lpDispatch = shared;
        m_bAutoRelease = TRUE;
    }
    return *this;
}

COleDispatchDriver& COleDispatchDriver::operator=(IDispatch* dispatch) {
    AttachDispatch(dispatch, TRUE);
    return *this;
}

COleDispatchDriver::~COleDispatchDriver() {
    ReleaseDispatch();
}

BOOL COleDispatchDriver::CreateDispatch(LPCSTR progId, CString* error) {
    IDispatch* object = nullptr;
    // A null progId is passed on as an empty string, and on failure the current object stays
    // attached.
    HRESULT hr = ObjectFactory::Create(progId ? progId : "", &object, error);
    if (FAILED(hr))
        return FALSE;
    AttachDispatch(object, TRUE);
    return TRUE;
}

void COleDispatchDriver::AttachDispatch(IDispatch* dispatch, BOOL autoRelease) {
    ReleaseDispatch();
    m_lpDispatch = dispatch;
    m_bAutoRelease = autoRelease;
}

IDispatch* COleDispatchDriver::DetachDispatch() {
    // Gives the pointer to the caller without calling Release.
    return std::exchange(m_lpDispatch, nullptr);
}

void COleDispatchDriver::ReleaseDispatch() {
    // Clears the member before calling Release, because Release may destroy the object.
    IDispatch* object = std::exchange(m_lpDispatch, nullptr);
    if (object && m_bAutoRelease)
        object->Release();
}

Variant COleDispatchDriver::InvokeHelper(const char* name, DISPID dispid, WORD flags,
                                         VARTYPE resultType,
                                         const std::vector<Variant>& args) const {
    if (!m_lpDispatch) {
        CString text;
        text.Format("Нет объекта автоматизации для вызова '%s'.", name ? name : "");
        throw _com_error(E_POINTER, text);
    }
    Variant result;
    EXCEPINFO exception;
    HRESULT hr = m_lpDispatch->Invoke(name ? name : "", dispid, flags, args,
                                      resultType == VT_EMPTY ? nullptr : &result, &exception);
    if (FAILED(hr)) {
        // The object's own code; a bare wCode stands for an "IDispatch error #n" code.
        if (hr == DISP_E_EXCEPTION && exception.scode != 0)
            hr = exception.scode;
        else if (hr == DISP_E_EXCEPTION && exception.wCode != 0)
            hr = static_cast<HRESULT>(0x80040200u +
                                      (exception.wCode < 0xFE00 ? exception.wCode : 0xFDFFu));
        throw _com_error(hr, exception.Description, exception.Source);
    }
    if (resultType == VT_EMPTY)
        return Variant();
    // A failed conversion is thrown with its own HRESULT and no description.
    HRESULT converted = result.ChangeType(resultType);
    if (FAILED(converted))
        throw _com_error(converted);
    return result;
}

Variant COleDispatchDriver::GetProperty(const char* name, DISPID dispid, VARTYPE resultType) const {
    return InvokeHelper(name, dispid, DISPATCH_PROPERTYGET, resultType);
}

void COleDispatchDriver::SetProperty(const char* name, DISPID dispid, const Variant& value) const {
    // The value goes in as the only argument, and the result is discarded.
    InvokeHelper(name, dispid, DISPATCH_PROPERTYPUT, VT_EMPTY, {value});
}
