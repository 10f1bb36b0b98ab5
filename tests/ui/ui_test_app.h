#pragma once
// One offscreen application for the window tests, with the Fusion style, our
// classic system colours and the program's exit rules; temporary settings files.
#include <gtest/gtest.h>

#include <QApplication>

#include <filesystem>
#include <string>

namespace mv::test {

QApplication& TestApp();

class UiTest : public ::testing::Test {
protected:
    void SetUp() override { TestApp(); }
};

// A folder of its own for one test, removed with it.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // Writes a file in the folder and returns its full name.
    std::string Write(const std::string& name, const std::string& content) const;

private:
    std::filesystem::path path_;
};

// A settings file's [Icons] section for the program's icon sheet with `count`
// fragments, each a 2 x 1 cell strip of its own colour row.
std::string IconsSection(int count);

}  // namespace mv::test
