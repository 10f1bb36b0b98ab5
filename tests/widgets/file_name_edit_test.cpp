/*
 * Drives the file-name combo box as a user would, by clicking its button, pressing Alt+Down and
 * dropping files. The file dialog is replaced by a fixture runner that records the dialog it is
 * handed and either cancels or answers with answer_. The fixture builds a folder whose name holds
 * a blank, with an empty file in it, so quoting and name clipping run on real paths. Handlers set
 * on the box fill after_. The last test checks the free helpers for quoting, clipping and turning
 * a filter string into Qt name filters.
 */
#include "widgets/file_name_edit.h"

#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QUrl>
#include <memory>
#include <optional>

#include "harness.h"
#include "qstring_print.h"
#include "widgets/combo_edit_images.h"

namespace mv {
namespace {

void ClickButton(TCustomComboEdit& box) {
    QWidget& button = *box.Button();
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // The press carries the left button as held and the release carries none, as a real click
        // does; both go straight to the button widget.
        QMouseEvent event(type, QPoint(3, 3), button.mapToGlobal(QPoint(3, 3)), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&button, &event);
    }
}

void Drop(QWidget& box, const QStringList& files) {
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& file : files) urls << QUrl::fromLocalFile(file);
    data.setUrls(urls);
    // As a real drag: the drop goes where the drag entered.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&box, &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&box, &drop);
}

// The preferences' chat-log box over a folder with a blank in its name; the
// dialog answers from the test instead of opening.
class FilenameEdit : public test::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        ASSERT_TRUE(temp_.isValid());
        folder_ = temp_.path() + "/my logs/";
        ASSERT_TRUE(QDir().mkpath(folder_));
        chat_ = folder_ + "chat log.txt";
        QFile file(chat_);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The runner stands for the modal dialog: it checks the owner, keeps a copy of the dialog
        // as it was set up, and returns false for a cancel while answer_ is empty.
        previous_ = SetFileDialogRunner([this](TFileDialog& dialog, QWidget* owner) {
            EXPECT_EQ(owner, box_);
            seen_ = dialog;
            if (!answer_) return false;
            dialog.FileName = *answer_;
            dialog.Files = QStringList{*answer_};
            return true;
        });
        window_ = std::make_unique<QWidget>();
        // Owned by window_, so resetting window_ in TearDown destroys the box too.
        box_ = new TFilenameEdit(window_.get());
        box_->resize(389, 21);
        box_->SetFilter("Все файлы (*.*)|*.*|Обычный текст (*.txt)|*.txt");
        box_->SetFilterIndex(2);
        box_->OnAfterDialog = [this](QObject*, QString& name, bool& action) { after_ = {name, action}; };
        window_->show();
    }
    void TearDown() override {
        window_.reset();
        // Restores the runner SetFileDialogRunner returned in SetUp, only after the box has been
        // destroyed.
        SetFileDialogRunner(previous_);
    }

    QTemporaryDir temp_;
    QString folder_;
    QString chat_;
    TFileDialogRunner previous_;
    std::unique_ptr<QWidget> window_;
    TFilenameEdit* box_ = nullptr;
    std::optional<QString> answer_;
    std::optional<TFileDialog> seen_;
    std::optional<std::pair<QString, bool>> after_;
};

TEST_F(FilenameEdit, FolderTextOpensTheDialogThereWithoutAName) {
    // A folder path with a trailing slash opens the dialog in that folder with an empty file name,
    // and the filter index 2 set in SetUp is passed on.
    box_->setText(QuotedFileName(folder_));
    ClickButton(*box_);
    ASSERT_TRUE(seen_);
    EXPECT_EQ(seen_->InitialDir, folder_);
    EXPECT_EQ(seen_->FileName, "");
    EXPECT_EQ(seen_->Title, "Browse");
    EXPECT_EQ(seen_->FilterIndex, 2);
    EXPECT_EQ(box_->text(), QuotedFileName(folder_)) << "cancelled: the text stays";
    ASSERT_TRUE(after_);
    // OnAfterDialog still runs on a cancel, with action false.
    EXPECT_EQ(after_->second, false);
}

