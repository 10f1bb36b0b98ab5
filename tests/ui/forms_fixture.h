#pragma once
// A window test that leaves nothing behind for the next: no window in the
// registry or remembered for placement, no language, no icon sheet, no game.
#include "engine/game_data.h"
#include "support/text/language_file.h"
#include "ui/form_registry.h"
#include "ui/window_placement.h"
#include "ui_test_app.h"
#include "widgets/picture_fragments.h"

namespace mv::test {

class FormsTest : public UiTest {
protected:
    void TearDown() override {
        AlignFormsTo(nullptr);
        DestroyForms();
        FreeLanguage();
        IconList.reset();
        ResetGameData();
    }
};

}  // namespace mv::test
