// SPDX-License-Identifier: MIT
// Every kind of file the program replaces, saved where the write must fail:
// the old file stays as it was, no temporary file is left behind, and the
// user hears about it.
#include "workbench/ResultsForm.h"
#include "app/cli/CliCommands.h"
#include "core/Progress.h"
#include "core/Sequences.h"
#include "matrix/MatrixForm.h"
#include "matrix/PhyloTree.h"
#include "matrix/TreeDrawing.h"
#include "project/ProjectFile.h"
#include "project/SequenceForm.h"
#include "project/TreeFile.h"
#include "transform/AlphabetChange.h"
#include "transform/Fractionation.h"
#include "transform/SurrogateFiles.h"

#include "core/StringGrid.h"
#include "support/ScriptedUserInterface.h"
#include "support/TempDir.h"
#include "support/Unprivileged.h"

#include <QImage>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Larger than the file size limit below, so that a save fails half way.
const std::string Big = [] {
  std::string text;
  for (int i = 0; text.size() < 20000; ++i)
    text += "ACGT" + std::to_string(i % 10) + "\r\n";
  return text;
}();
constexpr rlim_t SizeLimit = 4096;
const std::string Old = "OLD CONTENTS\r\n";

// Saves `target` the way the program does and returns what the user was
// told (messages, errors, a report or a diagnostic), empty when nothing.
using TSave = std::function<std::string(TTempDir &, const std::string &target)>;

std::string told(const TScriptedUserInterface &ui) {
  std::string text;
  for (const auto &event : ui.Events)
    if (event.Kind == "message" || event.Kind == "error")
      text += event.Text + "\n";
  return text;
}

struct TKind {
  const char *Name;
  TSave Save;
  bool SaysCause = true; // the message names the cause (strerror)
};

void PrintTo(const TKind &kind, std::ostream *out) { *out << kind.Name; }

// The source file of the transformations, written before any limit is set.
std::string source(TTempDir &dir) {
  const std::string name = dir.File("source");
  return fs::exists(name) ? name : dir.Write("source", Big);
}

const std::vector<TKind> &kinds() {
  static const std::vector<TKind> list = {
      {"project file",
       [](TTempDir &, const std::string &target) {
         TRecProjectSettings settings;
         settings.Description = Big;
         const TOutcome failed = TProjectFile::Write(target, settings);
         return failed ? failed->Text() : std::string();
       }},
      {"tree file",
       [](TTempDir &, const std::string &target) {
         std::vector<TRecTreeGroup> groups{{Big.substr(0, 100), {}}};
         for (int i = 0; i < 200; ++i)
           groups[0].Sequences.push_back({"s" + std::to_string(i), "/data/sequence" + std::to_string(i)});
         const int error = ErrorOf(TTreeFile::Save(target, groups));
         return error ? std::string(std::strerror(error)) : std::string();
       }},
      {"sequence window",
       [](TTempDir &, const std::string &target) {
         TScriptedUserInterface ui;
         TformSequence form;
         form.MemoSequence->setPlainText(QString::fromStdString(Big));
         form.FileName = target;
         form.Save();
         return told(ui);
       }},
      {"matrix text",
       [](TTempDir &, const std::string &target) {
         TScriptedUserInterface ui;
         TformMatrix form;
         form.sgMatrix->SetColCount(60);
         form.sgMatrix->SetRowCount(60);
         for (int c = 0; c < 60; ++c)
           for (int r = 0; r < 60; ++r)
             form.sgMatrix->SetCell(c, r, QStringLiteral("0.125"));
         ui.AnswerFiles({target}, "Text files (*.txt)");
         form.saveToTextFile();
         return told(ui);
       }},
      {"results report",
       [](TTempDir &, const std::string &target) {
         TScriptedUserInterface ui;
         TformResults form;
         form.SetReport(Big);
         ui.AnswerFiles({target});
         form.MemoCopyToFile(form.Memo1);
         return told(ui);
       }},
      {"tree image",
       [](TTempDir &, const std::string &target) {
         TScriptedUserInterface ui;
         TformResults form;
         QImage image(300, 300, QImage::Format_RGB32);
         for (int y = 0; y < 300; ++y)
           for (int x = 0; x < 300; ++x)
             image.setPixel(x, y, qRgb(x * 7 % 256, y * 13 % 256, (x ^ y) % 256));
         form.SetImage(image);
         ui.AnswerFiles({target});
         form.ImageCopyToFile();
         return told(ui);
       }},
      {"tree picture file",
       [](TTempDir &, const std::string &target) {
         TPhyloTree tree;
         tree.BuildTree({"A", "B", "C"}, {1, 2, 2});
         tree.ImageWidth = tree.ImageHeight = 400;
         TOutcome failure;
         return SaveTreeImage(DrawTree(tree), target, &failure) ? std::string()
                                                                : WithCause("failed", failure);
       }},
      {"tree SVG file",
       [](TTempDir &, const std::string &target) {
         TPhyloTree tree;
         tree.BuildTree({"A", "B", "C"}, {1, 2, 2});
         tree.Title = Big.substr(0, 5000);
         TOutcome failure;
         return SaveTreeSvg(tree, target, &failure) ? std::string() : WithCause("failed", failure);
       }},
      {"generated sequence",
       [](TTempDir &, const std::string &target) {
         testing::internal::CaptureStderr();
         const int status =
             FindCliCommand("generate")->Run({"--length", "5000", "--seed", "1", "-o", target});
         const std::string err = testing::internal::GetCapturedStderr();
         return status == 0 ? std::string() : err.empty() ? std::string("exit status") : err;
       }},
      {"changed alphabet",
       [](TTempDir &dir, const std::string &target) {
         TAlphabetChange::TTable table{};
         for (int b = 0; b < 256; ++b)
           table[b] = static_cast<std::uint8_t>(b);
         return TAlphabetChange::TranslateFile(source(dir), target, table) ? std::string()
                                                                           : std::string("failed");
       },
       false},
      {"sequence fraction",
       [](TTempDir &, const std::string &target) {
         std::string report, failed;
         const bool ok = TFractionation::WriteFractions(
             Big, {{"1", std::to_string(Big.size()), target}}, [](const std::string &) {}, report, failed);
         return ok ? std::string() : "Error creating sequence " + failed;
       },
       false},
      {"surrogate file",
       [](TTempDir &dir, const std::string &target) {
         TProgress progress;
         auto result = TSurrogateFiles::WriteSurrogates(
             {source(dir)}, ExcludedBytes(TCharacterSet::None), 1, TPreserve::Symbols,
             [&](std::size_t, int) { return target; }, [](const std::string &) {}, progress);
         return result.Count == 1 ? std::string() : TSurrogateFiles::Message(result);
       },
       false},
  };
  return list;
}

