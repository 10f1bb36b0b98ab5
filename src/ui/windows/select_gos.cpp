/*
 * Builds the territory-choice window and hands its result to the caller as a TerritoryChoice.
 * Before each human's turn the owner calls PrepareChoice, then Button1Click to paint the current
 * map. A map click counts only after a press seen by the event filter. It looks up the square's
 * owner, colours the bars, names the state and offers the confirm button unless that state was
 * already found taken. ConfirmButtonClick either marks a live state as taken and keeps the dialog
 * open, or fills the answer and closes. The reject button closes with mrAbort and leaves the
 * answer rejected.
 */
#include "ui/windows/select_gos.h"

#include <QShowEvent>
#include <QValidator>
#include <algorithm>
#include <utility>

#include "engine/map_squares.h"
#include "support/text/language_file.h"
#include "ui/control_look.h"
#include "ui/language_picture.h"
#include "ui/map_painting.h"
#include "ui/named_controls.h"
#include "ui/window_placement.h"
#include "widgets/language_texts.h"
#include "widgets/picture_fragments.h"

namespace mv {
namespace {

// The map is painted one pixel in from the picture's edge, inside its frame.
const TRect kMapArea = Rect(1, 1, 401, 401);

// The new-game window's options background, which this window shares.
constexpr int kOptionsBackgroundKey = 5;
// Icon-list indexes that the constructor loads into the confirm and reject buttons' glyphs.
constexpr int kConfirmGlyph = 22;
constexpr int kRejectGlyph = 23;

// Every character is one byte in the record, whatever its UTF-16 length.
int RecordLength(const QString& text) { return static_cast<int>(text.toUcs4().size()); }

// Counts in UCS-4 code points, so a surrogate pair is never split. Text at or under
// kPlayerNameLength comes back unchanged; a 15-character name keeps its first 13. It is applied
// both to the language's default names and to the typed name, so neither can exceed the record.
QString CutToRecord(const QString& text) {
    const QList<uint> characters = text.toUcs4();
    if (characters.size() <= kPlayerNameLength) return text;
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(characters.constData()), kPlayerNameLength);
}

// Refuses any edit that would make the name longer than the record holds.
class TPlayerNameValidator : public QValidator {
public:
    using QValidator::QValidator;
    // Invalid makes the line edit refuse the keystroke or paste outright, so the edit never holds
    // more than the record length. The cursor argument is ignored, and an empty name is
    // Acceptable.
    State validate(QString& input, int&) const override {
        return RecordLength(input) <= kPlayerNameLength ? Acceptable : Invalid;
    }
};

// A fixed-size, transparent, word-wrapped label with black text in a bold pixel font of the given
// height.
TMvLabel* MakeLabel(QWidget* parent, const char* name, QRect place, int pixels) {
    auto* label = new TMvLabel(parent);
    label->setObjectName(name);
    label->SetAutoSize(false);
    label->setGeometry(place);
    label->SetTransparent(true);
    label->SetWordWrap(true);
    label->setFont(PixelFont(pixels, true));
    SetTextColour(label, clBlack);
    return label;
}

}  // namespace

TSelectGos::TSelectGos(QWidget* parent) : TModalForm(parent) {
    setObjectName("SelectGos");
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(640, 480);
    // The answer starts out rejected, so closing the window before any confirm reports a
    // rejection.
    answer_.rejected = true;
    CreateControls();
    // The background, captions and glyphs all need the controls that CreateControls has just made.
    StretchPicture(*Background, LanguagePicture(kOptionsBackgroundKey));
    ApplyLanguage();
    // Glyphs load only when the shared icon list exists; otherwise the buttons stay without
    // glyphs.
    if (IconList) {
        IconList->LoadBitmap(ConfirmButton->Glyph(), kConfirmGlyph);
        IconList->LoadBitmap(RejectButton->Glyph(), kRejectGlyph);
    }
}

