/*
 * Describes every wrapper class as an X-macro list: a macro that takes the class name and four row
 * macros and calls one of them per row. VANTIS_DECLARE_MEMBERS hands a list the declaring macros
 * inside the class body, and the wrapper sources hand the same list the defining macros of
 * VantisCall.h, so each row yields a declaration and a matching body. The RET, ARG and VT tables
 * turn a row's type word into C++ and automation types. The counting macros turn an argument tuple
 * into a parameter list and forwarded names. Shared rows live in VANTIS_PARENT, VANTIS_DOCUMENT
 * and VANTIS_WINDOW.
 */
#pragma once

// The automation interface of the recognition application as this system drives it: one row per
// wrapper member with its dispatch identifier, kind, result and argument types. The wrapper
// classes' declarations and definitions are generated from these rows, so the identifiers live
// in one place.
//
// Each class's list takes the class name and four row macros:
//   P(C, Property, DispId, Type)         property with Get<Property> and Set<Property>
//   G(C, Property, DispId, Type)         read-only property, Get<Property>
//   M(C, Method, DispId, Result, (Args)) method call
//   X(C, Wrapper, Kind, DispId, DispatchName, Result, (Args))
//                                        a member whose wrapper name is not the dispatch name
// Types: long, BOOL, TEXT (argument const char* in 1251, result CString), OBJECT (IDispatch*; a
// result carries one reference for the caller, an argument is lent), VARIANT, VARIANT_PTR
// (filled by the application), BOOL_PTR (in-out flag), DATE, void.
#include "CString.h"
#include "Dispatch.h"
#include "DispatchDriver.h"
#include "Variant.h"
#include "WinTypes.h"

// Wrapper types of the row type names.
#define VANTIS_RET_void void
// Result types are pasted from the row's type word, so a TEXT getter returns CString. VARIANT_PTR
// and BOOL_PTR have no RET entry, so they work only as arguments; a row naming them as a result
// would not compile.
#define VANTIS_RET_long long
#define VANTIS_RET_BOOL BOOL
#define VANTIS_RET_TEXT CString
// The result is a raw LPDISPATCH rather than one of the wrapper classes. GetPages on a batch
// document therefore gives the caller a pointer that it wraps or releases itself.
#define VANTIS_RET_OBJECT LPDISPATCH
// Returned by value through Result<VARIANT>, which asks for VT_VARIANT. IVantisField::GetValue and
// IVantisRuleError::GetFields use it.
#define VANTIS_RET_VARIANT VARIANT
// DATE has a RET entry but no ARG entry, so it fits only G rows such as CreationTime. A P row with
// DATE would fail, because its setter needs an argument type.
#define VANTIS_RET_DATE DATE
// Each argument type picks an Arguments::Add overload in VantisCall.h. long, BOOL, LPCTSTR,
// LPDISPATCH, const VARIANT&, VARIANT* and BOOL* each have one.
#define VANTIS_ARG_long long
// A BOOL argument goes through Add(BOOL), which converts it with Variant::FromBool instead of
// sending the integer.
#define VANTIS_ARG_BOOL BOOL
// A TEXT argument is a plain string pointer read during the call. The caller keeps the buffer,
// which needs to last only until the member returns.
#define VANTIS_ARG_TEXT LPCTSTR
#define VANTIS_ARG_OBJECT LPDISPATCH
// Passed by const reference to Add(const VARIANT&). Only the trailing argument of
// SaveImageSelected, SaveImageCopy and SaveImageCopyExt uses it.
#define VANTIS_ARG_VARIANT const VARIANT&
// The caller passes a VARIANT for the application to fill. Any target may be null, as in
// GetRects(&left, &top, nullptr, nullptr), when an output is not wanted.
#define VANTIS_ARG_VARIANT_PTR VARIANT*
// An in-out flag: it is sent as a 16-bit automation boolean and copied back after the call. Only
// IVantisEvent rows use it.
#define VANTIS_ARG_BOOL_PTR BOOL*
// Automation types the application sees.
#define VANTIS_VT_void VT_EMPTY
// Each entry names the VARTYPE that the matching Result specialization in VantisCall.h requests,
// for example long as VT_I4 and TEXT as VT_BSTR.
#define VANTIS_VT_long VT_I4
#define VANTIS_VT_BOOL VT_BOOL
#define VANTIS_VT_TEXT VT_BSTR
#define VANTIS_VT_OBJECT VT_DISPATCH
#define VANTIS_VT_VARIANT VT_VARIANT
// Pointer kinds are the base type OR-ed with VT_BYREF, so the application writes through to
// storage outside the argument list.
#define VANTIS_VT_VARIANT_PTR (VT_BYREF | VT_VARIANT)
// VT_BOOL holds a 16-bit VARIANT_BOOL. A reference to it cannot point at a caller's BOOL, so
// Arguments routes a BOOL* through a VARIANT_BOOL temporary.
#define VANTIS_VT_BOOL_PTR (VT_BYREF | VT_BOOL)
// DATE is the automation date, a double; Result<DATE> reads it with GetDate.
#define VANTIS_VT_DATE VT_DATE