TEST_F(FilenameEdit, ChosenNameWithABlankIsQuotedAndReadBackBare) {
    box_->setText("marvchat.txt");
    answer_ = chat_;
    ClickButton(*box_);
    EXPECT_EQ(seen_->FileName, "marvchat.txt") << "a bare name is offered as it is";
    // The blank in the chosen name makes the box quote it, while FileName returns it unquoted and
    // InitialDir returns its folder with the trailing slash.
    EXPECT_EQ(box_->text(), QStringLiteral("\"") + chat_ + QStringLiteral("\""));
    EXPECT_EQ(box_->FileName(), chat_);
    EXPECT_EQ(box_->InitialDir(), folder_);
    ASSERT_TRUE(after_);
    EXPECT_EQ(*after_, std::make_pair(chat_, true));

    box_->setText(chat_);
    // These are ClipFileName's rules as seen through FileName: unquoted text is taken whole
    // whether or not the file exists, and quoted text ends at the closing quote, dropping what
    // follows.
    EXPECT_EQ(box_->FileName(), chat_) << "an existing file is taken whole, blanks and all";
    box_->setText(folder_ + "no such file.txt");
    EXPECT_EQ(box_->FileName(), folder_ + "no such file.txt") << "a new file's name is whole too";
    box_->setText("\"" + folder_ + "no such file.txt\" --append");
    EXPECT_EQ(box_->FileName(), folder_ + "no such file.txt") << "a quoted name ends at its quote";
}

TEST_F(FilenameEdit, HandlersAroundTheDialog) {
    box_->setText(chat_);
    // Setting action to false here stops both the dialog and the after handler.
    box_->OnBeforeDialog = [](QObject*, QString&, bool& action) { action = false; };
    ClickButton(*box_);
    EXPECT_FALSE(seen_) << "refused before the dialog";
    EXPECT_FALSE(after_);

    // The before handler's name is what the dialog receives. The after handler's name and true
    // action replace the text, although the runner cancelled.
    box_->OnBeforeDialog = [this](QObject*, QString& name, bool&) { name = folder_ + "other.txt"; };
    box_->OnAfterDialog = [](QObject*, QString& name, bool& action) {
        name = "/var/log/kept.txt";
        action = true;
    };
    ClickButton(*box_);
    ASSERT_TRUE(seen_);
    EXPECT_EQ(seen_->FileName, folder_ + "other.txt");
    EXPECT_EQ(box_->text(), "/var/log/kept.txt") << "the handler's name goes in, even after a cancel";
}

TEST_F(FilenameEdit, ReadOnlyBoxOpensNoDialogUnlessAlwaysEnabled) {
    box_->SetReadOnly(true);
    ClickButton(*box_);
    // Neither the button click nor Alt+Down opens the dialog on a read-only box. With
    // AlwaysEnable, only Alt+Down is sent again, and it opens the dialog.
    QKeyEvent altDown(QEvent::KeyPress, Qt::Key_Down, Qt::AltModifier);
    QCoreApplication::sendEvent(box_, &altDown);
    EXPECT_FALSE(seen_);
    box_->AlwaysEnable = true;
    QCoreApplication::sendEvent(box_, &altDown);
    EXPECT_TRUE(seen_);
}

TEST_F(FilenameEdit, FileNameRefusesNamesNoDialogTakes) {
    box_->setText("keep.txt");
    // Angle brackets, pipes, square brackets and a blank-only name are each refused with an
    // EComboEditError naming the input, and the text is left as it was.
    for (const QString bad : {"a<b.txt", "log|1", "[x].txt", "   "}) {
        try {
            box_->SetFileName(bad);
            ADD_FAILURE() << bad.toStdString();
        } catch (const EComboEditError& error) {
            EXPECT_EQ(std::string(error.what()), "Invalid file name - " + bad.toStdString());
        }
        EXPECT_EQ(box_->text(), "keep.txt");
    }
    box_->SetFileName(chat_);
    EXPECT_EQ(box_->text(), QStringLiteral("\"") + chat_ + QStringLiteral("\""));
    // An empty name is accepted and clears the text.
    box_->SetFileName("");
    EXPECT_EQ(box_->text(), "");
}

