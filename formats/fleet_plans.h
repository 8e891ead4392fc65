#pragma once
// Channel plans that a fleet table names per radio in its channels_file
// column: CSV in either layout vsk channels import reads (ours or CHIRP's),
// found from the table's folder. A plan that many radios name is read once.
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "model/outcome.h"

namespace vsk {

struct WorkingData;

inline constexpr std::string_view kChannelsFileColumn = "channels_file";

class FleetPlans {
 public:
  explicit FleetPlans(std::filesystem::path folder) : folder_(std::move(folder)) {}

  // Replaces the channel table of `data` by the plan `name` (a path from
  // the folder), each row checked against the band and channel spacing of
  // `data`. Returns why it was refused, one text per refusal, each naming the
  // plan and the place in it ("r1.csv: line 2, column 3 (Frequency): ...");
  // nothing changes then.
  std::vector<std::string> apply(const std::string& name, WorkingData& data);

  // One line per plan read with columns it does not read, naming them.
  const std::vector<std::string>& notices() const { return notices_; }

 private:
  std::filesystem::path folder_;
  std::map<std::string, std::string> texts_;  // the plans read, by name
  std::map<std::string, Outcome> unread_;     // those that cannot be read
  std::set<std::string> noticed_;
  std::vector<std::string> notices_;
};

}  // namespace vsk
