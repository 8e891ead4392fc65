#pragma once
// Writing files so that a failure never leaves a truncated file where a good
// one was: the bytes go to a temporary file in the same folder, which is
// flushed and then renamed over the target. Files that belong together are
// replaced as a set: every temporary is written before the first rename.
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "model/outcome.h"

namespace vsk {

// Whether the bytes must reach the disk before the call returns. Files that
// are made again at will from their input only need the atomic replace.
enum class Durability { synced, unsynced };

// The calls that decide whether a replacement is durable; a test can watch
// their order through them.
struct SyncCalls {
  std::function<int(int fd)> sync_file;
  std::function<int(const char* from, const char* to)> rename;
  std::function<void(const std::filesystem::path& folder)> sync_folder;
};
// fsync, rename and an fsync of the folder.
const SyncCalls& system_sync_calls();

// Targets replaced together. add() writes each target's temporary, commit()
// renames them all over their targets in the order they were added. A set
// that is not committed (a failed add, abandon(), the end of its life)
// removes its temporaries and leaves every target as it was.
class ReplacementSet {
 public:
  explicit ReplacementSet(Durability durability = Durability::synced, const SyncCalls& calls = system_sync_calls());
  ~ReplacementSet();
  ReplacementSet(const ReplacementSet&) = delete;
  ReplacementSet& operator=(const ReplacementSet&) = delete;

  // A symbolic link is written through: the file it leads to is replaced.
  // cannot_create (ELOOP) for a loop of links, which leads to no file;
  // cannot_create when the temporary cannot be made in the target's folder,
  // cannot_write when the disk refused the bytes, not_a_file when the target
  // is a device, a pipe or a socket; the set is then abandoned.
  Outcome add(const std::filesystem::path& target, std::span<const char> bytes);
  // cannot_create names the target whose rename failed: the targets added
  // before it are replaced (replaced() counts them), the others are not.
  Outcome commit();
  void abandon();

  std::size_t size() const { return pending_.size(); }
  std::size_t replaced() const { return replaced_; }

 private:
  // Names as strings: a set of thousands of files keeps no path's parts.
  struct Pending {
    std::string target;
    std::string temporary;
  };
  Durability durability_;
  const SyncCalls& calls_;
  std::vector<Pending> pending_;
  std::size_t replaced_ = 0;
};

// One target alone, a symbolic link written through. On failure the target
// is untouched and no temporary file is left behind: cannot_create when the
// file cannot be made in its folder, cannot_write when the disk refused the
// bytes, not_a_file for a device, a pipe or a socket. An existing target
// keeps its mode.
Outcome write_file_atomically(const std::filesystem::path& target, std::span<const char> bytes,
                              Durability durability = Durability::synced);

// The file a write to `path` replaces: where its chain of symbolic links
// ends (the path itself when it is no link).
std::filesystem::path replaced_file(const std::filesystem::path& path);
// cannot_create (ELOOP) when that chain loops or runs longer than the
// system follows, so that no write can end anywhere.
Outcome check_link_chain(const std::filesystem::path& path);

// The name of a temporary for `target` written by process `pid`:
// "NAME.tmpPID-N", with NAME cut so that the whole stays within the file
// system's 255 bytes.
std::string temporary_name(const std::filesystem::path& target, long pid, unsigned serial);

// Removes the temporaries of these targets that processes no longer running
// left behind (killed while writing). One scan per folder, however many
// targets lie in it. Returns how many were removed.
std::size_t remove_stale_temporaries(std::span<const std::filesystem::path> targets);
// The same for targets of one folder, named by their names in it.
std::size_t remove_stale_temporaries(const std::filesystem::path& folder, std::span<const std::string> names);

}  // namespace vsk
