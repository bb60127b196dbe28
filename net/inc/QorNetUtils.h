#pragma once

// The machine's network identity: its adapters with their hardware and IP addresses, its name,
// and the text of a socket address. The adapter lists stay with the library until FreeData or
// the next call of the same kind; calls from several threads at once are not supported.
#include <sys/socket.h>

#include "CString.h"
#include "QorNetExport.h"
#include "WinTypes.h"

namespace QorNet::Utils {

/// A socket address and its length, as the adapter lists hand them out.
struct SOCKET_ADDRESS {
    sockaddr* lpSockaddr = nullptr;
    int iSockaddrLength = 0;
};

/// A network adapter with a hardware address (the loopback has none), its first IPv4 address
/// and mask in dotted form (empty when it has none).
struct ADAPTER_INFO {
    ADAPTER_INFO* Next = nullptr;
    char AdapterName[260] = {};
    DWORD Index = 0;
    UINT AddressLength = 0;
    BYTE Address[8] = {};
    char IpAddress[16] = {};
    char IpMask[16] = {};
};

/// One IP address of an adapter and the length of its network prefix.
struct ADAPTER_UNICAST_ADDRESS {
    ADAPTER_UNICAST_ADDRESS* Next = nullptr;
    SOCKET_ADDRESS Address;
    BYTE OnLinkPrefixLength = 0;
};

/// A network adapter, the loopback included, with all its IP addresses.
struct ADAPTER_ADDRESSES {
    ADAPTER_ADDRESSES* Next = nullptr;
    char AdapterName[260] = {};
    DWORD IfIndex = 0;
    DWORD Flags = 0;  // the system's interface flags (up, loopback, ...)
    DWORD PhysicalAddressLength = 0;
    BYTE PhysicalAddress[8] = {};
    ADAPTER_UNICAST_ADDRESS* FirstUnicastAddress = nullptr;
};

/// Frees both held lists.
QOR_NET_API void FreeData();
/// The adapters that have a hardware address. 1 with the list (frees both held lists first);
/// 0 with a null list when the system cannot tell or there is no such adapter.
QOR_NET_API int GetMAC(ADAPTER_INFO*& list, CString* error = nullptr);
/// Every adapter with its addresses (replaces the held address list). 1 with the list; 0 with
/// a null list when there is no adapter, or when the system cannot tell (then with the reason
/// in the error text).
QOR_NET_API int GetAddresses(ADAPTER_ADDRESSES*& list, CString* error = nullptr);
/// The short host name (up to the first dot), at most 15 characters; empty when the system
/// cannot tell. Always 1.
QOR_NET_API int GetMachineName(CString* name, CString* error = nullptr);
/// The numeric text of the address, with ":port" (IPv6 in brackets) when it carries a port;
/// empty when it cannot be converted.
QOR_NET_API CString AddressToString(SOCKET_ADDRESS& address);

}  // namespace QorNet::Utils