// Argument lists: (long, BOOL) becomes "long a1, BOOL a2", its names ", a1, a2", its
// automation types ", VT_I4, VT_BOOL".
#define VANTIS_CAT(a, b) VANTIS_CAT_(a, b)
// The two-step paste lets the count expand first. VANTIS_CAT(VANTIS_PARAMS_, VANTIS_COUNT(long,
// BOOL)) yields VANTIS_PARAMS_2, whereas pasting directly with ## would join the unexpanded
// VANTIS_COUNT token.
#define VANTIS_CAT_(a, b) a##b
// Appending descending numbers shifts the count into the seventh slot. For (long, BOOL) this gives
// VANTIS_COUNT_(long, BOOL, 6, 5, 4, 3, 2, 1, 0), so n is 2. An empty tuple drops the comma
// through __VA_OPT__, which leaves 6 to 1 in the slots and 0 as n.
#define VANTIS_COUNT(...) VANTIS_COUNT_(__VA_ARGS__ __VA_OPT__(, ) 6, 5, 4, 3, 2, 1, 0)
// Skips six leading values and returns the seventh; the trailing ellipsis takes up the numbers
// left over.
#define VANTIS_COUNT_(a1, a2, a3, a4, a5, a6, n, ...) n
// For InsertControl's (TEXT, BOOL, BOOL), the count 3 picks VANTIS_PARAMS_3, which gives LPCTSTR
// a1, BOOL a2, BOOL a3.
#define VANTIS_PARAMS(...) VANTIS_CAT(VANTIS_PARAMS_, VANTIS_COUNT(__VA_ARGS__))(__VA_ARGS__)
// An empty tuple gives an empty parameter list, so M(C, Quit, 1000, void, ()) declares void
// Quit().
#define VANTIS_PARAMS_0()
// A one-type tuple such as (TEXT) gives LPCTSTR a1, the parameter of OpenBatch and of SetUserName.
#define VANTIS_PARAMS_1(t1) VANTIS_ARG_##t1 a1
// Each level reuses the one below and adds one parameter. The names therefore run a1 to a6 in
// tuple order, the same names that VANTIS_NAMES forwards.
#define VANTIS_PARAMS_2(t1, t2) VANTIS_PARAMS_1(t1), VANTIS_ARG_##t2 a2
#define VANTIS_PARAMS_3(t1, t2, t3) VANTIS_PARAMS_2(t1, t2), VANTIS_ARG_##t3 a3
#define VANTIS_PARAMS_4(t1, t2, t3, t4) VANTIS_PARAMS_3(t1, t2, t3), VANTIS_ARG_##t4 a4
#define VANTIS_PARAMS_5(t1, t2, t3, t4, t5) VANTIS_PARAMS_4(t1, t2, t3, t4), VANTIS_ARG_##t5 a5
// Six is the most the counting handles; SaveImageCopy and SaveImageCopyExt use all six.
#define VANTIS_PARAMS_6(t1, t2, t3, t4, t5, t6) \
    VANTIS_PARAMS_5(t1, t2, t3, t4, t5), VANTIS_ARG_##t6 a6
// The tuple is used only to count. The types are dropped and a fixed name list is pasted, so
// AddHotkey's five types give , a1, a2, a3, a4, a5.
#define VANTIS_NAMES(...) VANTIS_CAT(VANTIS_NAMES_, VANTIS_COUNT(__VA_ARGS__))
#define VANTIS_NAMES_0
// The leading comma lets a row without arguments add nothing after the kind in Call's argument
// list, while any other row continues that list.
#define VANTIS_NAMES_1 , a1
#define VANTIS_NAMES_2 , a1, a2
#define VANTIS_NAMES_3 , a1, a2, a3
#define VANTIS_NAMES_4 , a1, a2, a3, a4
#define VANTIS_NAMES_5 , a1, a2, a3, a4, a5
#define VANTIS_NAMES_6 , a1, a2, a3, a4, a5, a6
// Uses the same counting scheme and maps each type word through the VT table. (VARIANT_PTR, BOOL)
// would give , (VT_BYREF | VT_VARIANT), VT_BOOL.
#define VANTIS_VTS(...) VANTIS_CAT(VANTIS_VTS_, VANTIS_COUNT(__VA_ARGS__))(__VA_ARGS__)
#define VANTIS_VTS_0()
// The first entry brings the leading comma, so the list attaches to whatever comes before it, the
// same way the names do.
#define VANTIS_VTS_1(t1) , VANTIS_VT_##t1
#define VANTIS_VTS_2(t1, t2) VANTIS_VTS_1(t1), VANTIS_VT_##t2
#define VANTIS_VTS_3(t1, t2, t3) VANTIS_VTS_2(t1, t2), VANTIS_VT_##t3
#define VANTIS_VTS_4(t1, t2, t3, t4) VANTIS_VTS_3(t1, t2, t3), VANTIS_VT_##t4
#define VANTIS_VTS_5(t1, t2, t3, t4, t5) VANTIS_VTS_4(t1, t2, t3, t4), VANTIS_VT_##t5
#define VANTIS_VTS_6(t1, t2, t3, t4, t5, t6) VANTIS_VTS_5(t1, t2, t3, t4, t5), VANTIS_VT_##t6

