#pragma once
// Texts and help chapters that both EPROM menus show.
#include <string_view>

namespace vsk::eprom_ui {

inline constexpr int kSerialChapter = 6;
inline constexpr int kPs852Chapter = 14;
// F1 in the type menu: the help of menu item 1, "Eprom-Type kiezen".
inline constexpr int kTypeHelpParagraph = 1;

namespace text {
inline constexpr std::string_view kChooseFirst = " Kiezen met cursor     Starten met RETURN  ";
inline constexpr std::string_view kChooseSecond = " F1 = Helpfunctie    ";
inline constexpr std::string_view kSerialMenuFirst =
    "Starten van het menu met cijfers of met RETURN, Starten met cursor    ";
inline constexpr std::string_view kPressKey = "Druk op een willekeurige toets....";
inline constexpr std::string_view kPressKeyShort = "Druk op een willekeurige toets    ";
inline constexpr std::string_view kBlankCheck = " EPROM Blank-Check ";
inline constexpr std::string_view kProgramming = " Programmierung des Eprom's ";
inline constexpr std::string_view kNotBlank = "Fout : Eprom niet leeg ! ";
inline constexpr std::string_view kProgramError = "Fout : Fout bij het programmeren opgetreden !";
}  // namespace text

}  // namespace vsk::eprom_ui
