#pragma once
// The program's windows as the program makes them, on a copy of its settings
// file in a folder of their own, which is the current folder meanwhile: what
// the windows write there (the hall of fame's file among it) never lands
// beside the tests.
#include <filesystem>
#include <string>

#include "forms_fixture.h"
#include "support/app_paths.h"
#include "ui/form_registry.h"

namespace mv::test {

class ProgramWindowsTest : public FormsTest {
protected:
    void SetUp() override {
        FormsTest::SetUp();
        const std::string settings = CopyProgramSettings(folder_);
        std::filesystem::current_path(folder_.Path());
        CreateForms(settings);
    }
    void TearDown() override {
        FormsTest::TearDown();
        std::filesystem::current_path(ProgramFolder());
    }

private:
    TempFolder folder_;
};

}  // namespace mv::test
