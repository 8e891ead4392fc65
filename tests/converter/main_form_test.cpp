// The converter window under Qt's offscreen platform: components, the
// Convert button with the open dialog replaced, command-line files.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QFrame>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTest>

#include "converter/qt/main_form.h"
#include "converter/resources.h"
#include "fixtures.h"

namespace vsk {
namespace {

using test::make_record;
using test::TempFolder;

class MainFormTest : public ::testing::Test {
 protected:
  MainFormTest() {
    context_.templates = templates_.view();
    context_.printout_template = builtin_printout();
    context_.reproduction = test::make_reproduction();
    MainFormHooks hooks;
    hooks.open_dialog = [this](QFileDialog& dialog) {
      ++dialog_runs_;
      dialog_folder_seen_ = dialog.directory().absolutePath();
      return chosen_;
    };
    hooks.show_error = [this](const QString& text) { errors_ << text; };
    form_ = std::make_unique<MainForm>(context_, QString::fromStdString(dir_.path().string()), hooks);
  }

  template <class T>
  T* child(const char* name) {
    auto* w = form_->findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  QStringList memo_lines() { return child<QPlainTextEdit>("Memo")->toPlainText().split('\n'); }
  void click_convert() { QTest::mouseClick(child<QPushButton>("ConvertBtn"), Qt::LeftButton); }
  std::string write_dat(const std::string& name, int tone_system = 0) {
    test::write_bytes(dir_.file(name), make_record(tone_system));
    return dir_.file(name);
  }

  test::TemplateSet templates_;
  ConverterContext context_;
  TempFolder dir_;
  std::unique_ptr<MainForm> form_;
  QString chosen_;
  int dialog_runs_ = 0;
  QString dialog_folder_seen_;
  QStringList errors_;
};

TEST_F(MainFormTest, ComponentsAndTexts) {
  EXPECT_EQ(form_->windowTitle(), "<KAVELO> VASKOR DAT <-> BIN/INT Convertor");
  EXPECT_EQ(form_->size(), QSize(418, 271));
  EXPECT_EQ(form_->minimumSize(), form_->maximumSize());
  const Qt::WindowFlags flags = form_->windowFlags();
  // A window of the task bar that can be minimised and closed, not maximised.
  EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Window);
  EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);

  auto* top = child<QFrame>("TopPanel");
  auto* main = child<QFrame>("MainPanel");
  EXPECT_EQ(top->geometry(), QRect(0, 0, 418, 27));
  EXPECT_EQ(main->geometry(), QRect(0, 27, 418, 244));
  for (QFrame* panel : {top, main}) {
    EXPECT_EQ(panel->frameShape(), QFrame::Box);
    EXPECT_EQ(panel->frameShadow(), QFrame::Sunken);
  }
  auto* button = child<QPushButton>("ConvertBtn");
  EXPECT_EQ(button->text(), "Convert");
  EXPECT_EQ(button->geometry(), QRect(4, 4, 75, 19));
  EXPECT_EQ(button->parentWidget(), top);
  struct Box {
    const char* name;
    const char* caption;
    int x;
  };
  for (auto [name, caption, x] : {Box{"CreateBinBox", "Create binary", 88}, Box{"CreateIntBox", "Create Intel", 176},
                                  Box{"CreateTxtBox", "Create printout", 256}}) {
    auto* box = child<QCheckBox>(name);
    EXPECT_EQ(box->text(), caption);
    EXPECT_EQ(box->pos(), QPoint(x, 5));
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(box->parentWidget(), top);
  }
  // Each caption fits before the next box, which would otherwise cover it.
  auto drawn_width = [](QCheckBox* box) {
    return box->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box) +
           box->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, box) +
           box->fontMetrics().horizontalAdvance(box->text());
  };
  EXPECT_LE(drawn_width(child<QCheckBox>("CreateBinBox")), 176 - 88);
  EXPECT_LE(drawn_width(child<QCheckBox>("CreateIntBox")), 256 - 176);
  EXPECT_LE(drawn_width(child<QCheckBox>("CreateTxtBox")), 418 - 256);
  auto* memo = child<QPlainTextEdit>("Memo");
  EXPECT_EQ(memo->parentWidget(), main);
  EXPECT_TRUE(memo->isReadOnly());
  EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_TRUE(QFontInfo(memo->font()).fixedPitch());
  const QFontMetrics metrics(memo->font());
  for (char32_t ch : {U'┌', U'─', U'│', U'┘', U'Ö'}) EXPECT_TRUE(metrics.inFontUcs4(ch)) << static_cast<unsigned>(ch);

  auto* dialog = child<QFileDialog>("OpenDialog");
  EXPECT_EQ(dialog->windowTitle(), "Select file to convert");
  EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
  EXPECT_EQ(dialog->nameFilters(), open_dialog_filters());
}

TEST_F(MainFormTest, FilterDescriptionsKeepTheirText) {
  // What the dialog shows with the pattern part hidden.
  QStringList shown;
  for (const QString& f : open_dialog_filters()) shown << f.left(f.lastIndexOf(" ("));
  EXPECT_EQ(shown, (QStringList{"VASKOR Files (*.dat;*.bin*.int)", "VASKOR Data Files (*.dat)",
                                "VASKOR Binary Files (*.bin)", "VASKOR Intel Files (*.int)", "All Files (*.*)"}));
  EXPECT_TRUE(open_dialog_filters()[0].endsWith("(*.dat *.bin *.int)"));
}

