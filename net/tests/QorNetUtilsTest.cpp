/*
 * Checks the network helpers against the live host: formatting socket addresses of both IP
 * families as text, the short machine name, and the adapter and hardware-adapter lists from
 * GetAddresses and GetMAC. Each list test calls FreeData after it has walked its list.
 */
#include "QorNetUtils.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <net/if.h>
#include <netinet/in.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <string>

namespace {

using namespace QorNet::Utils;

// Builds a zeroed sockaddr_storage for the test table. Any family other than AF_INET is laid out
// as sockaddr_in6 but keeps the family it was given, so the AF_UNIX case carries an IPv6 body
// under a non-IP family.
sockaddr_storage Address(int family, const char* text, int port) {
    sockaddr_storage storage{};
    if (family == AF_INET) {
        auto* in = reinterpret_cast<sockaddr_in*>(&storage);
        in->sin_family = AF_INET;
        in->sin_port = htons(static_cast<uint16_t>(port));
        inet_pton(AF_INET, text, &in->sin_addr);
    } else {
        auto* in6 = reinterpret_cast<sockaddr_in6*>(&storage);
        in6->sin6_family = static_cast<sa_family_t>(family);
        in6->sin6_port = htons(static_cast<uint16_t>(port));
        inet_pton(AF_INET6, text, &in6->sin6_addr);
    }
    return storage;
}

}  // namespace

// The table expects a port of 0 to print the address alone, and a nonzero port to be appended
// after a colon, with IPv6 text put in brackets. For example, fe80::1 with port 80 gives
// [fe80::1]:80.
TEST(QorNetUtils, AddressToStringGivesTheNumericAddressAndAPortWhenThereIsOne) {
    // clang-format off
    struct Case { int family; const char* address; int port; int length; const char* text; } cases[] = {
        {AF_INET, "127.0.0.1", 0, sizeof(sockaddr_in), "127.0.0.1"},
        {AF_INET, "10.1.2.3", 5000, sizeof(sockaddr_in), "10.1.2.3:5000"},
        {AF_INET6, "::1", 0, sizeof(sockaddr_in6), "::1"},
        {AF_INET6, "fe80::1", 80, sizeof(sockaddr_in6), "[fe80::1]:80"},
        {AF_INET, "10.1.2.3", 0, 4, ""},                    // shorter than the address
        {AF_UNIX, "::1", 0, sizeof(sockaddr_in6), ""},      // not an IP address
    };
    // clang-format on
    for (const Case& c : cases) {
        sockaddr_storage storage = Address(c.family, c.address, c.port);
        // The length comes from the case rather than the family, so a length of 4 tests that an
        // address shorter than its family's structure formats as empty.
        SOCKET_ADDRESS address{reinterpret_cast<sockaddr*>(&storage), c.length};
        EXPECT_EQ(AddressToString(address), c.text) << c.address << " " << c.port;
    }
    // A default-constructed SOCKET_ADDRESS is expected to format as the empty string too.
    SOCKET_ADDRESS none;
    EXPECT_EQ(AddressToString(none), "");
}

TEST(QorNetUtils, MachineNameIsTheShortHostName) {
    char host[HOST_NAME_MAX + 1] = {};
    // The buffer is one byte larger than HOST_NAME_MAX and gethostname gets one byte less than its
    // size, so the last zero always terminates the name.
    ASSERT_EQ(gethostname(host, sizeof host - 1), 0);
    std::string expected(host);
    // Keeps the text before the first dot, then at most 15 characters. For example,
    // build-server-number-one.lan becomes build-server-nu. When there is no dot, find gives npos
    // and the whole name is kept.
    expected = expected.substr(0, expected.find('.')).substr(0, 15);
    // Starting from "old" shows that GetMachineName replaces the string's contents.
    CString name = "old";
    EXPECT_EQ(GetMachineName(&name), 1);
    EXPECT_EQ(name, expected.c_str());
    // A null output pointer is still expected to return 1.
    EXPECT_EQ(GetMachineName(nullptr), 1);
}

TEST(QorNetUtils, AddressListHoldsTheLoopbackAndIsReplacedByTheNextCall) {
    ADAPTER_ADDRESSES* list = nullptr;
    CString error;
    ASSERT_EQ(GetAddresses(list, &error), 1) << error.GetString();
    ASSERT_NE(list, nullptr);
    bool loopback = false;
    // Walks every adapter and each of its unicast addresses. For the IPv4 loopback it expects the
    // loopback flag, a prefix of 8 and a positive interface index.
    for (ADAPTER_ADDRESSES* a = list; a; a = a->Next)
        for (ADAPTER_UNICAST_ADDRESS* u = a->FirstUnicastAddress; u; u = u->Next)
            if (AddressToString(u->Address) == "127.0.0.1") {
                loopback = true;
                EXPECT_TRUE(a->Flags & IFF_LOOPBACK);
                EXPECT_EQ(u->OnLinkPrefixLength, 8);
                EXPECT_GT(a->IfIndex, 0u);
            }
    EXPECT_TRUE(loopback);
    ADAPTER_ADDRESSES* again = nullptr;
    EXPECT_EQ(GetAddresses(again, &error), 1);  // the first list is freed, not leaked
    // Releases the list that came from the second call.
    FreeData();
}

TEST(QorNetUtils, HardwareAdapterListLeavesOutTheLoopback) {
    ADAPTER_INFO* list = nullptr;
    const int got = GetMAC(list, nullptr);
    // A host with no hardware adapter may return 0 with a null list. The test only requires that
    // success and a non-null list come together.
    EXPECT_EQ(got == 1, list != nullptr);
    for (ADAPTER_INFO* a = list; a; a = a->Next) {
        // The loopback adapter must be left out, and each hardware address must fill between one
        // byte and the whole Address array.
        EXPECT_STRNE(a->AdapterName, "lo");
        EXPECT_GT(a->AddressLength, 0u);
        EXPECT_LE(a->AddressLength, sizeof a->Address);
    }
    FreeData();
}
