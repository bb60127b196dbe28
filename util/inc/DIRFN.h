#pragma once

#include <vector>

#include "CString.h"
#include "MessageTarget.h"
#include "QorUtilExport.h"

// Special folder identifiers of GetSpecialFolder; they map onto the XDG folders.
#ifndef CSIDL_DESKTOP
#define CSIDL_DESKTOP 0x0000
#define CSIDL_PERSONAL 0x0005
#define CSIDL_MYMUSIC 0x000d
#define CSIDL_MYVIDEO 0x000e
#define CSIDL_DESKTOPDIRECTORY 0x0010
#define CSIDL_APPDATA 0x001a
#define CSIDL_LOCAL_APPDATA 0x001c
#define CSIDL_INTERNET_CACHE 0x0020
#define CSIDL_COMMON_APPDATA 0x0023
#define CSIDL_MYPICTURES 0x0027
#define CSIDL_PROFILE 0x0028
#endif

/// Folder functions. Paths are 1251 text; '\' and '/' both separate. Functions with a
/// `CString* error` put their messages in front of it (null: no text wanted). Recursive delete,
/// copy and move never follow symbolic links: a link is removed or copied as a link.
class QOR_UTIL_API DIRFN {
public:
    /// with_slash non-zero: a trailing backslash added unless there is one (empty: ".\");
    /// 0: one trailing backslash removed (empty: ".").
    static CString IOSlash(CString path, int with_slash);
    /// 1 when the path is an accessible folder.
    static int IsDirectoryExist(CString path);
    /// Whether the path exists (file or folder).
    static bool IsFileExists(const CString& path);
    static CString GetCWD();
    /// Changes the working folder; `error` is replaced on failure. Drive letters do not exist
    /// here, so a path that names one fails.
    static bool ChangeCWD(const char* path, CString& error);
    /// True when a file can be created in the working folder.
    static bool AdminRightsNeeded();

    /// Creates every missing folder of the path.
    static int CreateDirectoryA(CString path, CString* error);
    static bool CreateDirWithCheck(const CString& path);
    /// Whether the path exists (or, with `create`, was created); `error` gets the system's reason.
    static bool CheckDirAndCreate(CString path, CString& error, bool create);
    /// Creates documents/QRO/<year>/<name> (year -1: this year) and leaves it in `path`.
    static bool CreateBaseDir(const char* name, int year, CString& path, CString& error);

    /// Deletes the folder and everything in it; `normal_attributes` makes read-only entries
    /// deletable first.
    static int DeleteDirectory(CString path, int normal_attributes, CString* error);
    /// Looks for a folder named `name` (case ignored) in `root`, and below it when `recursive`.
    static int FindDirectory(CString root, CString name, int& found, int recursive, CString* error);
    /// Counts the entries of `folder` that match `mask` and are not folders.
    static int GetFileAmountInDirectory(CString folder, long& count, CString mask, int recursive,
                                        CString* error);

    /// Copies the tree of `source` into `target` (flags: 1 overwrite, 2 make targets writable).
    /// A target inside the source is refused. With `progress`, message 3403 after each file.
    static int CopyDirectory(CString source, CString target, long flags, HWND progress,
                             CString* error);
    /// Copies the tree and then deletes the source (flag 8: make its entries deletable).
    static int RenameDirectory(CString source, CString target, long flags, HWND progress,
                               CString* error);

    /// The user's documents folder, created when missing; empty when it cannot be had.
    static CString GetMyDocumentPath();
    /// The temporary folder with a trailing separator.
    static CString GetTemporaryPath();
    /// csidl -1: the temporary folder; else the XDG folder of the identifier (created). Always 1.
    static int GetSpecialFolder(CString& path, long csidl);
    /// special folder / sub_path / `length` random characters (not created). Always 1.
    static int GetRandomDirectory(CString& path, CString sub_path, unsigned int length, long csidl);
    /// Does nothing; 0.
    static int GetRandomFileName(CString& name, CString sub_path, unsigned int length, long csidl);
    /// Lets the user pick a folder (needs the GUI); false on cancel.
    static bool SelectDirectory(CString& path, const char* title, bool include_files);
    /// The regular files directly in the folder, as names or full paths.
    static std::vector<CString> FileList(const CString& folder, bool names_only);
    /// The same, for files whose full path matches `pattern` (ECMAScript) as a whole; an invalid
    /// pattern gives no files.
    static std::vector<CString> FileListSelect(const CString& folder, const CString& pattern,
                                               bool names_only);
};
