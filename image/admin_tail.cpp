#include "image/admin_tail.h"
#include "image/image_layout.h"

#include <algorithm>

namespace vsk {
namespace {

void put_text(WorkingImage& image, std::size_t at, const std::string& text, std::size_t width) {
  for (std::size_t i = 0; i < width; ++i) image[at + i] = static_cast<std::uint8_t>(i < text.size() ? text[i] : ' ');
}

constexpr std::size_t kDateMonthUnits = 4;  // index of the month's last character

}  // namespace

std::string field_text(const std::uint8_t* bytes, std::size_t width) {
  const std::uint8_t* end = std::find(bytes, bytes + width, std::uint8_t{0});
  std::string text(bytes, end);
  text.resize(width, ' ');
  return text;
}

void encode_admin_data(const AdminData& a, WorkingImage& image) {
  put_text(image, off::kCustomer, a.customer, kCustomerWidth);
  put_text(image, off::kClient, a.client, kClientWidth);
  image[off::kDeviceCount] = static_cast<std::uint8_t>(a.device_count >> 8);
  image[off::kDeviceCount + 1] = static_cast<std::uint8_t>(a.device_count & 0xFF);
  put_text(image, off::kMaterial, a.material, kMaterialWidth);
  image[off::kReceiverOption] = static_cast<std::uint8_t>(a.receiver_option & 0xFF);
  put_text(image, off::kAccordingTo, a.according_to, kAccordingToWidth);
  // Stored with the month counted from 1: text month 09 becomes "0:".
  std::string date = a.admin_date;
  date.resize(8, ' ');
  date[kDateMonthUnits] = static_cast<char>(date[kDateMonthUnits] + 1);
  put_text(image, off::kAdminDate, date, 8);
  put_text(image, off::kMadeBy, a.made_by, kMadeByWidth);
  for (std::size_t k = 0; k < kRemarkLines; ++k) put_text(image, off::kRemarks + kRemarkWidth * k, a.remarks[k], kRemarkWidth);
  const auto option = static_cast<std::uint8_t>(a.option_print & 0xFF);
  image[off::kTailOptionPrint] = option;
  image[off::kTypeByte] = option;
  const bool pilot_tone_board = a.option_print >= 4 && a.option_print <= 6;
  image[off::kTypeCompanion1] = pilot_tone_board ? 0x40 : 0xC0;
  image[off::kTypeCompanion2] = pilot_tone_board ? 0x80 : 0x00;
}

void decode_admin_data(const WorkingImage& image, AdminData& a) {
  a.customer = field_text(&image[off::kCustomer], kCustomerWidth);
  a.client = field_text(&image[off::kClient], kClientWidth);
  a.device_count = static_cast<std::uint16_t>(image[off::kDeviceCount] << 8 | image[off::kDeviceCount + 1]);
  a.material = field_text(&image[off::kMaterial], kMaterialWidth);
  a.receiver_option = image[off::kReceiverOption];
  a.option_print = image[off::kTypeByte] > 6 ? image[off::kTailOptionPrint] : image[off::kTypeByte];
  a.according_to = field_text(&image[off::kAccordingTo], kAccordingToWidth);
  std::string date(&image[off::kAdminDate], &image[off::kAdminDate] + 8);
  date[kDateMonthUnits] = static_cast<char>(date[kDateMonthUnits] - 1);
  a.admin_date = date;
  a.made_by = field_text(&image[off::kMadeBy], kMadeByWidth);
  for (std::size_t k = 0; k < kRemarkLines; ++k)
    a.remarks[k] = field_text(&image[off::kRemarks + kRemarkWidth * k], kRemarkWidth);
}

}  // namespace vsk