// Declarations inside a wrapper class.
#define VANTIS_DECLARE_P(C, prop, id, type) \
    VANTIS_RET_##type Get##prop();          \
    void Set##prop(VANTIS_ARG_##type propVal);
// Declares only a getter, so G(C, Count, 101, long) gives long GetCount() with no setter.
#define VANTIS_DECLARE_G(C, prop, id, type) VANTIS_RET_##type Get##prop();
// The identifier plays no part in a declaration; it reaches only the definition. The class name is
// likewise ignored here.
#define VANTIS_DECLARE_M(C, name, id, ret, args) VANTIS_RET_##ret name(VANTIS_PARAMS args);
// Declares under the wrapper name alone. GetUserNameA and SetUserName therefore become two
// separate members even though both address one dispatch property.
#define VANTIS_DECLARE_X(C, wrapper, kind, id, dispName, ret, args) \
    VANTIS_RET_##ret wrapper(VANTIS_PARAMS args);
// Expanded inside a class body. Because the wrapper source expands the same list with the defining
// macros, an edited row changes the declaration and the body together.
#define VANTIS_DECLARE_MEMBERS(C, LIST) \
    LIST(C, VANTIS_DECLARE_P, VANTIS_DECLARE_G, VANTIS_DECLARE_M, VANTIS_DECLARE_X)

// GetParent and GetApplication, which most objects have.
#define VANTIS_PARENT(C, G) G(C, Parent, 1, OBJECT) G(C, Application, 2, OBJECT)

// Read-only object getters occupy 100 to 106 and each returns a reference for the caller; methods
// start at 1000. For example, InsertControl becomes LPDISPATCH InsertControl(LPCTSTR a1, BOOL a2,
// BOOL a3), whose body calls Call<LPDISPATCH>(*this, "InsertControl", 1002, DISPATCH_METHOD, a1,
// a2, a3).
#define VANTIS_APP_MEMBERS(C, P, G, M, X)                          \
    VANTIS_PARENT(C, G)                                            \
    G(C, ToolkitVersion, 99, long)                                 \
    G(C, BatchDocument, 100, OBJECT)                               \
    G(C, ImageDocument, 101, OBJECT)                               \
    G(C, TextDocument, 102, OBJECT)                                \
    G(C, ImageWindow, 103, OBJECT)                                 \
    G(C, TextWindow, 104, OBJECT)                                  \
    G(C, BatchWindow, 105, OBJECT)                                 \
    G(C, ZoomWindow, 106, OBJECT)                                  \
    G(C, FullName, 107, TEXT)                                      \
    G(C, Path, 108, TEXT)                                          \
    G(C, Name, 109, TEXT)                                          \
    P(C, Caption, 110, TEXT)                                       \
    P(C, Left, 111, long)                                          \
    P(C, Top, 112, long)                                           \
    P(C, Width, 113, long)                                         \
    P(C, Height, 114, long)                                        \
    P(C, ShowMessages, 115, BOOL)                                  \
    G(C, LastMessage, 116, TEXT)                                   \
    P(C, Interactive, 117, BOOL)                                   \
    P(C, Visible, 118, BOOL)                                       \
    G(C, Hwnd, 119, long)                                          \
    P(C, State, 120, long)                                         \
    P(C, MenuBar, 121, BOOL)                                       \
    P(C, Toolbar, 122, long)                                       \
    P(C, StatusBar, 123, BOOL)                                     \
    P(C, StatusText, 124, TEXT)                                    \
    G(C, Settings, 125, OBJECT)                                    \
    G(C, IsBusy, 126, BOOL)                                        \
    P(C, CanClose, 127, BOOL)                                      \
    P(C, ContextMenu, 128, BOOL)                                   \
    P(C, TranslateAccelerators, 129, BOOL)                         \
    G(C, CompanyName, 131, TEXT)                                   \
    G(C, VantisVersion, 132, TEXT)                                 \
    M(C, Quit, 1000, void, ())                                     \
    M(C, OpenBatch, 1001, void, (TEXT))                            \
    M(C, InsertControl, 1002, OBJECT, (TEXT, BOOL, BOOL))          \
    M(C, Activate, 1003, void, ())                                 \
    M(C, EnableMenuItem, 1004, void, (long, BOOL))                 \
    M(C, AddHotkey, 1005, void, (long, long, BOOL, BOOL, BOOL))    \
    M(C, DeleteHotkey, 1006, void, (long, long, BOOL, BOOL, BOOL)) \
    M(C, DeleteAllHotkeys, 1007, void, ())                         \
    M(C, GetMenuItemId, 1008, long, (long))                        \
    M(C, DoCommand, 1010, long, (long))                            \
    M(C, DoCommandAsync, 1011, BOOL, (long))                       \
    M(C, AddCommand, 1012, void, (long))                           \
    M(C, DeleteCommand, 1013, void, (long))                        \
    M(C, DeleteAllCommands, 1014, void, ())                        \
    M(C, Terminate, 1102, void, ())

