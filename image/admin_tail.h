#pragma once
// The administrative record in the tail of the working image (bytes 4096..4815).
#include <cstdint>
#include <string>

#include "model/admin_data.h"
#include "model/working_image.h"

namespace vsk {

// Stores the record into tail bytes 4096..4801 (date with the month's last
// character raised by one), option_print into 4214 and 3292, and the type
// byte companions 3293 and 3294.
void encode_admin_data(const AdminData& admin, WorkingImage& image);

// The inverse; option_print comes from byte 3292, or from tail byte 4214 when
// 3292 is above 6.
void decode_admin_data(const WorkingImage& image, AdminData& admin);

// Text of a fixed-width field: up to the first zero byte, blank-padded to width.
std::string field_text(const std::uint8_t* bytes, std::size_t width);

}  // namespace vsk
