/*
 * Asks the kernel which source address it would use for a public destination and judges the
 * connection by that address. IPv6 is tried only if IPv4 gives no usable source, so either one is
 * enough. A usable source does not prove that the far end answers.
 */
#include "platform/common/NetworkRoute.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace platform {
namespace {

// Connects a UDP socket to the address and reads back the source address the
// kernel chose. Nothing is sent: connect() on a datagram socket only sets
// the default destination.
bool routedSource(const sockaddr* to, socklen_t toLength, sockaddr_storage& source) {
    const int fd = socket(to->sa_family, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    // This fails when the kernel has no route to the address, and that family then counts as
    // unusable.
    bool ok = connect(fd, to, toLength) == 0;
    socklen_t length = sizeof source;
    if (ok) ok = getsockname(fd, reinterpret_cast<sockaddr*>(&source), &length) == 0;
    close(fd);
    return ok;
}

bool usableIPv4() {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(53);
    inet_pton(AF_INET, "1.1.1.1", &to.sin_addr);
    sockaddr_storage source{};
    if (!routedSource(reinterpret_cast<const sockaddr*>(&to), sizeof to, source)) return false;
    // In host order the first octet is the top byte: 0x7F000001 >> 24 is 127, loopback, and
    // 0xA9FE0307 >> 16 is 0xA9FE, link-local.
    const uint32_t a = ntohl(reinterpret_cast<const sockaddr_in&>(source).sin_addr.s_addr);
    const bool loopback = (a >> 24) == 127;
    const bool linkLocal = (a >> 16) == 0xA9FE;  // 169.254/16
    return a != 0 && !loopback && !linkLocal;
}

bool usableIPv6() {
    sockaddr_in6 to{};
    to.sin6_family = AF_INET6;
    to.sin6_port = htons(53);
    inet_pton(AF_INET6, "2606:4700:4700::1111", &to.sin6_addr);
    sockaddr_storage source{};
    if (!routedSource(reinterpret_cast<const sockaddr*>(&to), sizeof to, source)) return false;
    const in6_addr& a = reinterpret_cast<const sockaddr_in6&>(source).sin6_addr;
    return !IN6_IS_ADDR_UNSPECIFIED(&a) && !IN6_IS_ADDR_LOOPBACK(&a) && !IN6_IS_ADDR_LINKLOCAL(&a);
}

}  // namespace

bool hasUsableNetworkRoute() {
    return usableIPv4() || usableIPv6();
}

}  // namespace platform
