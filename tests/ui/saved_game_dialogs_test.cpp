// The save and load dialogs as a player opens them, in each language: every
// column of the file list, the names, sizes, types and dates of the saved
// games and the headers above them, is drawn whole.
#include <QApplication>
#include <QFileDialog>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <filesystem>
#include <functional>

#include "../widgets/event_wait.h"
#include "support/text/language_file.h"
#include "text_fit.h"
#include "ui/qt_host.h"
#include "ui/qt_translations.h"
#include "ui_test_app.h"
#include "widgets/file_dialog.h"

namespace mv::test {
namespace {

class SavedGameDialogsTest : public UiTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        UiTest::SetUp();
        CreateLanguage(CopyProgramSettings(settings_));
        Language->SetLanguage(GetParam());
        ApplyQtTranslations();
        // Saved games of every size class, and a folder of older ones.
        saves_.Write("Дорния, год 12.mvt", std::string(1500, 'x'));
        std::filesystem::resize_file(saves_.Write("Арвения.mvt", ""), 1'300'000);
        saves_.Write("autosave.mvt", "");
        std::filesystem::create_directory(saves_.File("old"));
    }
    void TearDown() override {
        FreeLanguage();
        ApplyQtTranslations();
    }

    // Once the next file dialog has listed the saves, `inspect` sees it; then it is closed.
    static void InspectNextFileDialog(std::function<void(QFileDialog&)> inspect) {
        QTimer::singleShot(0, [inspect = std::move(inspect)]() mutable {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog) return InspectNextFileDialog(std::move(inspect));
            inspect(*dialog);
            dialog->reject();
        });
    }

    // The texts of the file list that are not drawn whole and in view.
    static std::string CutTexts(QFileDialog& dialog) {
        auto* list = dialog.findChild<QTreeView*>();
        if (!list || !list->isVisible()) return "no detailed file list";
        const QAbstractItemModel& model = *list->model();
        if (!ProcessEventsUntil([&] { return model.rowCount(list->rootIndex()) == 4; }))
            return "the saves were not listed";
        QCoreApplication::processEvents();  // the columns follow the loaded rows

        std::vector<QString> whole;
        std::string drawn;
        for (const DrawnText& text : RecordDrawnTexts(*list)) {
            const QRectF room = text.room.isNull() ? QRectF(list->rect()) : text.room.intersected(list->rect());
            // A pixel of antialiasing may spill past a text that fits.
            if (room.adjusted(-1, -1, 1, 1).contains(text.box)) whole.push_back(text.text);
            drawn += " \"" + text.text.toStdString() + "\"";
        }
        std::vector<QString> shown;
        for (int column = 0; column < model.columnCount(list->rootIndex()); ++column) {
            shown.push_back(model.headerData(column, Qt::Horizontal).toString());
            for (int row = 0; row < model.rowCount(list->rootIndex()); ++row)
                shown.push_back(model.index(row, column, list->rootIndex()).data().toString());
        }
        std::string cut;
        for (const QString& text : shown)
            if (!text.isEmpty() && std::find(whole.begin(), whole.end(), text) == whole.end())
                cut += " \"" + text.toStdString() + "\"";
        return cut.empty() ? cut : "cut:" + cut + "; drawn:" + drawn;
    }

    TempFolder settings_;
    TempFolder saves_;
};

TEST_P(SavedGameDialogsTest, SaveDialogShowsWholeColumns) {
    std::string cut = "not opened";
    InspectNextFileDialog([&](QFileDialog& dialog) { cut = CutTexts(dialog); });
    TFileDialog save;
    save.Kind = TFileDialogKind::dkSave;
    save.Filter = QString::fromStdString(GetTextRaw(1174, ""));
    save.DefaultExt = "mvt";
    save.InitialDir = QString::fromStdString(saves_.Path().string());
    EXPECT_FALSE(ExecuteFileDialog(save, nullptr));
    EXPECT_EQ(cut, "");
}

TEST_P(SavedGameDialogsTest, LoadDialogShowsWholeColumns) {
    std::string cut = "not opened";
    InspectNextFileDialog([&](QFileDialog& dialog) { cut = CutTexts(dialog); });
    EXPECT_EQ(TQtHost().AskSavedGameFile(saves_.Path().string()), std::nullopt);
    EXPECT_EQ(cut, "");
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, SavedGameDialogsTest, ::testing::Values(0, 1));

}  // namespace
}  // namespace mv::test
