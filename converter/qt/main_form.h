#pragma once
// The converter's one window: a Convert button, three check boxes and the
// log memo. All the work is convert_file; the window only shows it.
#include <QFileDialog>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

#include "converter/convert_file.h"

class QCheckBox;
class QFrame;
class QPlainTextEdit;
class QPushButton;

namespace vsk {

inline constexpr char kApplicationTitle[] = "VASKOR Converter";

// Ways to replace the modal parts, for tests.
struct MainFormHooks {
  // Runs the open dialog; returns the chosen file or an empty text on cancel.
  std::function<QString(QFileDialog&)> open_dialog;
  // Shows the text of an error that stopped a conversion.
  std::function<void(const QString&)> show_error;
};

// The open dialog's filter entries.
QStringList open_dialog_filters();

// CP437 text as the memo shows it.
QString memo_text(std::string_view cp437);

class MainForm : public QWidget {
  Q_OBJECT

 public:
  // `dialog_folder` is where the open dialog starts every time.
  MainForm(ConverterContext context, QString dialog_folder, MainFormHooks hooks = {}, QWidget* parent = nullptr);

  // Converts the files named on the command line: every output and the
  // printout, whatever the check boxes say.
  void FormCreate(const QStringList& files);

 public slots:
  void ConvertBtnClick();

 private:
  void build_top_panel();
  void fit_captions();
  void build_main_panel();
  void build_open_dialog();
  bool convert(const QString& file, OutputSet outputs, bool printout_wanted);
  void append_lines(const std::vector<std::string>& lines);
  void append_printout(const QString& file);

  ConverterContext context_;
  QString dialog_folder_;
  MainFormHooks hooks_;
  QFrame* top_panel_ = nullptr;
  QFrame* main_panel_ = nullptr;
  QPushButton* convert_btn_ = nullptr;
  QCheckBox* create_bin_box_ = nullptr;
  QCheckBox* create_int_box_ = nullptr;
  QCheckBox* create_txt_box_ = nullptr;
  QPlainTextEdit* memo_ = nullptr;
  QFileDialog* open_dialog_ = nullptr;
};

}  // namespace vsk
