#pragma once
// Opening a web page in the desktop's browser.

#include <string>

namespace plat {

// Whether `address` is a web address the launcher may hand on: "http://" or
// "https://" (in any case), a host, and no blanks or control characters.
bool IsWebAddress(const std::string& address);

// Opens the page through `xdg-open` (found on $PATH) with an argument vector,
// never through a shell, and does not wait for it. False for an address
// IsWebAddress refuses or when there is no opener.
bool OpenWebAddress(const std::string& address);

}  // namespace plat
