#include "formats/fleet_plans.h"

#include "formats/channel_plan.h"
#include "formats/outcome_text.h"
#include "platform/file_read.h"

namespace vsk {

std::vector<std::string> FleetPlans::apply(const std::string& name, WorkingData& data) {
  if (!texts_.contains(name) && !unread_.contains(name)) {
    std::string text;
    Outcome read = read_file(folder_ / name, kMaxChannelPlanSize + 1, text);
    if (read.ok() && text.size() > kMaxChannelPlanSize) {
      read = failure(Reason::too_large);
      read.detail = "larger than a channel plan can be";
    }
    read.path = name;
    if (read.ok()) texts_.emplace(name, std::move(text));
    else unread_.emplace(name, std::move(read));
  }
  if (const auto u = unread_.find(name); u != unread_.end()) return {describe(u->second)};

  const PlanRead plan = read_channel_plan(texts_.at(name), data);
  std::vector<std::string> refused;
  for (Outcome o : plan.refused) {
    o.path = name;
    refused.push_back(describe(o));
  }
  if (plan.ok() && !plan.notice.empty() && noticed_.insert(name).second) notices_.push_back(name + ": " + plan.notice);
  return refused;
}

}  // namespace vsk