void TSelectGos::CreateControls() {
    Background = new TImage(this);
    Background->setObjectName("Image2");
    Background->setGeometry(0, 0, 640, 480);

    MapBevel = new TBevel(this);
    MapBevel->setObjectName("Bevel1");
    MapBevel->setGeometry(4, 12, 406, 406);
    MapFrame = new TShape(this);
    MapFrame->setObjectName("Shape2");
    MapFrame->setGeometry(6, 14, 402, 402);
    MapPicture = new TImage(this);
    MapPicture->setObjectName("Image1");
    MapPicture->setGeometry(7, 15, 400, 400);
    // The mouse-up handler does the picking. The event filter installed on the same picture sets
    // mapPressed_ on a press, so a release with no press before it is ignored.
    MapPicture->OnMouseUp = [this](QObject* sender, const QMouseEvent& event) { MapPictureMouseUp(sender, event); };
    MapPicture->installEventFilter(this);

    ColourBarAbove = new TShape(this);
    ColourBarAbove->setObjectName("Shape1");
    ColourBarAbove->setGeometry(424, 39, 200, 6);
    ColourBarBelow = new TShape(this);
    ColourBarBelow->setObjectName("Shape3");
    ColourBarBelow->setGeometry(424, 95, 200, 6);

    StateName = MakeLabel(this, "MvLabel1", QRect(432, 48, 182, 20), 16);
    StateSize = MakeLabel(this, "MvLabel3", QRect(432, 68, 182, 20), 13);
    // The size label stays hidden until a state has been picked.
    StateSize->hide();
    Prompt = MakeLabel(this, "MvLabel2", QRect(423, 116, 206, 49), 13);

    NameTitle = new QLabel(this);
    NameTitle->setObjectName("Label1");
    NameTitle->move(493, 176);
    NameFrame = new TShape(this);
    NameFrame->setObjectName("Shape53");
    NameFrame->setGeometry(479, 191, 89, 18);
    NameEdit = new QLineEdit(this);
    NameEdit->setObjectName("Edit1");
    NameEdit->setGeometry(480, 192, 87, 16);
    NameEdit->setFrame(false);
    // The validator is parented to the edit, so it is deleted along with it.
    NameEdit->setValidator(new TPlayerNameValidator(NameEdit));

    ConfirmButton = MakeButton(this, "MvSpeedButton1", QRect(444, 268, 168, 50));
    // Confirm stays hidden until the human picks a state that is not known to be taken.
    ConfirmButton->hide();
    ConfirmButton->OnClick = [this](QObject* sender) { ConfirmButtonClick(sender); };
    RejectButton = MakeButton(this, "MvSpeedButton2", QRect(444, 332, 168, 50));
    // Closes with mrAbort and leaves answer_ rejected.
    RejectButton->ModalResult = mrAbort;
}

void TSelectGos::ApplyLanguage() {
    ApplySmallScreenRule(this);
    setWindowTitle(LanguageText(3000, "Выбор территории"));
    ConfirmButton->SetCaption(LanguageText(3001, "Подтверждаю выбор"));
    RejectButton->SetCaption(LanguageText(3002, "Меня не устраивает\r эта территория"));
    Prompt->SetCaption(LanguageText(3003, "Выберите себе государство"));
    NameTitle->setText(LanguageText(3004, "Ваше имя"));
    NameTitle->adjustSize();
    // For k = 1..10 the default names come from language ids 1140 to 1149. They are cut to the
    // record length, so PrepareChoice can put them into the edit as they are.
    for (int k = 1; k <= kDefaultPlayerNameCount; ++k)
        DefaultPlayerNames[k] = CutToRecord(LanguageText(1139 + k, "Ошибка")).toStdString();
    ApplyLanguageFont(this);
}

// With no map, the picture is shown as it already is.
void TSelectGos::Button1Click() {
    if (Map) {
        QPainter canvas(&MapPicture->Canvas());
        canvas.setFont(MapPicture->font());
        // Drawn one pixel in, as the new-game window's preview is.
        DrawMapPreview(canvas, kMapArea);
        MapPicture->Changed();
    }
    MapPicture->show();
}

