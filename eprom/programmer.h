#pragma once
// One EPROM programmer, whatever link it hangs on: set up, choose the EPROM
// type, blank check, program, read. Each implementation drives its link over
// a port or the port's simulated twin; every wait goes through the clock it
// was opened with, and each cell done is told to the caller, whose callback
// may throw to stop the work there (a noted signal, say). The burn, read and
// verify sequences that vsk and the editor's menus share run over this.
#include <cstdint>
#include <functional>

#include "eprom/eprom_type.h"
#include "model/working_image.h"
#include "platform/clock.h"

namespace vsk {

// How a run over cells ended.
struct CellRun {
  enum class Status { done, timeout, line_error, mismatch };
  Status status = Status::done;
  std::uint16_t address = 0;  // where it stopped; the last cell when done
};

// Told after each cell with its address.
using CellDone = std::function<void(std::uint16_t address)>;
// Told before each try of a set-up: the try (from 1), how many there are, and
// the longest the set-up waits for a programmer that never answers.
using SetUpTry = std::function<void(int attempt, int attempts, Micros longest)>;

class Programmer {
 public:
  virtual ~Programmer() = default;

  // Brings the programmer to work with `type`; false when it does not answer.
  virtual bool set_up(const EpromType& type, const SetUpTry& told) = 0;
  // Set up and answering since.
  virtual bool ready() const = 0;
  // Tells a programmer that was set up another type; false when it does not
  // confirm it. The type is the one used from now on either way.
  virtual bool choose_type(const EpromType& type) = 0;
  // The whole chip blank, by the programmer's own test.
  virtual bool blank_check() = 0;
  // Programs the image's cells from address 0 up, in order; done only when
  // every cell read back as it was sent.
  virtual CellRun program(const EpromImage& image, const CellDone& done) = 0;
  // Reads cells first..last, in order, into `image`; a time-out or a byte
  // that came with a line error ends the run there.
  virtual CellRun read(EpromImage& image, std::uint16_t first, std::uint16_t last, const CellDone& done) = 0;
  // Between operations, and after one that stopped: the PS 852 all off.
  virtual void rest() {}
  // Every cell 0xFF, where the chip is a simulated one; false for a real
  // EPROM, which is erased under UV light outside any programmer.
  virtual bool erase() { return false; }
  // Lets go of the device: the link closed, a simulated chip written back to
  // its file. DeviceError when that fails.
  virtual void finish() = 0;
};

}  // namespace vsk
