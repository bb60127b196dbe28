#pragma once

#include <functional>

#include "CString.h"
#include "QorNetExport.h"

/// The operator's log-in object of this system, created by the network client under its
/// ProgID. It checks an operator by opening a connection to the database with the operator's
/// own login and password (the server checks them), then reads the operator's id from the
/// users table. Server and database come from the connection settings unless the silent
/// log-in names them.
///
/// Its members, called by name: Login(type, station) asks the operator through the prompt;
/// SilentLogin(type, station, login, password, server, database) takes them as given. Both
/// return a result object with the properties Authorized, Cancelled, ErrorCode, ErrorText,
/// ServerName, DBName, DriverDB, SQLLogin, SQLPassword, UserID, UserLogin and UserPassword.
namespace CAuthorizer {

/// The ProgID under which the network client creates the log-in object.
inline constexpr char kProgID[] = "LUM55AuthorizerModule.CAuthorization";

/// Asks the operator for login and password; false when the operator cancelled.
using Prompt = std::function<bool(CString& login, CString& password)>;

/// Installs the prompt Login uses. Without one, a program with windows asks in the log-in
/// dialog, and one without windows gets the answer "cancelled".
QOR_NET_API void SetPrompt(Prompt prompt);
/// Registers the object under the client's ProgID unless something is registered there.
QOR_NET_API void Register();

}  // namespace CAuthorizer
