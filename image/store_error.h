#pragma once
// Why a receive frequency could not be stored in a channel block: the divider
// search and the block encoder both report it.

namespace vsk {

enum class StoreError { none, n_too_large, no_divider };

}  // namespace vsk