// GetUserNameA keeps the name the interface has always had; its put is SetUserName.
#define VANTIS_SETTINGS_MEMBERS(C, P, G, M, X)                                             \
    VANTIS_PARENT(C, G)                                                                    \
    P(C, ShowImageInProcess, 100, BOOL)                                                    \
    X(C, GetUserNameA, DISPATCH_PROPERTYGET, 101, "UserName", TEXT, ())                    \
    X(C, SetUserName, DISPATCH_PROPERTYPUT, 101, "UserName", void, (TEXT))                 \
    P(C, FilterImages, 102, BOOL)                                                          \
    P(C, DetectPageOrientation, 111, BOOL)                                                 \
    P(C, ShowRecognitionTips, 117, BOOL)                                                   \
    P(C, LargeToolbarButtons, 118, BOOL)                                                   \
    P(C, StopBetweenPages, 119, BOOL)                                                      \
    P(C, StoreBlackWhiteImages, 123, BOOL)                                                 \
    P(C, AskPageNumberBeforeScanning, 124, BOOL)                                           \
    P(C, LanguageBasePath, 126, TEXT)                                                      \
    P(C, TemplatesPath, 127, TEXT)                                                         \
    P(C, RulesPath, 129, TEXT)                                                             \
    P(C, BatchDefaultPath, 130, TEXT)                                                      \
    P(C, TextCodePage, 131, long)                                                          \
    P(C, TextSaveColumnNames, 132, BOOL)                                                   \
    P(C, CSVCodePage, 133, long)                                                           \
    P(C, CSVTableSeparator, 134, TEXT)                                                     \
    P(C, CSVSaveColumnNames, 135, BOOL)                                                    \
    P(C, DBFCodePage, 136, long)                                                           \
    P(C, XLSSaveColumnNames, 137, BOOL)                                                    \
    P(C, ODBCImageFormat, 138, long)                                                       \
    P(C, XMLEncodingType, 154, long)                                                       \
    P(C, XMLSaveFieldCoordinates, 155, BOOL)                                               \
    P(C, HandprintScriptType, 156, long)                                                   \
    P(C, HandprintScriptLanguage, 157, long)                                               \
    P(C, ShowRuleErrorMessageAfterFieldModification, 158, BOOL)                            \
    P(C, DetectScriptTypeByRegion, 159, BOOL)                                              \
    P(C, PreScaleOnAnchors, 160, BOOL)                                                     \
    P(C, MaxAllowedStretchVer, 161, long)                                                  \
    P(C, MaxAllowedShrinkVer, 162, long)                                                   \
    P(C, MaxAllowedStretchHor, 163, long)                                                  \
    P(C, MaxAllowedShrinkHor, 164, long)                                                   \
    P(C, ADFScanningDirection, 165, long)                                                  \
    P(C, DetectPageOrientation90, 166, BOOL)                                               \
    P(C, AutoDetectGarbageSize, 167, BOOL)                                                 \
    P(C, GarbageSize, 168, long)                                                           \
    P(C, ColorUncertainCharacters, 169, long)                                              \
    P(C, ColorInvalidCharacters, 170, long)                                                \
    P(C, ColorZoomLetterBox, 171, long)                                                    \
    P(C, ColorZoomLetterHighlight, 172, long)                                              \
    P(C, ColorTextBlock, 173, long)                                                        \
    P(C, ColorCheckmarkBlock, 174, long)                                                   \
    P(C, ColorRadioButtonBlock, 175, long)                                                 \
    P(C, ColorBarcodeBlock, 176, long)                                                     \
    P(C, ColorPictureBlock, 177, long)                                                     \
    P(C, ColorTableBlock, 178, long)                                                       \
    P(C, ColorTableBlockColumn, 179, long)                                                 \
    P(C, ColorTableBlockSelectedColumn, 180, long)                                         \
    P(C, TextWindowFontName, 181, TEXT)                                                    \
    P(C, TextWindowFontHeight, 182, long)                                                  \
    P(C, ShowNonprintingCharacters, 183, BOOL)                                             \
    P(C, WidthOfBlockFrames, 184, long)                                                    \
    P(C, ShowScrollbarsInZoomWindow, 185, BOOL)                                            \
    P(C, VerifierWindowFontHeight, 186, long)                                              \
    P(C, VerifierWindowImageScale, 187, long)                                              \
    P(C, EnableMultiProcessorRecognition, 188, BOOL)                                       \
    P(C, ColorStaticTextBlock, 189, long)                                                  \
    P(C, ColorSeparatorBlock, 190, long)                                                   \
    P(C, ColorPictureAnchorBlock, 191, long)                                               \
    M(C, GetHandprintScriptLanguages, 1001, void, (VARIANT_PTR, VARIANT_PTR, VARIANT_PTR)) \
    M(C, GetHandprintScriptTypes, 1002, void, (VARIANT_PTR, VARIANT_PTR))

// Members shared by the document objects (batch, image and text documents).
#define VANTIS_DOCUMENT(C, P, G) \
    G(C, FullPath, 100, TEXT)    \
    G(C, Name, 101, TEXT)        \
    P(C, Saved, 102, BOOL)       \
    G(C, Path, 103, TEXT)        \
    P(C, CanClose, 104, BOOL)    \
    G(C, IsOpen, 105, BOOL)