TEST_F(MainFormTest, ConvertLogsAndAppendsThePrintout) {
  chosen_ = QString::fromStdString(write_dat("X.dat"));
  click_convert();
  EXPECT_EQ(dialog_runs_, 1);
  EXPECT_EQ(dialog_folder_seen_, QString::fromStdString(dir_.path().string()));
  const QStringList lines = memo_lines();
  ASSERT_GE(lines.size(), 5 + 74);
  EXPECT_EQ(lines.mid(0, 5), (QStringList{"Opening file: " + chosen_, "VASKOR Data file load successfull",
                                          "Saving \".BIN\" file... successfull",
                                          "Saving \".INT\" file... successfull", ""}));
  EXPECT_TRUE(lines[5].startsWith("DELTRA.EXE - NOVRA"));
  EXPECT_TRUE(lines[5 + 35].contains(QString::fromUtf8("LS-Öffnungszeit")));
  EXPECT_TRUE(lines[5 + 38].contains(QString::fromUtf8("┌─────")));
  EXPECT_EQ(test::folder_names(dir_.path()), (std::vector<std::string>{"X.bin", "X.dat", "X.int", "X.txt"}));
  EXPECT_TRUE(errors_.isEmpty());
}

TEST_F(MainFormTest, CancelChangesNothing) {
  write_dat("X.dat");
  chosen_.clear();
  click_convert();
  EXPECT_EQ(dialog_runs_, 1);
  EXPECT_TRUE(child<QPlainTextEdit>("Memo")->toPlainText().isEmpty());
  EXPECT_EQ(test::folder_names(dir_.path()), (std::vector<std::string>{"X.dat"}));
}

TEST_F(MainFormTest, CheckBoxesChooseTheOutputs) {
  chosen_ = QString::fromStdString(write_dat("X.dat"));
  test::write_file(dir_.file("X.txt"), "an older printout\r\n");
  child<QCheckBox>("CreateBinBox")->setChecked(false);
  child<QCheckBox>("CreateTxtBox")->setChecked(false);
  click_convert();
  EXPECT_EQ(memo_lines(), (QStringList{"Opening file: " + chosen_, "VASKOR Data file load successfull",
                                       "Saving \".INT\" file... successfull", ""}));
  EXPECT_EQ(test::folder_names(dir_.path()), (std::vector<std::string>{"X.dat", "X.int", "X.txt"}));
  EXPECT_EQ(test::read_file(dir_.file("X.txt")), "an older printout\r\n");
}

TEST_F(MainFormTest, FailedSaveAppendsNoPrintout) {
  chosen_ = QString::fromStdString(write_dat("T3.dat", 3));
  click_convert();
  EXPECT_EQ(memo_lines(), (QStringList{"Opening file: " + chosen_, "VASKOR Data file load successfull",
                                       "no firmware template for tone system 3 (ZVEI II erw) in the converter",
                                       "Saving \".BIN\" file... failed"}));
}

TEST_F(MainFormTest, CommandLineFilesAreLoggedOneAfterTheOther) {
  const QString a = QString::fromStdString(write_dat("A.dat"));
  const QString b = QString::fromStdString(dir_.file("B.txt"));
  form_->FormCreate({a, b});
  EXPECT_EQ(dialog_runs_, 0);
  EXPECT_EQ(memo_lines(),
            (QStringList{"Opening file: " + a, "VASKOR Data file load successfull", "Saving \".BIN\" file... successfull",
                         "Saving \".INT\" file... successfull", "", "Opening file: " + b,
                         "Data format could not be determined", "VASKOR Unknown file load failed"}));
  EXPECT_EQ(test::folder_names(dir_.path()), (std::vector<std::string>{"A.bin", "A.dat", "A.int", "A.txt"}));
}

TEST_F(MainFormTest, CommandLineFilesIgnoreTheCheckBoxes) {
  child<QCheckBox>("CreateBinBox")->setChecked(false);
  child<QCheckBox>("CreateTxtBox")->setChecked(false);
  form_->FormCreate({QString::fromStdString(write_dat("A.dat"))});
  EXPECT_EQ(test::folder_names(dir_.path()), (std::vector<std::string>{"A.bin", "A.dat", "A.int", "A.txt"}));
}

TEST_F(MainFormTest, PlatformErrorIsShownAndTheNextFileStillRuns) {
  const QString missing = QString::fromStdString(dir_.file("missing.dat"));
  const QString good = QString::fromStdString(write_dat("G.dat"));
  form_->FormCreate({missing, good});
  ASSERT_EQ(errors_.size(), 1);
  EXPECT_TRUE(errors_[0].contains("missing.dat")) << errors_[0].toStdString();
  const QStringList lines = memo_lines();
  EXPECT_EQ(lines[0], "Opening file: " + missing);
  EXPECT_EQ(lines[1], "Opening file: " + good);
  EXPECT_EQ(lines[2], "VASKOR Data file load successfull");
}

}  // namespace
}  // namespace vsk

// The application must outlive every widget and end before the statics of Qt.
int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Qt keeps the file dialog's history in its settings and wants a runtime
  // folder: both go into a folder of this run, so the user's stay untouched.
  const vsk::test::TempFolder qt_home;
  for (const char* name : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"}) {
    const auto folder = qt_home.path() / name;
    std::filesystem::create_directory(folder);
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    qputenv(name, QByteArray::fromStdString(folder.string()));
  }
  ::testing::InitGoogleTest(&argc, argv);
  int status = 0;
  {
    QApplication app(argc, argv);
    status = RUN_ALL_TESTS();
  }
  return status;
}
