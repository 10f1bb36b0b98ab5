#pragma once
// The window tests' base and their settings files.
#include <gtest/gtest.h>

#include <QMessageBox>
#include <QString>
#include <string>

#include "qt_app/test_application.h"
#include "support/temp_folder.h"

namespace mv::test {

class UiTest : public ::testing::Test {
protected:
    void SetUp() override { TestApp(); }
};

using testing::TempFolder;

// A settings file's [Icons] section for the program's icon sheet with `count`
// fragments, each a 2 x 1 cell strip of its own colour row.
std::string IconsSection(int count);

// A copy of the program's own settings file in `folder`, for windows that write
// to it; its path.
std::string CopyProgramSettings(const TempFolder& folder);

// Presses `button` in the next message box as soon as it is open, keeping its
// text in `text` when given.
void AnswerNextMessageBox(QMessageBox::StandardButton button, QString* text = nullptr);

}  // namespace mv::test