// Members shared by the window objects (batch, image, zoom and text windows).
#define VANTIS_WINDOW(C, P, G)         \
    P(C, Left, 100, long)              \
    P(C, Top, 101, long)               \
    P(C, Width, 102, long)             \
    P(C, Height, 103, long)            \
    P(C, Caption, 104, TEXT)           \
    G(C, Hwnd, 105, long)              \
    P(C, WindowState, 106, long)       \
    P(C, CanClose, 107, BOOL)          \
    P(C, Visible, 108, BOOL)           \
    P(C, CanChangePosition, 109, BOOL) \
    G(C, IsOpen, 110, BOOL)

// Takes ids 1 and 2 from the parent pair and 100 to 105 from the document group. Its own
// properties start at 200 and its methods at 1000, so the included rows and its own rows never
// share an identifier. EnableRules mixes kinds and expands to void EnableRules(LPCTSTR a1,
// VARIANT* a2, BOOL a3).
#define VANTIS_BATCHDOC_MEMBERS(C, P, G, M, X)                               \
    VANTIS_PARENT(C, G)                                                      \
    VANTIS_DOCUMENT(C, P, G)                                                 \
    G(C, ImageDocument, 200, OBJECT)                                         \
    G(C, TextDocument, 201, OBJECT)                                          \
    G(C, BatchWindow, 202, OBJECT)                                           \
    G(C, ImageWindow, 203, OBJECT)                                           \
    G(C, ZoomWindow, 204, OBJECT)                                            \
    G(C, TextWindow, 205, OBJECT)                                            \
    G(C, Pages, 206, OBJECT)                                                 \
    G(C, Settings, 207, OBJECT)                                              \
    M(C, Close, 1000, void, ())                                              \
    M(C, Activate, 1001, void, ())                                           \
    M(C, Save, 1002, void, ())                                               \
    M(C, UpdatePageList, 1100, void, ())                                     \
    M(C, FullUpdatePageList, 1101, void, ())                                 \
    M(C, Scan, 1102, long, (long))                                           \
    M(C, ScanMultiplePages, 1103, long, (long))                              \
    M(C, ScanAndRead, 1104, long, (long))                                    \
    M(C, ScanAndReadMultiplePages, 1105, long, (long))                       \
    M(C, AnalyzeSelected, 1106, long, (OBJECT))                              \
    M(C, AnalyzeAll, 1107, long, ())                                         \
    M(C, ReadAll, 1108, long, ())                                            \
    M(C, ReadSelected, 1109, long, (OBJECT))                                 \
    M(C, ModifyImageAll, 1110, long, (long))                                 \
    M(C, ModifyImageSelected, 1111, long, (long, OBJECT))                    \
    M(C, ExportToFile, 1112, void, (TEXT, long, long, BOOL, OBJECT))         \
    M(C, SaveImageSelected, 1113, void, (TEXT, long, long, OBJECT, VARIANT)) \
    M(C, ExportToDatabase, 1200, void, (OBJECT))                             \
    M(C, CheckRules, 1201, void, (OBJECT))                                   \
    M(C, BeginRulesSession, 1202, void, ())                                  \
    M(C, EndRulesSession, 1203, void, ())                                    \
    M(C, HasRulesSession, 1204, BOOL, ())                                    \
    M(C, GetTemplateNumber, 1205, long, ())                                  \
    M(C, GetTemplateName, 1206, TEXT, (long))                                \
    M(C, CreateTemplateReport, 1207, TEXT, (long))                           \
    M(C, EnableRules, 1208, void, (TEXT, VARIANT_PTR, BOOL))                 \
    M(C, ApplyTemplateOnSelectedPages, 1209, void, (TEXT))                   \
    M(C, IsBackgroundRecognitionWorking, 1303, BOOL, ())

// Adds to the window group's 100 to 110 its own 200 and 201. Close and Activate keep 1000 and
// 1001, the same ids the document lists give them. GetSelection returns a reference that the
// caller must release.
#define VANTIS_BATCHWND_MEMBERS(C, P, G, M, X) \
    VANTIS_PARENT(C, G)                        \
    VANTIS_WINDOW(C, P, G)                     \
    G(C, BatchDocument, 200, OBJECT)           \
    P(C, Docked, 201, BOOL)                    \
    M(C, Close, 1000, void, ())                \
    M(C, Activate, 1001, void, ())             \
    M(C, BringIntoView, 1100, void, (long))    \
    M(C, GetSelection, 1101, OBJECT, ())       \
    M(C, SetSelection, 1102, void, (OBJECT))   \
    M(C, SetColumnVisible, 1103, void, (long, BOOL))

// Item sits at id 0 as a method taking a long, so Item(3) invokes "Item" with id 0,
// DISPATCH_METHOD and a1 = 3. CurrentPage is the only writable property. Add returns a BOOL that
// Result<BOOL> normalises to TRUE or FALSE.
#define VANTIS_BATCHPAGES_MEMBERS(C, P, G, M, X)           \
    VANTIS_PARENT(C, G)                                    \
    M(C, Item, 0, OBJECT, (long))                          \
    P(C, CurrentPage, 100, long)                           \
    G(C, Count, 101, long)                                 \
    P(C, Exclusive, 102, BOOL)                             \
    M(C, PageNumber, 1000, long, (long))                   \
    M(C, Add, 1002, BOOL, (TEXT, BOOL))                    \
    M(C, Delete, 1003, void, (OBJECT))                     \
    M(C, DeleteEx, 1004, void, (OBJECT, BOOL, BOOL, BOOL)) \
    M(C, Renumber, 1005, void, (OBJECT, long))             \
    M(C, CreateEmptySelection, 1006, OBJECT, ())           \
    M(C, Flush, 1007, void, ())                            \
    M(C, OpenPage, 1008, void, (long, BOOL, BOOL, BOOL))

