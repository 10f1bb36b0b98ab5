#pragma once
// The main window over a seeded game with one human: the program's own
// settings file (texts and glyphs) and a move of the human's state in progress.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "../../engine/game_fixture.h"
#include "../ui_test_app.h"
#include "engine/game_data.h"
#include "engine/messages.h"
#include "support/app_paths.h"
#include "support/text/language_file.h"
#include "ui/game_flags.h"
#include "ui/main/main_form.h"
#include "ui/window_placement.h"
#include "widgets/picture_fragments.h"

namespace mv::test {

class MainFormTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        CreateLanguage(ProgramFolder() + "/marvolt.INI");
        IconList = std::make_unique<TPictureFragmentList>(Language->FileName(), "Icons");
        mv::testing::StartSeededGame(11, 50, 4, 1);
        for (int s = 1; s <= StateCount; ++s)
            if (mGos[s].HumanPlayer == 1) human_ = s;
        CurrentState = static_cast<uint8_t>(human_);
        MoveInProgress = 1;
        main_ = std::make_unique<TMain>();
        main_->AskQuestion = [this](const std::string& question) {
            questions_.push_back(question);
            if (answers_.empty()) return false;
            const bool answer = answers_.front();
            answers_.pop_front();
            return answer;
        };
    }
    void TearDown() override {
        main_.reset();
        AlignFormsTo(nullptr);
        MesList.Clear();
        ResetGameData();
        AutoPass = false;
        IconList.reset();
        FreeLanguage();
    }

    int human_ = 0;
    std::unique_ptr<TMain> main_;
    std::vector<std::string> questions_;
    std::deque<bool> answers_;  // No once they run out
};

}  // namespace mv::test
