#pragma once

#include <cstdint>
#include <ctime>
#include <stdexcept>
#include <string>

// Small helpers shared by the windows and commands. Texts are UTF-8 (file
// names) or raw bytes (sequence texts).

const std::string &IfThenText(bool flag, const std::string &a, const std::string &b);

// Replaces the first occurrence of `oldText` in `s` with `newText`; when
// `oldText` is empty or absent, `newText` goes in front of `s`.
void ReplaceFirst(const std::string &oldText, const std::string &newText, std::string &s);

// folder + "/" + file name; an empty folder gives the file's full path in the
// current folder.
std::string JoinPath(const std::string &folder, const std::string &fileName);

// A chosen folder as the program keeps it: without "." and ".." steps and
// with one trailing separator ("/x/empty/../t1" gives "/x/t1/"); empty stays empty.
std::string CleanFolder(const std::string &folder);

// log10(x) / log10(base), in extended precision.
double LogBase(std::int32_t base, double x);

// Writes `text` unchanged to `fileName`, replacing the file atomically: the
// old file stays whole until the new one is complete. Returns 0 or errno.
int WriteTextFile(const std::string &text, const std::string &fileName);
// The same, for any bytes. A target that is a device or a pipe is written in
// place; a symbolic link is followed and its target replaced. Without
// `durable` the data is not forced to the disk before the rename: for files
// that are only recomputed when a power failure cuts them.
int AtomicWriteFile(const std::string &fileName, const std::string &data, bool durable = true);

// The text without the blanks and TABs at its start and end.
std::string TrimBlanks(const std::string &text);

// The whole content of a file. Folders and devices are refused: a device
// such as /dev/zero never ends, a terminal waits for input; pipes are read
// to their end. Returns 0 or errno: EISDIR for a folder, ENODEV for a device.
int ReadWholeFile(const std::string &fileName, std::string &data);
// The rest of an open descriptor (standard input for "-"), read to its end
// and left open. Returns 0 or errno.
int ReadWholeDescriptor(int fd, std::string &data);

// Reals in the general format: at most 15 significant digits, the shortest
// text, fixed notation for 0.00001 <= |v| < 1E15, otherwise mantissa, "E" and
// exponent ("1.22464679914735E-16", "1E15").
std::string FormatFloat(double value, const std::string &decimalSeparator);
// With the decimal separator of the user's locale.
std::string FloatToStr(double value);
// With ".", whatever the locale: for files meant for other programs.
std::string FloatToStrC(double value);

// What the program reports when a text is not a number.
class EConvertError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Reads a real written with the given decimal separator (blanks around it are
// allowed, nothing else).
bool TryParseFloat(const std::string &text, const std::string &decimalSeparator, double &value);
// `value` as its general-format text reads back: kept to 15 significant digits.
double RoundTo15Digits(double value);

// A real written with `decimalSeparator` or with ".": the reading of the
// matrix window and the tree, which meet numbers written under either.
bool TryParseNumber(const std::string &text, const std::string &decimalSeparator, double &value);
// The same with the locale's separator; StrToNumber throws as StrToFloat.
bool TryStrToNumber(const std::string &text, double &value);
double StrToNumber(const std::string &text);

// With the locale's separator.
bool TryStrToFloat(const std::string &text, double &value);
// Throws EConvertError "'text' is not a valid floating point value".
double StrToFloat(const std::string &text);
bool TryStrToInt(const std::string &text, std::int64_t &value);
// Throws EConvertError "'text' is not a valid integer value".
std::int64_t StrToInt(const std::string &text);

// The locale's decimal separator.
std::string DecimalSeparator();
// Date and time in the locale's short date and long time format.
std::string DateTimeToStr(std::time_t time);
