// engine/host/web_pages: web pages the host opens for the game (its web view on a phone).
//
//   engine::IsWebAddress(url)           http(s) address without blanks or control characters
//   engine::OpenInBrowser(url)          the desktop browser (xdg-open, no shell), off the main thread
#pragma once

#include <string>

namespace engine {

bool IsWebAddress(const std::string& url);
void OpenInBrowser(const std::string& url);

}  // namespace engine
