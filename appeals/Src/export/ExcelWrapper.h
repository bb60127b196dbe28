#pragma once

// The small wrappers over "Excel.Application" objects: each member is one automation call, and a
// failing call throws _com_error.
#include "DispatchDriver.h"
#include "Variant.h"

namespace ExcelWrapper {

class Workbook : public COleDispatchDriver {
public:
    using COleDispatchDriver::COleDispatchDriver;
    void Close(const Variant& saveChanges, const Variant& fileName, const Variant& routeWorkbook) {
        InvokeHelper("Close", 277, DISPATCH_METHOD, VT_EMPTY,
                     {saveChanges, fileName, routeWorkbook});
    }
};

class Workbooks : public COleDispatchDriver {
public:
    using COleDispatchDriver::COleDispatchDriver;
    void Close() { InvokeHelper("Close", 277, DISPATCH_METHOD, VT_EMPTY); }
};

class Application : public COleDispatchDriver {
public:
    using COleDispatchDriver::COleDispatchDriver;
    void Quit() { InvokeHelper("Quit", 302, DISPATCH_METHOD, VT_EMPTY); }
};

}  // namespace ExcelWrapper