// The names in `folder`, hidden ones (temporary files) included.
std::vector<std::string> listing(const std::string &folder) {
  std::vector<std::string> names;
  for (const auto &entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Lowers the file size limit while it lives; a write past it fails with
// EFBIG instead of ending the process.
class TFileSizeLimit {
public:
  explicit TFileSizeLimit(rlim_t bytes) {
    FOldHandler = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &FOld);
    rlimit lowered = FOld;
    lowered.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lowered);
  }
  ~TFileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &FOld);
    std::signal(SIGXFSZ, FOldHandler);
  }

private:
  rlimit FOld{};
  void (*FOldHandler)(int) = nullptr;
};

class WriteFailure : public ::testing::TestWithParam<TKind> {};

// The device fills up or the disk runs out of room in the middle: the old
// file stays whole and no temporary file is left beside it.
TEST_P(WriteFailure, FullDiskKeepsTheOldFile) {
  TTempDir dir;
  fs::create_directory(dir.File("out"));
  const std::string target = dir.Write("out/target.txt", Old);
  source(dir);
  std::string message;
  {
    TFileSizeLimit limit(SizeLimit);
    message = GetParam().Save(dir, target);
  }
  EXPECT_FALSE(message.empty()) << GetParam().Name << ": the user was not told";
  EXPECT_EQ(TTempDir::Read(target), Old) << GetParam().Name;
  EXPECT_EQ(listing(dir.File("out")), std::vector<std::string>{"target.txt"}) << GetParam().Name;
}

// A folder in the path that is a file (ENOTDIR): told, and nothing made.
TEST_P(WriteFailure, PathThroughAFileIsReported) {
  TTempDir dir;
  const std::string plain = dir.Write("plain", Old);
  const std::string message = GetParam().Save(dir, plain + "/target.txt");
  EXPECT_FALSE(message.empty()) << GetParam().Name << ": the user was not told";
  EXPECT_EQ(TTempDir::Read(plain), Old) << GetParam().Name;
}

// A writable file in a read-only folder: no temporary file can be made
// beside it, and the program does not give up atomicity by writing in
// place; the old file stays and the user is told the cause. Root writes
// into read-only folders, so the save runs as an unprivileged user.
TEST_P(WriteFailure, ReadOnlyFolderKeepsTheOldFile) {
  TTempDir dir;
  fs::create_directory(dir.File("out"));
  const std::string target = dir.Write("out/target.txt", Old);
  source(dir);
  fs::permissions(dir.Path(), fs::perms::owner_all | fs::perms::others_exec | fs::perms::group_exec);
  fs::permissions(dir.File("out"), fs::perms::owner_read | fs::perms::owner_exec);
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
  const std::string message = RunUnprivileged(dir.Path(), [&] { return GetParam().Save(dir, target); });
  fs::permissions(dir.File("out"), fs::perms::owner_all);
  EXPECT_FALSE(message.empty()) << GetParam().Name << ": the user was not told";
  if (GetParam().SaysCause) {
    EXPECT_NE(message.find("Permission denied"), std::string::npos) << GetParam().Name << ": " << message;
  }
  EXPECT_EQ(message.find("child"), std::string::npos) << GetParam().Name << ": " << message;
  EXPECT_EQ(TTempDir::Read(target), Old) << GetParam().Name;
  EXPECT_EQ(listing(dir.File("out")), std::vector<std::string>{"target.txt"}) << GetParam().Name;
}

INSTANTIATE_TEST_SUITE_P(EveryKind, WriteFailure, ::testing::ValuesIn(kinds()), [](const auto &info) {
  std::string name = info.param.Name;
  std::replace(name.begin(), name.end(), ' ', '_');
  return name;
});

// A full device (/dev/full) takes the bytes in place and reports ENOSPC,
// and stays a device; the project file, read before it is written, refuses
// a device.
// Root gets a full device of its own, so that a save that replaces the
// device harms nothing outside the test.
TEST(WriteFailure, FullDeviceIsReported) {
  if (!fs::exists("/dev/full"))
    GTEST_SKIP() << "no /dev/full";
  for (const TKind &kind : kinds()) {
    TTempDir dir;
    std::string device = "/dev/full";
    if (::geteuid() == 0 && ::mknod(dir.File("full").c_str(), S_IFCHR | 0666, ::makedev(1, 7)) == 0)
      device = dir.File("full");
    EXPECT_FALSE(kind.Save(dir, device).empty()) << kind.Name << ": the user was not told";
    ASSERT_TRUE(fs::is_character_file(device)) << kind.Name << " replaced the device by a file";
  }
}

} // namespace
