#pragma once

// The ODBC API for the database classes. unixODBC's headers bring their own copies of the
// Windows scalar types, which clash with ours; this header tells them ours are already there
// and supplies the few they still need. Include it instead of <sql.h> and never from inc/.
#include "MessageTarget.h"  // the system's one HWND, which odbcinst.h names
#include "WinTypes.h"

#ifndef ALREADY_HAVE_WINDOWS_TYPE
#define ALREADY_HAVE_WINDOWS_TYPE 1
#endif
typedef char CHAR;
typedef unsigned short WCHAR;
typedef signed char SCHAR;
typedef SCHAR SQLSCHAR;
typedef unsigned char UCHAR;
typedef int SDWORD;
typedef unsigned int UDWORD;
typedef short SWORD;
typedef unsigned short UWORD;
typedef long SLONG;
typedef short SSHORT;
typedef unsigned short USHORT;
typedef double SDOUBLE;
typedef double LDOUBLE;
typedef float SFLOAT;
typedef void* PTR;
typedef short RETCODE;
typedef void* SQLHWND;
typedef DWORD* LPDWORD;
typedef WCHAR* LPWSTR;
typedef const WCHAR* LPCWSTR;
#ifndef SQL_API
#define SQL_API
#endif

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>
#include <odbcinst.h>

static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "the wide ODBC calls take UTF-16");
