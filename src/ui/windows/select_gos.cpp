#include "ui/windows/select_gos.h"

#include <QShowEvent>
#include <QValidator>

#include <algorithm>

#include "engine/map_squares.h"
#include "support/text/language_file.h"
#include "ui/control_look.h"
#include "ui/language_picture.h"
#include "ui/map_painting.h"
#include "ui/named_controls.h"
#include "ui/window_placement.h"
#include "widgets/picture_fragments.h"
#include "widgets/language_texts.h"

namespace mv {
namespace {

// The map is painted one pixel in from the picture's edge, inside its frame.
const TRect kMapArea = Rect(1, 1, 401, 401);

// The new-game window's options background, which this window shares.
constexpr int kOptionsBackgroundKey = 5;
constexpr int kConfirmGlyph = 22;
constexpr int kRejectGlyph = 23;

// Every character is one byte in the record, whatever its UTF-16 length.
int RecordLength(const QString& text) { return static_cast<int>(text.toUcs4().size()); }

QString CutToRecord(const QString& text) {
    const QList<uint> characters = text.toUcs4();
    if (characters.size() <= kPlayerNameLength) return text;
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(characters.constData()), kPlayerNameLength);
}

// Refuses any edit that would make the name longer than the record holds.
class TPlayerNameValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        return RecordLength(input) <= kPlayerNameLength ? Acceptable : Invalid;
    }
};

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
    answer_.rejected = true;
    CreateControls();
    StretchPicture(*Image2, LanguagePicture(kOptionsBackgroundKey));
    ApplyLanguage();
    if (IconList) {
        IconList->LoadBitmap(MvSpeedButton1->Glyph(), kConfirmGlyph);
        IconList->LoadBitmap(MvSpeedButton2->Glyph(), kRejectGlyph);
    }
}

void TSelectGos::CreateControls() {
    Image2 = new TImage(this);
    Image2->setObjectName("Image2");
    Image2->setGeometry(0, 0, 640, 480);

    Bevel1 = new TBevel(this);
    Bevel1->setObjectName("Bevel1");
    Bevel1->setGeometry(4, 12, 406, 406);
    Shape2 = new TShape(this);
    Shape2->setObjectName("Shape2");
    Shape2->setGeometry(6, 14, 402, 402);
    Image1 = new TImage(this);
    Image1->setObjectName("Image1");
    Image1->setGeometry(7, 15, 400, 400);
    Image1->OnMouseUp = [this](QObject* sender, const QMouseEvent& event) { Image1MouseUp(sender, event); };

    Shape1 = new TShape(this);
    Shape1->setObjectName("Shape1");
    Shape1->setGeometry(424, 39, 200, 6);
    Shape3 = new TShape(this);
    Shape3->setObjectName("Shape3");
    Shape3->setGeometry(424, 95, 200, 6);

    MvLabel1 = MakeLabel(this, "MvLabel1", QRect(432, 48, 182, 20), 16);
    MvLabel3 = MakeLabel(this, "MvLabel3", QRect(432, 68, 182, 20), 13);
    MvLabel3->hide();
    MvLabel2 = MakeLabel(this, "MvLabel2", QRect(423, 116, 206, 49), 13);

    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    Label1->move(493, 176);
    Shape53 = new TShape(this);
    Shape53->setObjectName("Shape53");
    Shape53->setGeometry(479, 191, 89, 18);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName("Edit1");
    Edit1->setGeometry(480, 192, 87, 16);
    Edit1->setFrame(false);
    Edit1->setValidator(new TPlayerNameValidator(Edit1));

    MvSpeedButton1 = MakeButton(this, "MvSpeedButton1", QRect(444, 268, 168, 50));
    MvSpeedButton1->hide();
    MvSpeedButton1->OnClick = [this](QObject* sender) { MvSpeedButton1Click(sender); };
    MvSpeedButton2 = MakeButton(this, "MvSpeedButton2", QRect(444, 332, 168, 50));
    MvSpeedButton2->ModalResult = mrAbort;
}

void TSelectGos::ApplyLanguage() {
    ApplySmallScreenRule(this);
    setWindowTitle(LanguageText(3000, "Выбор территории"));
    MvSpeedButton1->SetCaption(LanguageText(3001, "Потверждаю выбор"));
    MvSpeedButton2->SetCaption(LanguageText(3002, "Меня не устаивает\r эта территория"));
    MvLabel2->SetCaption(LanguageText(3003, "Выберите себе государство"));
    Label1->setText(LanguageText(3004, "Ваше имя"));
    Label1->adjustSize();
    for (int k = 1; k <= kDefaultPlayerNameCount; ++k)
        DefaultPlayerNames[k] = CutToRecord(LanguageText(1139 + k, "Ошибка")).toStdString();
    ApplyLanguageFont(this);
}

void TSelectGos::Button1Click() {
    if (Map) {
        QPainter canvas(&Image1->Canvas());
        canvas.setFont(Image1->font());
        // Drawn one pixel in, as the new-game window's preview is.
        DrawMapPreview(canvas, kMapArea);
        Image1->Changed();
    }
    Image1->show();
}

void TSelectGos::PrepareChoice(int suggestedName) {
    answer_ = TerritoryChoice{};
    answer_.rejected = true;
    std::fill(TakenMarks.begin(), TakenMarks.end(), uint8_t{0});
    MvSpeedButton1->hide();
    Edit1->setText(QString::fromStdString(DefaultPlayerNames[std::clamp(suggestedName, 1, kDefaultPlayerNameCount)]));
    Shape1->SetBrushColor(clWhite);
    Shape3->SetBrushColor(clWhite);
    MvLabel1->hide();
    MvLabel2->show();
    Image1->show();
}

void TSelectGos::Image1MouseUp(QObject*, const QMouseEvent& event) {
    // A press dragged off the map ends outside it: no square lies there.
    const QPoint at = event.position().toPoint();
    if (!Map || !Image1->rect().contains(at)) return;
    // The square drawn under the pointer, as the painter placed it.
    const auto square = MapSquareAt(*Map, kMapArea, TPoint{at.x(), at.y()});
    if (!square) return;
    const uint8_t owner = Map->GetSquare(*square);
    if (owner < 1 || owner > StateCount) return;
    SelectedState = owner;

    Shape1->SetBrushColor(StateColors[SelectedState]);
    Shape3->SetBrushColor(StateColors[SelectedState]);
    MvLabel1->SetCaption(QString::fromStdString(mGos[SelectedState].Name.utf8()));
    MvLabel1->show();
    MvLabel3->SetCaption(QString::number(mGos[SelectedState].Territory));
    MvLabel3->show();
    const bool knownTaken = TakenMarks[SelectedState] == 1;
    MvSpeedButton1->setVisible(!knownTaken);
    MvLabel2->setVisible(knownTaken);
}

void TSelectGos::MvSpeedButton1Click(QObject*) {
    if (SelectedState < 1 || SelectedState > StateCount) return;
    MvLabel2->SetCaption(LanguageText(3110, "Извините\rэта территория уже выбрана"));
    if (mGos[SelectedState].Alive) {
        TakenMarks[SelectedState] = 1;
        MvLabel2->show();
        return;
    }
    answer_.rejected = false;
    answer_.state = SelectedState;
    answer_.playerName = CutToRecord(Edit1->text()).toStdString();
    SetModalResult(mrCancel);
}

void TSelectGos::showEvent(QShowEvent* event) {
    TModalForm::showEvent(event);
    if (!event->spontaneous()) HidePreviousForm();
}

}  // namespace mv