// Almost entirely read-only: Comment, HasVerificationError and CustomString are its only P rows.
// The Time getters return DATE through Result<DATE>.
#define VANTIS_BATCHPAGE_MEMBERS(C, P, G, M, X) \
    VANTIS_PARENT(C, G)                         \
    G(C, Number, 100, long)                     \
    G(C, HasText, 101, BOOL)                    \
    G(C, HasImage, 102, BOOL)                   \
    G(C, HasBlocks, 103, BOOL)                  \
    G(C, IsOpen, 104, BOOL)                     \
    G(C, WhoOpen, 105, TEXT)                    \
    G(C, ImageFileName, 106, TEXT)              \
    G(C, TextFileName, 107, TEXT)               \
    G(C, BoxFileName, 108, TEXT)                \
    G(C, HasError, 109, BOOL)                   \
    G(C, HasAnalysisError, 110, BOOL)           \
    G(C, HasRecognitionError, 111, BOOL)        \
    G(C, HasValidationError, 112, BOOL)         \
    G(C, HasExportError, 113, BOOL)             \
    P(C, Comment, 114, TEXT)                    \
    G(C, ErrorMessage, 115, TEXT)               \
    G(C, WhoCreate, 116, TEXT)                  \
    G(C, CreationTime, 117, DATE)               \
    G(C, WhoRecognize, 118, TEXT)               \
    G(C, RecognitionTime, 119, DATE)            \
    G(C, IsEdited, 120, BOOL)                   \
    G(C, WhoEdit, 121, TEXT)                    \
    G(C, EditionTime, 122, DATE)                \
    G(C, IsExported, 123, BOOL)                 \
    G(C, WhoExport, 124, TEXT)                  \
    G(C, ExportTime, 125, DATE)                 \
    G(C, Index, 126, long)                      \
    G(C, TextTemplateName, 127, TEXT)           \
    G(C, BlockTemplateName, 128, TEXT)          \
    P(C, HasVerificationError, 129, BOOL)       \
    G(C, SymbolsCount, 130, long)               \
    G(C, ErrorsCount, 131, long)                \
    G(C, InvalidCount, 132, long)               \
    G(C, HasUnacceptedEmptyFields, 133, BOOL)   \
    P(C, CustomString, 134, TEXT)               \
    M(C, ClearErrorFlag, 1000, void, ())        \
    M(C, ReloadPageData, 1001, void, ())

// GetProperty_ is named apart from the driver's own GetProperty.
#define VANTIS_PAGESSELECTION_MEMBERS(C, P, G, M, X)                   \
    VANTIS_PARENT(C, G)                                                \
    M(C, Item, 0, OBJECT, (long))                                      \
    G(C, Count, 100, long)                                             \
    M(C, Reset, 1001, void, ())                                        \
    M(C, Add, 1002, void, (long))                                      \
    M(C, AddRange, 1003, void, (long, long))                           \
    M(C, Remove, 1004, void, (long))                                   \
    M(C, FindIndexByNumber, 1005, long, (long))                        \
    X(C, GetProperty_, DISPATCH_METHOD, 1006, "GetProperty", long, ()) \
    M(C, GetNumbersAndTemplates, 1007, void, (VARIANT_PTR, VARIANT_PTR))

// The document group supplies 100 to 105 and the image rows start at 200. ReadSelection fills
// three caller variants, any of which may be null.
#define VANTIS_IMAGEDOC_MEMBERS(C, P, G, M, X)                                    \
    VANTIS_PARENT(C, G)                                                           \
    VANTIS_DOCUMENT(C, P, G)                                                      \
    G(C, ImageWidth, 200, long)                                                   \
    G(C, ImageHeight, 201, long)                                                  \
    G(C, ImageWindow, 202, OBJECT)                                                \
    G(C, ZoomWindow, 203, OBJECT)                                                 \
    G(C, Blocks, 204, OBJECT)                                                     \
    M(C, Close, 1000, void, ())                                                   \
    M(C, Activate, 1001, void, ())                                                \
    M(C, Save, 1002, void, ())                                                    \
    M(C, Analyze, 1100, long, ())                                                 \
    M(C, Read, 1101, long, ())                                                    \
    M(C, ModifyImage, 1102, long, (long))                                         \
    M(C, GetSelection, 1103, OBJECT, ())                                          \
    M(C, SetSelection, 1104, void, (OBJECT))                                      \
    M(C, SaveImage, 1106, void, (TEXT))                                           \
    M(C, SaveImageCopy, 1107, void, (TEXT, long, long, long, BOOL, VARIANT))      \
    M(C, SaveImageCopyExt, 1108, void, (TEXT, long, long, long, OBJECT, VARIANT)) \
    M(C, ReadSelection, 1109, void, (VARIANT_PTR, VARIANT_PTR, VARIANT_PTR))

