#pragma once
// Texts and help chapters that both EPROM menus show.
#include <string_view>

namespace vsk::eprom_ui {

inline constexpr int kSerialChapter = 6;
inline constexpr int kPs852Chapter = 14;
// F1 in the type menu: the help of menu item 1, "Eprom-Type kiezen".
inline constexpr int kTypeHelpParagraph = 1;

namespace text {
inline constexpr std::string_view choose_first = " Kiezen met cursor     Starten met RETURN  ";
inline constexpr std::string_view choose_second = " F1 = Helpfunctie    ";
inline constexpr std::string_view serial_menu_first =
    "Starten van het menu met cijfers of met RETURN, Starten met cursor    ";
inline constexpr std::string_view press_key = "Druk op een willekeurige toets....";
inline constexpr std::string_view press_key_short = "Druk op een willekeurige toets    ";
inline constexpr std::string_view blank_check = " EPROM Blank-Check ";
inline constexpr std::string_view programming = " Programmierung des Eprom's ";
inline constexpr std::string_view not_blank = "Fout : Eprom niet leeg ! ";
inline constexpr std::string_view program_error = "Fout : Fout bij het programmeren opgetreden !";
}  // namespace text

}  // namespace vsk::eprom_ui
