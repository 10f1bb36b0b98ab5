#pragma once
// The program's windows as the program makes them, on a copy of its settings
// file in a folder of their own, which is the current folder meanwhile and
// holds their hall of fame: what the windows write never lands beside the tests.
#include <filesystem>
#include <string>

#include "forms_fixture.h"
#include "support/app_paths.h"
#include "ui/form_registry.h"
#include "ui/windows/record_table_form.h"

namespace mv::test {

class ProgramWindowsTest : public FormsTest {
protected:
    void SetUp() override {
        FormsTest::SetUp();
        const std::string settings = CopyProgramSettings(folder_);
        std::filesystem::current_path(folder_.Path());
        CreateForms(settings);
        if (TRecordTable* table = RecordTable()) table->RecordFile = folder_.File("dim.rec");
    }
    void TearDown() override {
        FormsTest::TearDown();
        std::filesystem::current_path(ProgramFolder());
    }

private:
    TempFolder folder_;
};

}  // namespace mv::test
