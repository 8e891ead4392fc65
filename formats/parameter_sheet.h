#pragma once
// A parameter set as a readable sheet, with the labels of the screens.
#include <string>

namespace vsk {

struct WorkingData;

// Identification, device options, channels and job data, one value a line
// (UTF-8).
std::string parameter_sheet(const WorkingData& data);

}  // namespace vsk
