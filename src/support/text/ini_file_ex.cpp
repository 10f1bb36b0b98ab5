/*
 * Extends the settings reader with a current section and comma-separated fields inside values.
 * SetSection picks the section that every later read uses. ReadField cuts one field out with
 * GetField, and ReadFieldInt parses it, naming the section, key and file when the field is not a
 * number.
 */
#include "support/text/ini_file_ex.h"

#include "support/text/text_parse.h"

namespace mv {
namespace {

std::string_view TrimBlanks(std::string_view text) {
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

TIniFileEx::TIniFileEx(std::string fileName) : TIniFile(std::move(fileName)) {}

std::string TIniFileEx::GetField(std::string_view text, int n) const {
    if (n < 1) return {};
    size_t start = 0;
    size_t stop = text.size();
    // Each delimiter ends one field. When the n-th is found the field stops there; otherwise start
    // keeps the place after the last delimiter, so "1, 2,3" gives "2" for n 2 and "3" for n 5.
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != delimiter_) continue;
        if (--n == 0) {
            stop = i;
            break;
        }
        start = i + 1;
    }
    return std::string(TrimBlanks(text.substr(start, stop - start)));
}

std::string TIniFileEx::ReadField(std::string_view key, int n) const {
    const std::string value = ReadString(section_, key, "");
    // n 0 returns the value whole and untrimmed.
    return n == 0 ? value : GetField(value, n);
}

int32_t TIniFileEx::ReadFieldInt(std::string_view key, int n) const {
    const std::string field = ReadField(key, n);
    if (const auto number = ParseInt(field)) return *number;
    throw EConvertError("'" + field + "' is not a valid integer value ([" + section_ + "] " + std::string(key) +
                        " in " + FileName() + ")");
}

int32_t TIniFileEx::ReadFieldIntByNum(int32_t keyNumber, int n) const {
    return ReadFieldInt(std::to_string(keyNumber), n);
}

}  // namespace mv
