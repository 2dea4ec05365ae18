#pragma once
// A receiver that writes down every event sent to it, and the per-frame
// update when it is the dispatcher's default target.

#include <cstdio>
#include <string>
#include <vector>

#include "Src/container.h"

class TEventRecorder : public TPanel {
 public:
  void HandleEvent(const TUIEvent& event) override {
    char text[64];
    if (event.Category() == kEventCategoryKey) {
      std::snprintf(text, sizeof text, "%x %d", static_cast<unsigned>(event.code), event.a);
    } else {
      std::snprintf(text, sizeof text, "%x", static_cast<unsigned>(event.code));
    }
    events.push_back(text);
    TPanel::HandleEvent(event);
  }
  void OnRefresh() override { ++updates; }

  // The events of one category only.
  std::vector<std::string> Only(const char* prefix) const {
    std::vector<std::string> out;
    for (const std::string& e : events)
      if (e.rfind(prefix, 0) == 0) out.push_back(e);
    return out;
  }

  std::vector<std::string> events;
  int updates = 0;
};
