/*
 * Builds adapter lists shaped like the Windows adapter structures from the Linux getifaddrs list,
 * and also reports the host name and formats socket addresses. GetMAC and GetAddresses walk the
 * interface entries through ForEachInterface and merge entries that share an interface name into
 * one adapter through ByName. They keep the results in deques owned by g_info and g_addresses, so
 * the returned pointers stay valid until the next call or FreeData. Deques are used because
 * emplace_back does not move existing elements, and the Next and address pointers rely on that.
 * GetMAC frees both lists first, while GetAddresses replaces only the address list.
 */
#include "QorNetUtils.h"

#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <deque>
#include <memory>

namespace QorNet::Utils {

namespace {

// Host names are cut to this many characters after the domain part is dropped.
const int kMachineNameLength = 15;
// The size the formatted address must fit, terminator included, so AddressToString keeps at most
// 64 characters.
const size_t kAddressTextSize = 65;

// What the held lists point into.
struct AdapterInfoList {
    std::deque<ADAPTER_INFO> adapters;
};
struct AdapterAddressList {
    std::deque<ADAPTER_ADDRESSES> adapters;
    // Unicast entries and the socket addresses they point to live here, so the adapter structures
    // hold only pointers into this storage.
    std::deque<ADAPTER_UNICAST_ADDRESS> addresses;
    std::deque<sockaddr_storage> sockaddrs;
};

// Owns the storage behind the last list GetMAC returned; FreeData and the next GetMAC reset it.
std::unique_ptr<AdapterInfoList> g_info;
std::unique_ptr<AdapterAddressList> g_addresses;

template <size_t N>
void CopyText(char (&target)[N], const char* text) {
    // Adapter names longer than the field are cut, the way the system's own call cuts them.
    const char* source = text ? text : "";
    // At most N-1 bytes are copied and the rest is zeroed, so the field always ends in a
    // terminator; a null text gives an empty field.
    const size_t length = strnlen(source, N - 1);
    std::memset(target, 0, N);
    std::memcpy(target, source, length);
}

int PrefixLength(const sockaddr* mask) {
    if (!mask)
        return 0;
    const unsigned char* bytes = nullptr;
    size_t size = 0;
    if (mask->sa_family == AF_INET) {
        bytes = reinterpret_cast<const unsigned char*>(
            &reinterpret_cast<const sockaddr_in*>(mask)->sin_addr);
        size = 4;
    } else if (mask->sa_family == AF_INET6) {
        bytes = reinterpret_cast<const unsigned char*>(
            &reinterpret_cast<const sockaddr_in6*>(mask)->sin6_addr);
        size = 16;
    }
    int bits = 0;
    for (size_t i = 0; i < size; ++i)
        bits += __builtin_popcount(bytes[i]);
    return bits;
}

/// Runs `visit` over the system's interface entries; false with the reason when it cannot
/// tell.
template <class Visit>
bool ForEachInterface(Visit visit, CString& reason) {
    ifaddrs* all = nullptr;
    if (getifaddrs(&all) != 0) {
        reason = std::strerror(errno);
        return false;
    }
    // Entries without a name are skipped. The list is freed after all visits, so visit must copy
    // anything it keeps.
    for (ifaddrs* entry = all; entry; entry = entry->ifa_next)
        if (entry->ifa_name)
            visit(*entry);
    freeifaddrs(all);
    return true;
}

// Finds the adapter by name or appends a new one. Appending links the previous last adapter's Next
// to it.
template <class Adapter>
Adapter& ByName(std::deque<Adapter>& adapters, const char* name) {
    for (Adapter& a : adapters)
        if (std::strcmp(a.AdapterName, name) == 0)
            return a;
    Adapter& added = adapters.emplace_back();
    CopyText(added.AdapterName, name);
    if (adapters.size() > 1)
        adapters[adapters.size() - 2].Next = &added;
    return added;
}

}  // namespace

void FreeData() {
    g_info.reset();
    g_addresses.reset();
}

// Lists non-loopback adapters that have a hardware address, each with its first IPv4 address and
// mask. Returns 1 and sets list, or 0 with list null when enumeration fails or no adapter
// qualifies. The error text is not filled.
int GetMAC(ADAPTER_INFO*& list, CString* /*error*/) {
    FreeData();
    list = nullptr;
    auto held = std::make_unique<AdapterInfoList>();
    CString reason;
    const bool told = ForEachInterface(
        [&](const ifaddrs& entry) {
            if ((entry.ifa_flags & IFF_LOOPBACK) || !entry.ifa_addr)
                return;
            if (entry.ifa_addr->sa_family == AF_PACKET) {
                const auto* link = reinterpret_cast<const sockaddr_ll*>(entry.ifa_addr);
                ADAPTER_INFO& a = ByName(held->adapters, entry.ifa_name);
                a.Index = static_cast<DWORD>(link->sll_ifindex);
                a.AddressLength = std::min<UINT>(link->sll_halen, sizeof a.Address);
                std::memcpy(a.Address, link->sll_addr, a.AddressLength);
            } else if (entry.ifa_addr->sa_family == AF_INET) {
                ADAPTER_INFO& a = ByName(held->adapters, entry.ifa_name);
                // Only the first IPv4 address of an interface is kept; later ones are ignored.
                if (a.IpAddress[0])
                    return;
                char host[NI_MAXHOST] = {};
                if (getnameinfo(entry.ifa_addr, sizeof(sockaddr_in), host, sizeof host, nullptr, 0,
                                NI_NUMERICHOST) == 0)
                    CopyText(a.IpAddress, host);
                if (entry.ifa_netmask && getnameinfo(entry.ifa_netmask, sizeof(sockaddr_in), host,
                                                     sizeof host, nullptr, 0, NI_NUMERICHOST) == 0)
                    CopyText(a.IpMask, host);
            }
        },
        reason);
    // Only adapters with a hardware address count.
    std::erase_if(held->adapters, [](const ADAPTER_INFO& a) { return a.AddressLength == 0; });
    // Links are rebuilt here because erase_if can shift elements and leave earlier Next pointers
    // stale.
    for (size_t i = 0; i < held->adapters.size(); ++i)
        held->adapters[i].Next = i + 1 < held->adapters.size() ? &held->adapters[i + 1] : nullptr;
    // On failure held is dropped, and both lists were already freed at the start, so nothing stays
    // held.
    if (!told || held->adapters.empty())
        return 0;
    g_info = std::move(held);
    list = &g_info->adapters.front();
    return 1;
}

// Lists every named interface, loopback included, with its flags, index, up to 8 bytes of hardware
// address, and each IPv4 and IPv6 address with its prefix length. Unlike GetMAC, it reports why
// enumeration failed through error.
int GetAddresses(ADAPTER_ADDRESSES*& list, CString* error) {
    list = nullptr;
    auto held = std::make_unique<AdapterAddressList>();
    CString reason;
    const bool told = ForEachInterface(
        [&](const ifaddrs& entry) {
            // The adapter is created even for entries without an address, so an interface can
            // appear with no addresses. Flags from the interface's last entry win.
            ADAPTER_ADDRESSES& a = ByName(held->adapters, entry.ifa_name);
            a.Flags = entry.ifa_flags;
            if (!entry.ifa_addr)
                return;
            const int family = entry.ifa_addr->sa_family;
            if (family == AF_PACKET) {
                const auto* link = reinterpret_cast<const sockaddr_ll*>(entry.ifa_addr);
                a.IfIndex = static_cast<DWORD>(link->sll_ifindex);
                a.PhysicalAddressLength = std::min<DWORD>(link->sll_halen, 8);
                std::memcpy(a.PhysicalAddress, link->sll_addr, a.PhysicalAddressLength);
                return;
            }
            if (family != AF_INET && family != AF_INET6)
                return;
            // The address is copied into held storage because the ifaddrs list is freed after
            // enumeration.
            sockaddr_storage& copy = held->sockaddrs.emplace_back();
            const size_t length = family == AF_INET ? sizeof(sockaddr_in) : sizeof(sockaddr_in6);
            std::memcpy(&copy, entry.ifa_addr, length);
            ADAPTER_UNICAST_ADDRESS& address = held->addresses.emplace_back();
            address.Address.lpSockaddr = reinterpret_cast<sockaddr*>(&copy);
            address.Address.iSockaddrLength = static_cast<int>(length);
            address.OnLinkPrefixLength = static_cast<BYTE>(PrefixLength(entry.ifa_netmask));
            // Appends at the tail so addresses keep the order getifaddrs returned.
            ADAPTER_UNICAST_ADDRESS** tail = &a.FirstUnicastAddress;
            while (*tail)
                tail = &(*tail)->Next;
            *tail = &address;
            // An interface with no packet entry seen yet gets its index by name; a later packet
            // entry overwrites it.
            if (!a.IfIndex)
                a.IfIndex = if_nametoindex(entry.ifa_name);
        },
        reason);
    // The previous address list is dropped even when this call fails.
    g_addresses.reset();
    if (!told) {
        if (error)
            error->Format("%s", reason.GetString());
        return 0;
    }
    if (held->adapters.empty())
        return 0;
    g_addresses = std::move(held);
    list = &g_addresses->adapters.front();
    return 1;
}

int GetMachineName(CString* name, CString* /*error*/) {
    char host[HOST_NAME_MAX + 1] = {};
    CString text;
    // Passing one byte less keeps the zeroed last byte as a terminator even when the name is
    // truncated.
    if (gethostname(host, sizeof host - 1) == 0) {
        text = host;
        const int dot = text.Find('.');
        if (dot >= 0)
            text = text.Left(dot);
        text = text.Left(kMachineNameLength);
    }
    if (name)
        *name = text;
    return 1;
}

CString AddressToString(SOCKET_ADDRESS& address) {
    const sockaddr* sa = address.lpSockaddr;
    if (!sa || address.iSockaddrLength <= 0)
        return CString();
    int port = 0;
    if (sa->sa_family == AF_INET &&
        address.iSockaddrLength >= static_cast<int>(sizeof(sockaddr_in)))
        port = ntohs(reinterpret_cast<const sockaddr_in*>(sa)->sin_port);
    else if (sa->sa_family == AF_INET6 &&
             address.iSockaddrLength >= static_cast<int>(sizeof(sockaddr_in6)))
        port = ntohs(reinterpret_cast<const sockaddr_in6*>(sa)->sin6_port);
    else
        return CString();
    char host[NI_MAXHOST] = {};
    if (getnameinfo(sa, static_cast<socklen_t>(address.iSockaddrLength), host, sizeof host, nullptr,
                    0, NI_NUMERICHOST) != 0)
        return CString();
    CString text;
    if (port == 0)
        text = host;
    else if (sa->sa_family == AF_INET6)
        text.Format("[%s]:%d", host, port);
    else
        text.Format("%s:%d", host, port);
    return text.Left(static_cast<int>(kAddressTextSize) - 1);
}

}  // namespace QorNet::Utils
