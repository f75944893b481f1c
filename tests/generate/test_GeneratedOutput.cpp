// SPDX-License-Identifier: MIT
#include "generate/SequenceGenerator.h"

#include "core/Random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

namespace {

// Hashes of the files the generator wrote before it was made faster, for a
// fixed seed: every source, numbers and symbols, every partition, the debug
// layout and the decimal comma. A change of any byte changes the hash.
struct TOutputCase {
  // The last argument of the instantiation turns this into the test's name, so it must be unique
  // in the table and hold just letters, digits and underscores, as gtest requires.
  const char *Name;
  int Source;
  TOutputMode Output;
  TPartitionMethod Partition;
  // Kept as text because the settings take it that way. The numbers rows fill in "2" but never
  // reach PartitionValues.
  const char *AlphabetSize;
  bool Debug;
  const char *DecimalSeparator;
  std::uint64_t Hash;
};

// FNV-1a over 64 bits: each byte is XORed in before the multiplication, so the result depends on
// the order of the bytes as well as their values. An empty text returns the starting constant.
std::uint64_t fnv1a(const std::string &text) {
  std::uint64_t hash = 14695981039346656037ull;
  // Reading the bytes as unsigned matters for letters above 127: a signed char would be
  // sign-extended and flip the upper 56 bits too, giving a hash that depends on the platform.
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  return hash;
}

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of TOutputCase.
// Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const TOutputCase &c, std::ostream *out) { *out << c.Name; }

class GeneratedOutput : public testing::TestWithParam<TOutputCase> {};

TEST_P(GeneratedOutput, SameFileForTheSameSeedAsBefore) {
  const TOutputCase &c = GetParam();
  TSequenceGenerator generator(c.DecimalSeparator);
  TRecGenerateSettings &settings = generator.Settings;
  settings.Source = c.Source;
  settings.Output = c.Output;
  // An odd length, so Gaussian rows also cover the last pair of values, of which one is dropped.
  settings.Length = "3001";
  settings.AlphabetSize = c.AlphabetSize;
  // Four letters cover the largest size in the table, 4; smaller sizes leave some unused.
  settings.Alphabet = "ACGT";
  settings.Partition = c.Partition;
  settings.DebugMode = c.Debug;
  settings.BernoulliN = "5";
  // Built with the row's own separator: "0.3" for a point, "0,3" for the comma rows, since the
  // generator reads its settings with the separator it was constructed with.
  settings.BernoulliP = std::string("0") + c.DecimalSeparator + "3";
  settings.LogisticR = std::string("3") + c.DecimalSeparator + "9";
  settings.SineT = "37";
  // Seed immediately before generating: a draw taken in between would shift the sequence and
  // change the hash of every source that uses random numbers.
  RandSeed(20261224);
  ASSERT_TRUE(generator.GenerateValues());
  // Rows of numbers hash the output of GenerateValues directly. Symbol rows partition first, with
  // a line break after each letter or nothing between them.
  if (c.Output != TOutputMode::Numbers) {
    ASSERT_TRUE(generator.PartitionValues(c.Output == TOutputMode::SymbolsPerLine ? "\r\n" : ""));
  }
  const std::uint64_t hash = fnv1a(generator.Text());
  // A mismatch prints the new hash in hexadecimal, the notation of the table.
  EXPECT_EQ(hash, c.Hash) << std::hex << "0x" << hash;
}

constexpr TOutputMode numbers = TOutputMode::Numbers, inLine = TOutputMode::SymbolsInLine,
                      perLine = TOutputMode::SymbolsPerLine;
constexpr TPartitionMethod frequency = TPartitionMethod::EqualFrequency,
                           intervals = TPartitionMethod::EqualIntervals,
                           rms = TPartitionMethod::MultiplesOfRMS;

// A row is one test. The comma appears twice: once where numbers are written, and once for
// Bernoulli symbols, where it is needed to read the probability.
INSTANTIATE_TEST_SUITE_P(
    Sources, GeneratedOutput,
    testing::Values(
        TOutputCase{"WhiteNumbers", smWhiteNoise, numbers, frequency, "2", false, ".", 0xaa227e5d3e52652full},
        TOutputCase{"WhiteSymbols", smWhiteNoise, inLine, frequency, "4", false, ".", 0x6b49e5d6b2dadf67ull},
        TOutputCase{"ExponentialNumbers", smExponentialNoise, numbers, frequency, "2", false, ".",
                    0xdd1536143cc957d3ull},
        TOutputCase{"ExponentialSymbols", smExponentialNoise, inLine, frequency, "3", false, ".",
                    0x41c13ba036aa21f3ull},
        TOutputCase{"GaussianNumbers", smGaussianNoise, numbers, frequency, "2", false, ".",
                    0xc2937f6d0a223776ull},
        TOutputCase{"GaussianSymbolsByFrequency", smGaussianNoise, inLine, frequency, "4", false, ".",
                    0xcd406d5a699b34a3ull},
        TOutputCase{"GaussianSymbolsByIntervals", smGaussianNoise, inLine, intervals, "4", false, ".",
                    0x780c6dd9237a5796ull},
        TOutputCase{"GaussianSymbolsByRms", smGaussianNoise, perLine, rms, "4", false, ".",
                    0x18e10a1dbf734acfull},
        TOutputCase{"GaussianDebugLayout", smGaussianNoise, inLine, frequency, "3", true, ".",
                    0xa1d037c1f677c77aull},
        TOutputCase{"GaussianDecimalComma", smGaussianNoise, numbers, frequency, "2", false, ",",
                    0x2414672216bf8ff4ull},
        TOutputCase{"LogisticNumbers", smLogisticMap, numbers, frequency, "2", false, ".",
                    0x48beb3b3ce23bd34ull},
        TOutputCase{"LogisticSymbols", smLogisticMap, inLine, frequency, "2", false, ".",
                    0x71bcbaf5fc0574e7ull},
        TOutputCase{"HenonXNumbers", smHenonX, numbers, frequency, "2", false, ".", 0x9e8e836e9c5bb763ull},
        TOutputCase{"HenonYSymbols", smHenonY, inLine, intervals, "4", false, ".", 0x33c2814d2cd2a54ull},
        TOutputCase{"LorenzXNumbers", smLorenzX, numbers, frequency, "2", false, ".", 0x9304241a68384796ull},
        TOutputCase{"LorenzYSymbols", smLorenzY, inLine, frequency, "4", false, ".", 0x852581480a865dfbull},
        TOutputCase{"LorenzZSymbols", smLorenzZ, perLine, rms, "2", false, ".", 0xe1455895cc0d9b5cull},
        TOutputCase{"SineNumbers", smSineWave, numbers, frequency, "2", false, ".", 0xee6a03ee6e9065acull},
        TOutputCase{"SineSymbols", smSineWave, inLine, frequency, "4", false, ".", 0x68955a805dfcaf57ull},
        TOutputCase{"BernoulliNumbers", smBernoulli, numbers, frequency, "2", false, ".",
                    0xfb03a0758b2f4b7bull},
        TOutputCase{"BernoulliSymbols", smBernoulli, inLine, frequency, "3", false, ",",
                    0x2634858665644b49ull}),
    [](const testing::TestParamInfo<TOutputCase> &info) { return std::string(info.param.Name); });

} // namespace
