#pragma once
// Whether the machine can reach the network outside it, decided without
// sending anything: a UDP socket is connected (which only asks the kernel
// for a route and a source address) to a public address, IPv4 then IPv6.
// A route whose source address is a loopback or link-local address does not
// count.

namespace platform {

bool hasUsableNetworkRoute();

}  // namespace platform
