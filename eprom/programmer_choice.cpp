#include "eprom/programmer_choice.h"

#include <stdexcept>

#include "eprom/programmer_device.h"
#include "eprom/sim/sim_device.h"
#include "platform/interrupt.h"
#include "eprom/sim/sim_device.h"
#include "eprom/sim/sim_eprom.h"
#include "platform/port_error.h"

namespace vsk {

ProgrammerChoice choose_programmer(std::string_view kind, std::string_view port, const EpromTypeChoice& type,
                                   const SetupRecord& setup, const Settings& settings) {
  ProgrammerChoice choice;
  choice.ps852 = kind.empty() ? setup.programmer_kind == 1 : kind == "ps852";
  choice.device = !port.empty() ? std::string(port) : choice.ps852 ? settings.parallel_device : settings.serial_device;
  choice.type = type;
  return choice;
}

std::string programmer_label(const ProgrammerChoice& choice) {
  std::string type(choice.type.name);
  while (!type.empty() && type.back() == ' ') type.pop_back();
  return type + " on the " + (choice.ps852 ? "PS 852" : "serial programmer") + " at " + choice.device;
}

std::filesystem::path erase_simulated_eprom(const std::string& device) {
  std::string error;
  const auto sim = sim::parse_sim_device(device, error);
  if (!sim) throw sim::BadSimOption(error);
  save_sim_eprom(sim::SimEprom{}, sim->eprom_file);
  return sim->eprom_file;
}

ProgrammerRun run_on_programmer(const ProgrammerChoice& choice, const SerialJob& serial, const Ps852Job& ps852,
                                const JobProgress& progress, const WarningSink& warn) {
  ProgrammerRun run;
  try {
    if (choice.ps852) {
      Ps852Programmer p(choice.device, choice.type.ps852_index);
      run.result = ps852(p.link(), progress);
      p.finish();
    } else {
      SerialProgrammer p(choice.device, warn);
      run.result = serial(p.link(), choice.type.serial_code, progress);
      p.finish();
    }
  } catch (const Interrupted& e) {
    // Stopped before the job's own steps began.
    run.result = {JobStatus::interrupted, 0, e.signal, false};
  } catch (const PortError& e) {
    run.device = ProgrammerRun::Device::unreachable;
    run.device_error = e.what();
  } catch (const sim::BadSimOption& e) {
    run.device = ProgrammerRun::Device::bad_name;
    run.device_error = e.what();
  } catch (const std::runtime_error& e) {
    // The simulated chip's file.
    run.device = ProgrammerRun::Device::failed;
    run.device_error = e.what();
  }
  return run;
}

}  // namespace vsk