// The image and the zoom window have the same interface.
#define VANTIS_IMAGEWND_MEMBERS(C, P, G, M, X) \
    VANTIS_PARENT(C, G)                        \
    VANTIS_WINDOW(C, P, G)                     \
    G(C, ImageDocument, 200, OBJECT)           \
    P(C, Zoom, 201, long)                      \
    P(C, ViewOriginX, 202, long)               \
    P(C, ViewOriginY, 203, long)               \
    M(C, Close, 1000, void, ())                \
    M(C, Activate, 1001, void, ())             \
    M(C, GetSelection, 1100, OBJECT, ())       \
    M(C, SetSelection, 1101, void, (OBJECT))
// An alias, not a copy: IVantisZoomWnd expands the image window's own rows. A row added to that
// list therefore appears on both classes with the same identifier.
#define VANTIS_ZOOMWND_MEMBERS VANTIS_IMAGEWND_MEMBERS

// Item at id 0 takes an index and returns one block as an object reference. FindIndexById returns
// a long index, so no object reference is handed out.
#define VANTIS_BLOCKS_MEMBERS(C, P, G, M, X)     \
    VANTIS_PARENT(C, G)                          \
    M(C, Item, 0, OBJECT, (long))                \
    G(C, Count, 100, long)                       \
    M(C, CreateEmptySelection, 1001, OBJECT, ()) \
    M(C, FindIndexById, 1006, long, (long))

// Repeats the first rows of the page selection with the same ids: Item 0, Count 100, and Reset to
// Remove at 1001 to 1004. It has no FindIndexByNumber, GetProperty_ or GetNumbersAndTemplates.
#define VANTIS_BLOCKSSELECTION_MEMBERS(C, P, G, M, X) \
    VANTIS_PARENT(C, G)                               \
    M(C, Item, 0, OBJECT, (long))                     \
    G(C, Count, 100, long)                            \
    M(C, Reset, 1001, void, ())                       \
    M(C, Add, 1002, void, (long))                     \
    M(C, AddRange, 1003, void, (long, long))          \
    M(C, Remove, 1004, void, (long))

// Position and size are writable, while Type, Language, TextType, Id, Index and Applied can only
// be read. GetRects fills four caller variants in one call.
#define VANTIS_BLOCK_MEMBERS(C, P, G, M, X) \
    VANTIS_PARENT(C, G)                     \
    P(C, Left, 100, long)                   \
    P(C, Top, 101, long)                    \
    P(C, Width, 102, long)                  \
    P(C, Height, 103, long)                 \
    G(C, Type, 104, long)                   \
    G(C, Language, 105, TEXT)               \
    G(C, TextType, 106, long)               \
    P(C, Selected, 108, BOOL)               \
    P(C, BarcodeType, 109, long)            \
    G(C, Id, 110, long)                     \
    G(C, Index, 111, long)                  \
    G(C, Applied, 112, BOOL)                \
    P(C, CustomData, 113, long)             \
    P(C, FillColor, 114, long)              \
    M(C, GetRects, 1001, void, (VARIANT_PTR, VARIANT_PTR, VARIANT_PTR, VARIANT_PTR))

// Only Close, Activate and Save share their ids with the other documents. GetRuleError takes an
// index and returns an object reference that the caller must release.
#define VANTIS_TEXTDOC_MEMBERS(C, P, G, M, X)      \
    VANTIS_PARENT(C, G)                            \
    VANTIS_DOCUMENT(C, P, G)                       \
    G(C, TextWindow, 200, OBJECT)                  \
    G(C, Fields, 201, OBJECT)                      \
    M(C, Close, 1000, void, ())                    \
    M(C, Activate, 1001, void, ())                 \
    M(C, Save, 1002, void, ())                     \
    M(C, CheckRules, 1100, void, ())               \
    M(C, GetRuleErrorCount, 1101, long, ())        \
    M(C, GetRuleError, 1102, OBJECT, (long))       \
    M(C, CorrectCertainRuleFields, 1103, void, ()) \
    M(C, GetFieldsAndValues, 1104, void, (VARIANT_PTR, VARIANT_PTR))

// The smallest window list: the shared groups plus TextDocument, Close and Activate.
#define VANTIS_TEXTWND_MEMBERS(C, P, G, M, X) \
    VANTIS_PARENT(C, G)                       \
    VANTIS_WINDOW(C, P, G)                    \
    G(C, TextDocument, 200, OBJECT)           \
    M(C, Close, 1000, void, ())               \
    M(C, Activate, 1001, void, ())

// Fields can be reached by index through Item at id 0 or by name through GetFieldByName. Each
// returns an object reference for the caller.
#define VANTIS_FIELDS_MEMBERS(C, P, G, M, X) \
    VANTIS_PARENT(C, G)                      \
    M(C, Item, 0, OBJECT, (long))            \
    G(C, Count, 100, long)                   \
    M(C, GetFieldByName, 1000, OBJECT, (TEXT))