TEST_F(FilenameEdit, DroppedFilesOnlyWhenAccepted) {
    const QString second = folder_ + "second.txt";
    int drops = 0;
    box_->OnDropFiles = [&](QObject*) { ++drops; };
    // Without SetAcceptFiles the drop changes nothing and OnDropFiles is not called.
    Drop(*box_, {chat_, second});
    EXPECT_EQ(box_->text(), "");
    EXPECT_EQ(drops, 0);

    box_->SetAcceptFiles(true);
    // With files accepted, the first dropped name wins, and Files stays empty while multiple
    // selection is off.
    Drop(*box_, {second, chat_});
    EXPECT_EQ(box_->FileName(), second);
    EXPECT_TRUE(box_->Dialog().Files.isEmpty()) << "one name without multiple selection";
    EXPECT_EQ(drops, 1);

    box_->SetDialogOptions(ofHideReadOnly | ofAllowMultiSelect);
    // With ofAllowMultiSelect, Files lists every dropped name in drop order, FileName is the
    // first, and dropping the option empties Files again.
    Drop(*box_, {chat_, second});
    EXPECT_EQ(box_->FileName(), chat_);
    EXPECT_EQ(box_->Dialog().Files, (QStringList{chat_, second}));
    box_->SetDialogOptions(ofHideReadOnly);
    EXPECT_TRUE(box_->Dialog().Files.isEmpty());
}

TEST_F(FilenameEdit, DefaultGlyphIsTheFolder) {
    EXPECT_EQ(box_->GlyphKind(), TGlyphKind::gkDefault);
    // The glyph is compared after conversion to RGB32, because QImage equality also compares
    // formats.
    EXPECT_EQ(box_->Glyph().Image(), FolderPicture().convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(box_->ButtonWidth(), 21) << "14 + 6 is narrower than the usual 21";
    EXPECT_EQ(box_->Glyph().TransparentColor(), clFuchsia);
}

TEST(FileNameHelpers, QuotingAndQtFilters) {
    EXPECT_EQ(QuotedFileName("/a b/c.txt"), "\"/a b/c.txt\"");
    EXPECT_EQ(QuotedFileName("\"/a b/c.txt\""), "\"/a b/c.txt\"");
    EXPECT_EQ(QuotedFileName("/ab/c.txt"), "/ab/c.txt");
    // Quoting adds quotes only when the name has a blank and is not already quoted; clipping takes
    // what lies between the quotes.
    EXPECT_EQ(ClipFileName("\"/no such/x y.txt\" -z"), "/no such/x y.txt");
    // Unquoted, a name with blanks is whole even before its file exists (a new chat log).
    EXPECT_EQ(ClipFileName("/no such/chat log.txt"), "/no such/chat log.txt");

    struct Case {
        QString filter;
        QStringList qt;
    };
    // Filters are description and pattern pairs split on |. In the expected lists, *.* becomes *,
    // a ; between patterns becomes a blank, an empty pattern becomes *, a description with nothing
    // after it is dropped, and an empty string gives no filters.
    const Case cases[] = {
        {"Все файлы (*.*)|*.*|Обычный текст (*.txt)|*.txt", {"Все файлы (*)", "Обычный текст (*.txt)"}},
        {"Pictures|*.png;*.bmp|Loose end", {"Pictures (*.png *.bmp)"}},
        {"Nothing|", {"Nothing (*)"}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(QtNameFilters(c.filter), c.qt) << c.filter.toStdString();
}

}  // namespace
}  // namespace mv
