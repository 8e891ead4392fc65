#include "converter/qt/main_form.h"

#include <QCheckBox>
#include <QAbstractItemView>
#include <QCompleter>
#include <QFontDatabase>
#include <QFrame>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "converter/printout.h"
#include "formats/outcome_text.h"
#include "model/cp437.h"
#include "platform/atomic_file.h"
#include "platform/file_read.h"

namespace vsk {
namespace {

constexpr int kClientWidth = 418;
constexpr int kClientHeight = 271;
constexpr int kTopPanelHeight = 27;

// The etched look of a raised inner and lowered outer bevel.
void set_bevel(QFrame& frame) {
  frame.setFrameShape(QFrame::Box);
  frame.setFrameShadow(QFrame::Sunken);
  frame.setLineWidth(1);
  frame.setMidLineWidth(0);
}

QCheckBox* make_box(QWidget* parent, const char* name, const char* caption, int x) {
  auto* box = new QCheckBox(QString::fromLatin1(caption), parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setChecked(true);
  box->move(x, 5);
  box->adjustSize();
  return box;
}

QFont memo_font() {
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setStyleHint(QFont::TypeWriter);
  font.setPointSize(9);
  return font;
}

}  // namespace

QStringList open_dialog_filters() {
  // Qt reads the patterns from the last parentheses; the descriptions keep
  // their own text, the first one without the separator before "*.int".
  return {
      "VASKOR Files (*.dat;*.bin*.int) (*.dat *.bin *.int)",
      "VASKOR Data Files (*.dat) (*.dat)",
      "VASKOR Binary Files (*.bin) (*.bin)",
      "VASKOR Intel Files (*.int) (*.int)",
      "All Files (*.*) (*)",
  };
}

QString memo_text(std::string_view cp437) { return QString::fromStdString(cp437_to_utf8(cp437)); }

MainForm::MainForm(ConverterContext context, QString dialog_folder, MainFormHooks hooks, QWidget* parent)
    : QWidget(parent), context_(std::move(context)), dialog_folder_(std::move(dialog_folder)), hooks_(std::move(hooks)) {
  setObjectName("MainForm");
  setWindowTitle("<KAVELO> VASKOR DAT <-> BIN/INT Convertor");
  // A plain window, not a tool window: window managers leave tool windows out
  // of the task bar, where a minimised one could not be found again. Close
  // belongs to the system menu.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  setAttribute(Qt::WA_QuitOnClose, true);
  // Narrow faces first: the captions must fit the fixed places of the boxes.
  QFont font(QStringList{"MS Sans Serif", "DejaVu Sans Condensed", "Liberation Sans Narrow", "Sans Serif"});
  font.setPointSize(8);
  setFont(font);
  setFixedSize(kClientWidth, kClientHeight);
  build_top_panel();
  build_main_panel();
  build_open_dialog();
  connect(convert_btn_, &QPushButton::clicked, this, &MainForm::ConvertBtnClick);
}

void MainForm::build_top_panel() {
  top_panel_ = new QFrame(this);
  top_panel_->setObjectName("TopPanel");
  set_bevel(*top_panel_);
  top_panel_->setGeometry(0, 0, kClientWidth, kTopPanelHeight);
  convert_btn_ = new QPushButton("Convert", top_panel_);
  convert_btn_->setObjectName("ConvertBtn");
  convert_btn_->setGeometry(4, 4, 75, 19);
  create_bin_box_ = make_box(top_panel_, "CreateBinBox", "Create binary", 88);
  create_int_box_ = make_box(top_panel_, "CreateIntBox", "Create Intel", 176);
  create_txt_box_ = make_box(top_panel_, "CreateTxtBox", "Create printout", 256);
  fit_captions();
}

// The boxes sit at fixed places; with a face wider than the layout was made
// for, the font of the panel gets smaller until every caption fits before
// the next box.
void MainForm::fit_captions() {
  const std::pair<QCheckBox*, int> places[] = {
      {create_bin_box_, 176 - 88}, {create_int_box_, 256 - 176}, {create_txt_box_, kClientWidth - 256}};
  auto fits = [&] {
    for (auto [box, width] : places) {
      const QStyle* style = box->style();
      const int drawn = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box) +
                        style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, box) +
                        QFontMetrics(top_panel_->font()).horizontalAdvance(box->text());
      if (drawn > width) return false;
    }
    return true;
  };
  QFont font = top_panel_->font();
  while (!fits() && font.pointSizeF() > 6) {
    font.setPointSizeF(font.pointSizeF() - 0.5);
    top_panel_->setFont(font);
  }
  for (const auto& place : places) place.first->adjustSize();
}