// Resets all per-choice state, TakenMarks included, so one human's findings never hide the confirm
// button from the next. suggestedName is clamped into 1..kDefaultPlayerNameCount: 0 gives name 1
// and 12 gives name 10.
void TSelectGos::PrepareChoice(int suggestedName) {
    answer_ = TerritoryChoice{};
    answer_.rejected = true;
    SelectedState = 0;
    mapPressed_ = false;
    std::fill(TakenMarks.begin(), TakenMarks.end(), uint8_t{0});
    ConfirmButton->hide();
    NameEdit->setText(
        QString::fromStdString(DefaultPlayerNames[std::clamp(suggestedName, 1, kDefaultPlayerNameCount)]));
    ColourBarAbove->SetBrushColor(clWhite);
    ColourBarBelow->SetBrushColor(clWhite);
    StateName->hide();
    StateSize->hide();
    Prompt->SetCaption(LanguageText(3003, "Выберите себе государство"));
    Prompt->show();
    MapPicture->show();
}

void TSelectGos::MapPictureMouseUp(QObject*, const QMouseEvent& event) {
    // A press dragged off the map ends outside it: no square lies there.
    if (!std::exchange(mapPressed_, false)) return;
    const QPoint at = event.position().toPoint();
    // A release outside the picture's rectangle, or one with no map, picks nothing.
    if (!Map || !MapPicture->rect().contains(at)) return;
    // The square drawn under the pointer, as the painter placed it.
    const auto square = MapSquareAt(*Map, kMapArea, TPoint{at.x(), at.y()});
    if (!square) return;
    const uint8_t owner = Map->GetSquare(*square);
    // An owner value outside 1..StateCount leaves the previous selection and display untouched.
    if (owner < 1 || owner > StateCount) return;
    SelectedState = owner;

    ColourBarAbove->SetBrushColor(StateColors[SelectedState]);
    ColourBarBelow->SetBrushColor(StateColors[SelectedState]);
    StateName->SetCaption(QString::fromStdString(mGos[SelectedState].Name.utf8()));
    StateName->show();
    StateSize->SetCaption(QString::number(mGos[SelectedState].Territory));
    StateSize->show();
    // For a state already found taken, the prompt replaces the confirm button, so it cannot be
    // offered again in this choice.
    const bool knownTaken = TakenMarks[SelectedState] == 1;
    ConfirmButton->setVisible(!knownTaken);
    Prompt->setVisible(knownTaken);
}

// The Alive flag is read at confirm time. If it is set, the state is marked, the prompt shows the
// taken text and the dialog stays open. Otherwise answer_ takes the state and the typed name, cut
// again to the record, and the dialog closes with mrCancel; the choice itself travels in answer_,
// not in the modal result.
void TSelectGos::ConfirmButtonClick(QObject*) {
    if (SelectedState < 1 || SelectedState > StateCount) return;
    if (mGos[SelectedState].Alive) {
        Prompt->SetCaption(LanguageText(3110, "Извините\rэта территория уже выбрана"));
        TakenMarks[SelectedState] = 1;
        Prompt->show();
        return;
    }
    answer_.rejected = false;
    answer_.state = SelectedState;
    answer_.playerName = CutToRecord(NameEdit->text()).toStdString();
    SetModalResult(mrCancel);
}

// Qt delivers a double click as press, release, double-click, release. Clearing the flag on the
// double-click stops that second release from picking. Every event still goes on to the base
// filter.
bool TSelectGos::eventFilter(QObject* watched, QEvent* event) {
    if (watched == MapPicture) {
        if (event->type() == QEvent::MouseButtonPress) mapPressed_ = true;
        if (event->type() == QEvent::MouseButtonDblClick) mapPressed_ = false;
    }
    return TModalForm::eventFilter(watched, event);
}

// Only a show the program asked for, not one the system makes spontaneously, hides the window
// shown before this one.
void TSelectGos::showEvent(QShowEvent* event) {
    TModalForm::showEvent(event);
    if (!event->spontaneous()) HidePreviousForm();
}

}  // namespace mv
