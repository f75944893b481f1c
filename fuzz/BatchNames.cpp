// SPDX-License-Identifier: MIT
// Templates, source names and placeholder values from any bytes, filled as
// the batch dialogs fill them, moved to another folder and previewed.
#include "FuzzSupport.h"

#include "transform/BatchNames.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

const char *const Placeholders[] = {"%FileName%", "%AlphabetName%", "%SeqName%", "%SurrogateNumber%"};

std::size_t occurrences(const std::string &text, const std::string &part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); !part.empty() && at != std::string::npos;
       at = text.find(part, at + part.size()))
    ++count;
  return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const std::string fileTemplate = input.ConsumeRandomLengthString(256);
  const std::string source = input.ConsumeRandomLengthString(256);
  const std::string folder = input.ConsumeRandomLengthString(128);

  const std::string fileName = FileNameValue(source);
  FUZZ_CHECK(fileName.find('/') == std::string::npos);
  FUZZ_CHECK(fileName.size() <= source.size());

  std::vector<TRecPlaceholder> values{{"%FileName%", fileName}};
  for (std::size_t k = 1; k < std::size(Placeholders) && input.remaining_bytes() > 0; ++k)
    values.push_back({Placeholders[k], input.ConsumeRandomLengthString(64)});

  // Each placeholder is filled once: the first occurrence replaced, or the
  // value put in front when the name is missing.
  std::string expected = fileTemplate;
  for (const TRecPlaceholder &value : values) {
    const std::size_t before = expected.size();
    const bool present = expected.find(value.Name) != std::string::npos;
    const std::size_t count = occurrences(expected, value.Name);
    std::string filled = FillTemplate(expected, {value});
    if (present) {
      FUZZ_CHECK(filled.size() == before - value.Name.size() + value.Value.size());
      FUZZ_CHECK(occurrences(filled, value.Name) + 1 >= count);
    } else {
      FUZZ_CHECK(filled == value.Value + expected);
    }
    expected = filled;
  }
  const std::string target = FillTemplate(fileTemplate, values);
  FUZZ_CHECK(target == expected);

  // An empty folder stands for the current one.
  const std::string moved = ChangeTemplateFolder(fileTemplate, folder);
  if (!folder.empty()) {
    const std::size_t slash = fileTemplate.rfind('/');
    const std::string filePart = slash == std::string::npos ? fileTemplate : fileTemplate.substr(slash + 1);
    FUZZ_CHECK(moved.compare(0, folder.size(), folder) == 0);
    FUZZ_CHECK(moved.size() >= filePart.size() &&
               moved.compare(moved.size() - filePart.size(), filePart.size(), filePart) == 0);
  }

  const std::vector<std::string> targets{target, fileTemplate};
  const std::string preview = PreviewText(targets);
  FUZZ_CHECK(preview.rfind("2 sequence files to create: \r\n\r\n", 0) == 0);

  // A source among the targets is always found; no targets, nothing found.
  if (!source.empty()) {
    FUZZ_CHECK(!FindSourceTarget({source}, {target, source}).empty());
    FUZZ_CHECK(FindSourceTarget({source}, {}).empty());
  }
  return 0;
}
