#pragma once
// The host in a browser: the desktop host, except that a shared picture is
// offered as a download (a page has no pictures folder of its own).

#include <string>

#include "host/DesktopHost.h"

namespace program {

class WebHost : public host::DesktopHost {
  public:
    void sharePhoto(const std::string& path) override;
};

}  // namespace program
