#pragma once
// A settings reader with a current section whose values may hold several
// comma-separated fields, such as the rectangles of the icon sheet.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "support/text/profile_file.h"

namespace mv {

// A text that should be a whole number is not one.
class EConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TIniFileEx : public TIniFile {
public:
    explicit TIniFileEx(std::string fileName);

    void SetSection(std::string name) { section_ = std::move(name); }
    const std::string& Section() const { return section_; }

    // The n-th field (from 1) of text, trimmed; a text with fewer fields gives
    // its last one; n below 1 gives an empty field.
    std::string GetField(std::string_view text, int n) const;
    // The key's value in the current section (empty when missing); with n not 0
    // only its n-th field.
    std::string ReadField(std::string_view key, int n) const;
    // Throws EConvertError when the field is not a whole number.
    int32_t ReadFieldInt(std::string_view key, int n) const;
    int32_t ReadFieldIntByNum(int32_t keyNumber, int n) const;

private:
    std::string section_;
    char delimiter_ = ',';
};

}  // namespace mv