// Value uses id 0, the automation default-member identifier, and comes back as a VARIANT. Text is
// the only writable property. GetSymbolErrorLevels fills a single caller variant.
#define VANTIS_FIELD_MEMBERS(C, P, G, M, X)                                                \
    VANTIS_PARENT(C, G)                                                                    \
    G(C, Value, 0, VARIANT)                                                                \
    P(C, Text, 100, TEXT)                                                                  \
    G(C, TextDocument, 101, OBJECT)                                                        \
    G(C, Name, 103, TEXT)                                                                  \
    M(C, Activate, 1000, void, ())                                                         \
    M(C, GetSymbolRects, 1002, void, (VARIANT_PTR, VARIANT_PTR, VARIANT_PTR, VARIANT_PTR)) \
    M(C, GetSymbolErrorLevels, 1003, void, (VARIANT_PTR))

// GetMessageA keeps the name the interface has always had.
#define VANTIS_RULEERROR_MEMBERS(C, P, G, M, X)                       \
    G(C, Name, 100, TEXT)                                             \
    X(C, GetMessageA, DISPATCH_PROPERTYGET, 101, "Message", TEXT, ()) \
    G(C, Fields, 102, VARIANT)                                        \
    G(C, Type, 103, long)

// Has no parent rows, and its ids run from 1 to 21 with each used once. In BeforeCloseDocument(n,
// &flag), flag goes out as VARIANT_TRUE or VARIANT_FALSE and, once the call returns, holds TRUE or
// FALSE according to what the receiver left.
#define VANTIS_EVENT_MEMBERS(C, P, G, M, X)                              \
    M(C, OnNewPacket, 1, void, ())                                       \
    M(C, OnAddPage, 2, void, (long))                                     \
    M(C, OnDeletePage, 3, void, (long))                                  \
    M(C, OnChangeTemplate, 4, void, (long))                              \
    M(C, OnOpenWindow, 5, void, (long))                                  \
    M(C, OnCloseWindow, 6, void, (long))                                 \
    M(C, OnChangeWindowPos, 7, void, (long))                             \
    M(C, OnWindowActivate, 8, void, (long))                              \
    M(C, OnChangeOptions, 9, void, ())                                   \
    M(C, OnWaitNewPage, 10, void, (long))                                \
    M(C, OnProcessProgress, 11, void, (long, long, long))                \
    M(C, OnBeginProcess, 12, void, (long))                               \
    M(C, OnEndProcess, 13, void, (long, long))                           \
    M(C, OnChangePage, 14, void, (long, long))                           \
    M(C, OnVantisCommand, 15, void, (long, BOOL_PTR))                    \
    M(C, AfterOpenDocument, 16, void, (long))                            \
    M(C, BeforeCloseDocument, 17, void, (long, BOOL_PTR))                \
    M(C, BeforeSaveDocument, 18, void, (long))                           \
    M(C, OnProcessProgressAfter, 19, void, (long, long, long, BOOL_PTR)) \
    M(C, BeforeCloseWindow, 20, void, (long, BOOL_PTR))                  \
    M(C, BeforeDeletePage, 21, void, (long, BOOL_PTR))

// Keeps only Application from the parent pair, at the same id 2, and has no Parent row. Visible is
// its single property.
#define VANTIS_TOOLBARCONTROL_MEMBERS(C, P, G, M, X) \
    G(C, Application, 2, OBJECT)                     \
    P(C, Visible, 100, BOOL)

// Every wrapper class with its member list.
#define VANTIS_CLASSES(CLASS)                                     \
    CLASS(IVantisApp, VANTIS_APP_MEMBERS)                         \
    CLASS(IVantisSettings, VANTIS_SETTINGS_MEMBERS)               \
    CLASS(IVantisBatchDoc, VANTIS_BATCHDOC_MEMBERS)               \
    CLASS(IVantisBatchWnd, VANTIS_BATCHWND_MEMBERS)               \
    CLASS(IVantisBatchPages, VANTIS_BATCHPAGES_MEMBERS)           \
    CLASS(IVantisBatchPage, VANTIS_BATCHPAGE_MEMBERS)             \
    CLASS(IVantisPagesSelection, VANTIS_PAGESSELECTION_MEMBERS)   \
    CLASS(IVantisImageDoc, VANTIS_IMAGEDOC_MEMBERS)               \
    CLASS(IVantisImageWnd, VANTIS_IMAGEWND_MEMBERS)               \
    CLASS(IVantisZoomWnd, VANTIS_ZOOMWND_MEMBERS)                 \
    CLASS(IVantisBlocks, VANTIS_BLOCKS_MEMBERS)                   \
    CLASS(IVantisBlocksSelection, VANTIS_BLOCKSSELECTION_MEMBERS) \
    CLASS(IVantisBlock, VANTIS_BLOCK_MEMBERS)                     \
    CLASS(IVantisTextDoc, VANTIS_TEXTDOC_MEMBERS)                 \
    CLASS(IVantisTextWnd, VANTIS_TEXTWND_MEMBERS)                 \
    CLASS(IVantisFields, VANTIS_FIELDS_MEMBERS)                   \
    CLASS(IVantisField, VANTIS_FIELD_MEMBERS)                     \
    CLASS(IVantisRuleError, VANTIS_RULEERROR_MEMBERS)             \
    CLASS(IVantisEvent, VANTIS_EVENT_MEMBERS)                     \
    CLASS(IVantisToolbarControl, VANTIS_TOOLBARCONTROL_MEMBERS)