void MainForm::build_main_panel() {
  main_panel_ = new QFrame(this);
  main_panel_->setObjectName("MainPanel");
  set_bevel(*main_panel_);
  main_panel_->setGeometry(0, kTopPanelHeight, kClientWidth, kClientHeight - kTopPanelHeight);
  memo_ = new QPlainTextEdit(main_panel_);
  memo_->setObjectName("Memo");
  memo_->setReadOnly(true);
  memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memo_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memo_->setFont(memo_font());
  auto* layout = new QVBoxLayout(main_panel_);
  layout->setContentsMargins(main_panel_->frameWidth(), main_panel_->frameWidth(), main_panel_->frameWidth(),
                             main_panel_->frameWidth());
  layout->addWidget(memo_);
}

void MainForm::build_open_dialog() {
  open_dialog_ = new QFileDialog(this);
  open_dialog_->setObjectName("OpenDialog");
  open_dialog_->setWindowTitle("Select file to convert");
  open_dialog_->setFileMode(QFileDialog::ExistingFile);
  open_dialog_->setAcceptMode(QFileDialog::AcceptOpen);
  open_dialog_->setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails);
  open_dialog_->setNameFilters(open_dialog_filters());
}

void MainForm::FormCreate(const QStringList& files) {
  for (const QString& file : files) convert(file, converter_outputs(), true);
}

void MainForm::ConvertBtnClick() {
  open_dialog_->setDirectory(dialog_folder_);
  OutputSet outputs = output_bit(Format::data);
  if (create_bin_box_->isChecked()) outputs |= output_bit(Format::image);
  if (create_int_box_->isChecked()) outputs |= output_bit(Format::intel_hex);

  QString file;
  if (hooks_.open_dialog) {
    file = hooks_.open_dialog(*open_dialog_);
  } else {
    if (open_dialog_->exec() == QDialog::Accepted && !open_dialog_->selectedFiles().isEmpty())
      file = open_dialog_->selectedFiles().constFirst();
    // A file name typed quickly and confirmed with Return can leave the name
    // completer's popup open, holding the mouse after the dialog is gone.
    for (auto* completer : open_dialog_->findChildren<QCompleter*>())
      if (completer->popup()) completer->popup()->hide();
  }
  if (file.isEmpty()) return;

  const bool printout_wanted = create_txt_box_->isChecked();
  if (convert(file, outputs, printout_wanted) && printout_wanted) append_printout(file);
}

bool MainForm::convert(const QString& file, OutputSet outputs, bool printout_wanted) {
  remove_stale_temporaries(output_files({file.toStdString()}));
  Log log;
  const FileConversion result = convert_file(file.toStdString(), outputs, printout_wanted, &log, context_);
  append_lines(log);
  if (!result.stopped.ok()) {
    const QString error = QString::fromStdString(describe(result.stopped));
    if (hooks_.show_error)
      hooks_.show_error(error);
    else
      QMessageBox::critical(this, kApplicationTitle, error);
  }
  return result.ok;
}

void MainForm::append_lines(const std::vector<std::string>& lines) {
  for (const auto& line : lines) memo_->appendPlainText(memo_text(line));
}

void MainForm::append_printout(const QString& file) {
  // The printout just written: 75 lines of at most a few hundred characters.
  std::string bytes;
  if (!read_file(with_extension(file.toStdString(), ".txt"), 1u << 20, bytes).ok()) return;
  append_lines(split_lines(bytes));
}

}  // namespace vsk
