#pragma once
// The save and load screens of the File menu (form 11): station, path and
// file name, the checks of the station and the file, then the data file
// writer or reader.
#include <filesystem>
#include <string>
#include <string_view>

#include "screens/base/shell_context.h"

namespace vsk {

enum class FileMode { save, load };

// What the setup record's drive code and folder make of the screen.
struct StationPath {
  int station = 2;        // 0 "a:", 1 "b:", 2 "c:"
  std::string path_text;  // shown in the path field (CP437)
  std::string prefix;     // the start of the full name
};
// "A" leads to "a:", "B" to "b:", anything else to "c:" with the folder's
// "vskdat" below it; trailing blanks are cut from both texts.
StationPath station_path(const SetupRecord& setup);

// The screen, asked again until the user gives up (0) or the file opens as
// the mode needs (1, with `file` the file the full name stands for).
int run_file_screen(ShellContext& shell, FileMode mode, std::filesystem::path& file);

// File item 1, after the conversion: the screen, then the wait box while the
// data file is written.
void save_data_screen(ShellContext& shell);
// File item 2: the screen, then the reader and the decode of the image.
void load_data_screen(ShellContext& shell);

// The F10 list of a station's files; the name chosen, "" for the blank line
// of an empty station, eleven blanks after ESC.
std::string choose_station_file(ShellContext& shell, int station);
// F1 in the list: the paragraph after those of the screen's three fields.
inline constexpr int kFileListHelpParagraph = 4;

namespace file_texts {
inline constexpr std::string_view kSaveTitle = "Opslaan op file ";
inline constexpr std::string_view kLoadTitle = " Lezen van File ";
inline constexpr std::string_view kStationPrompt = " Station met spatietoets kiezen  ";
inline constexpr std::string_view kPathPrompt = " Pad invoeren  ";
inline constexpr std::string_view kNamePrompt = " File lijst met toets      <F10> ";
inline constexpr std::string_view kDiskError = "Diskettenfehler";
inline constexpr std::string_view kListDiskError = "Diskettenfehler!";
inline constexpr std::string_view kWriteProtected = "Diskette schrijfbeveiligd !";
inline constexpr std::string_view kDiskFull = "Opslaan niet mogenlijk    : Diskette vol";
inline constexpr std::string_view kWrongDrive = "Abspeichern nur auf Laufwerk A: od. C: erlaubt";
inline constexpr std::string_view kFileExists = "File reeds aanwezig !    ";
inline constexpr std::string_view kLoadQuestion = "File inlezen verstoort alle reeds bewerkte parameters...";
inline constexpr std::string_view kNoFolder = "Directory niet aanwezig  ";
inline constexpr std::string_view kNoFile = "Directory od. File nicht vorhanden";
inline constexpr std::string_view kEditChoices = "Bewerken invoer  \nTerug ";
inline constexpr std::string_view kGoOnChoices = "Terug \nVerder";
inline constexpr std::string_view kWaitSaving = "    Wachten svp  !   Data wordt opgeslagen     ";
inline constexpr std::string_view kListTitle = "File lijst ";
}  // namespace file_texts

}  // namespace vsk
