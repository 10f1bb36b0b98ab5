#pragma once
// The program's windows as the program makes them, on a copy of its settings
// file in a folder of their own, which is the current folder meanwhile: what
// the windows write there (the hall of fame's file among it) never lands
// beside the tests.
#include <filesystem>
#include <string>

#include "support/app_paths.h"
#include "support/text/language_file.h"
#include "ui/form_registry.h"
#include "ui/window_placement.h"
#include "ui_test_app.h"
#include "widgets/picture_fragments.h"

namespace mv::test {

class ProgramWindowsTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        const std::string settings = CopyProgramSettings(folder_);
        std::filesystem::current_path(folder_.Path());
        CreateForms(settings);
    }
    void TearDown() override {
        DestroyForms();
        FreeLanguage();
        IconList.reset();
        AlignFormsTo(nullptr);
        std::filesystem::current_path(ProgramFolder());
    }

private:
    TempFolder folder_;
};

}  // namespace mv::test
