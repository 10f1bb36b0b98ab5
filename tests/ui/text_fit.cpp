/*
 * Finds texts that a window's controls do not show whole, in the right language or at all. A
 * Checker visits each control and picks a rule by its type. Each rule works out the size the text
 * needs and the room the control gives, then passes both to Text, which turns any shortfall into a
 * TextFault. Grids and tables paint their texts themselves, so they are rendered onto a
 * TextRecorder whose engine keeps each drawn text with its box and clip. RecordDrawnTexts then
 * joins the pieces of one line back together.
 */
#include "text_fit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTableView>
#include <QTextDocument>
#include <climits>

#include "widgets/custom_grid.h"
#include "widgets/scroll_text_panel.h"
#include "widgets/shadow_label.h"
#include "widgets/speed_button.h"
#include "widgets/status_bar.h"

namespace mv::test {
namespace {

// A paint device that keeps every text drawn on it with the room the painter
// gave it, for the controls that draw their texts themselves (grids, tables).
class TextRecorder : public QPaintDevice {
public:
    // The size only answers the width and height metrics; no pixels are ever stored.
    explicit TextRecorder(QSize size) : size_(size) {}
    ~TextRecorder() override = default;

    // The engine is mutable because this const override must hand out a non-const engine, into
    // which the painter then writes texts.
    QPaintEngine* paintEngine() const override { return &engine_; }
    const std::vector<DrawnText>& Texts() const { return engine_.texts; }

protected:
    // Reports a 96 dpi screen at ratio 1, so millimetres are pixels times 25.4 / 96: a width of
    // 960 px gives 254 mm.
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
            case PdmWidth:
                return size_.width();
            case PdmHeight:
                return size_.height();
            case PdmWidthMM:
                return size_.width() * 254 / 960;
            case PdmHeightMM:
                return size_.height() * 254 / 960;
            case PdmNumColors:
                return INT_MAX;
            case PdmDepth:
                return 32;
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY:
                return 96;
            case PdmDevicePixelRatio:
                return 1;
            case PdmDevicePixelRatioScaled:
                return static_cast<int>(devicePixelRatioFScale());
            default:
                // Any other metric reads as 0.
                return 0;
        }
    }

private:
    // Claims every feature so the painter passes its calls straight here; every call but text is
    // dropped.
    class Engine : public QPaintEngine {
    public:
        Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
        // Beginning and ending always succeed, so render never gives up on this device.
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawPath(const QPainterPath&) override {}
        // The box runs from ascent above the baseline point to descent below it. A baseline at y
        // 20 with ascent 12 and descent 4 gives a box from 8 to 24, which is then mapped into
        // device pixels like the clip.
        void drawTextItem(const QPointF& p, const QTextItem& item) override {
            const QPainter& painter = *this->painter();
            const QTransform toDevice = painter.combinedTransform();
            const QRectF box(p.x(), p.y() - item.ascent(), item.width(), item.ascent() + item.descent());
            // Without clipping the room is a null rectangle, which callers read as the whole
            // control.
            const QRectF room = painter.hasClipping() ? toDevice.mapRect(painter.clipBoundingRect()) : QRectF();
            texts.push_back({item.text(), toDevice.mapRect(box), room});
        }
        Type type() const override { return QPaintEngine::User; }

        std::vector<DrawnText> texts;
    };

    QSize size_;
    mutable Engine engine_;
};

// Antialiasing may spill a pixel past a box that the text still fits.
constexpr int kSlack = 1;

// Collects the faults of one window's controls, naming each control by its path below that window.
class Checker {
public:
    // latinOnly marks a window shown in a language whose texts must hold no Cyrillic.
    Checker(QWidget& window, bool latinOnly) : window_(window), latinOnly_(latinOnly) {}

    void Check(QWidget& control);
    // Faults are kept in the order the controls were checked.
    std::vector<TextFault> faults;

private:
    void Add(const QWidget& control, const QString& text, const std::string& fault) {
        faults.push_back({Path(control), text.toStdString(), fault});
    }
    std::string Path(const QWidget& control) const;
    // Blank, foreign or wider (or taller) than `room`: the text's own faults.
    void Text(const QWidget& control, const QString& text, QSize needed, QSize room, bool blankAllowed = false);
    void Label(const QLabel& label);
    void Button(const QAbstractButton& button);
    void SpeedButton(const TMvSpeedButton& button);
    void MvLabel(const TMvCustomLabel& label);
    void GroupBox(const QGroupBox& box);
    void Tabs(const QTabBar& bar);
    void StatusBar(const TStatusBar& bar);
    void HelpPanel(const TScrollTextPanel& panel);
    void DrawnTexts(QWidget& control);

    QWidget& window_;
    bool latinOnly_;
};

// Tests for any character in the Cyrillic block, U+0400 to U+04FF.
bool HasCyrillic(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() >= 0x400 && c.unicode() <= 0x4FF) return true;
    return false;
}

// Drops the accelerator marks that are not drawn. "&&" stands for one literal ampersand, so it is
// parked as QChar(1) while single ones are removed: "Save && &Quit" becomes "Save & Quit".
QString WithoutMnemonics(QString text) {
    text.replace("&&", QChar(1));
    text.remove('&');
    return text.replace(QChar(1), "&");
}

// Line breaks as the language file gives them ("\r\n") or as the windows set them.
QString Lines(QString text) { return text.replace("\r\n", "\n").replace('\r', '\n'); }

// Without flags each line is measured, so the width is the widest line and the height is all lines
// together.
QSize TextSize(const QWidget& control, const QString& text) { return control.fontMetrics().size(0, Lines(text)); }

// Collects names from the control up to the window, which is left out. An unnamed widget gives its
// class name, so a path can read "panel/QPushButton".
std::string Checker::Path(const QWidget& control) const {
    QStringList names;
    for (const QWidget* w = &control; w && w != &window_; w = w->parentWidget())
        names.prepend(w->objectName().isEmpty() ? QString(w->metaObject()->className()) : w->objectName());
    return names.join('/').toStdString();
}

// A blank text ends the check at once. Otherwise the language check and one size check can both
// add faults, and width is tested before height. With needed 103 and room 100, 103 exceeds 100
// plus kSlack, so the fault reads "needs 103 px, has 100".
void Checker::Text(const QWidget& control, const QString& text, QSize needed, QSize room, bool blankAllowed) {
    if (text.trimmed().isEmpty()) {
        if (!blankAllowed) Add(control, text, "blank");
        return;
    }
    if (latinOnly_ && HasCyrillic(text)) Add(control, text, "not in this language");
    if (needed.width() > room.width() + kSlack)
        Add(control, text, "needs " + std::to_string(needed.width()) + " px, has " + std::to_string(room.width()));
    else if (needed.height() > room.height() + kSlack)
        Add(control, text,
            "needs " + std::to_string(needed.height()) + " px high, has " + std::to_string(room.height()));
}

void Checker::Label(const QLabel& label) {
    // A label showing a picture has no text to check.
    if (!label.pixmap().isNull()) return;
    QString text = label.text();
    // Rich text is reduced to plain text so that tags do not count toward the width.
    if (label.textFormat() == Qt::RichText || (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(text))) {
        QTextDocument document;
        document.setHtml(text);
        text = document.toPlainText();
    }
    // The room is the contents rectangle less the margin on every side.
    const QRect room = label.contentsRect().adjusted(label.margin(), label.margin(), -label.margin(), -label.margin());
    QSize needed = TextSize(label, text);
    // A wrapped label is measured at the room's width, so only its height can then run short.
    if (label.wordWrap()) {
        needed = label.fontMetrics()
                     .boundingRect(QRect(0, 0, room.width(), INT_MAX / 2), Qt::TextWordWrap, Lines(text))
                     .size();
    }
    Text(label, text, needed, room.size());
}

void Checker::Button(const QAbstractButton& button) {
    const QString text = WithoutMnemonics(button.text());
    QSize needed = TextSize(button, text);
    QSize room = button.size();
    const QStyle& style = *button.style();
    if (qobject_cast<const QPushButton*>(&button)) {
        // The label is centred in the box inside the frame; the margin is only air.
        const int frame = 2 * style.pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &button);
        // The frame is taken off both sides in each direction, and an icon adds its width plus 4
        // px to what is needed.
        room -= QSize(frame, frame);
        if (!button.icon().isNull()) needed.rwidth() += button.iconSize().width() + 4;
    } else if (qobject_cast<const QCheckBox*>(&button)) {
        // A check box's indicator and the gap after it take width from the caption's room.
        room.rwidth() -= style.pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &button) +
                         style.pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, &button);
    } else if (qobject_cast<const QRadioButton*>(&button)) {
        room.rwidth() -= style.pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, &button) +
                         style.pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, &button);
    }
    // A picture alone is a caption too.
    Text(button, text, needed, room, !button.icon().isNull());
}

void Checker::SpeedButton(const TMvSpeedButton& button) {
    const QString text = WithoutMnemonics(button.Caption());
    // Glyph() is called through a non-const reference.
    TMvSpeedButton& glyphOwner = const_cast<TMvSpeedButton&>(button);
    const TBitmap& glyph = glyphOwner.Glyph();
    const bool hasGlyph = !glyph.Empty();
    QSize needed = TextSize(button, text);
    if (hasGlyph && !text.isEmpty()) {
        // The bitmap holds NumGlyphs pictures side by side, counted as at least 1: a 64 px wide
        // bitmap of 4 gives a 16 px picture.
        const QSize picture(glyph.Width() / std::max(1, button.NumGlyphs()), glyph.Height());
        const int spacing = std::max(0, button.Spacing());
        // A glyph beside the caption adds its width and the spacing; a glyph above or below adds
        // its height instead.
        if (button.Layout() == TButtonLayout::blGlyphLeft || button.Layout() == TButtonLayout::blGlyphRight)
            needed = QSize(needed.width() + spacing + picture.width(), std::max(needed.height(), picture.height()));
        else
            needed = QSize(std::max(needed.width(), picture.width()), needed.height() + spacing + picture.height());
    }
    // The frame's two pixels on each side.
    Text(button, text, needed, button.size() - QSize(4, 4), hasGlyph);
}

void Checker::MvLabel(const TMvCustomLabel& label) {
    const QString text = label.Caption();
    QSize needed = TextSize(label, text);
    if (label.WordWrap())
        needed = label.fontMetrics()
                     .boundingRect(QRect(0, 0, label.width(), INT_MAX / 2), Qt::TextWordWrap, Lines(text))
                     .size();
    Text(label, text, needed, label.size());
}

void Checker::GroupBox(const QGroupBox& box) {
    QStyleOptionGroupBox option;
    option.initFrom(&box);
    option.text = box.title();
    option.subControls = QStyle::SC_GroupBoxLabel;
    // The style places the title label; its left edge is taken as the frame's corner on each side.
    const QRect label = box.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &box);
    // The title's room is the box less its frame's corners on both sides; a
    // box without a title is a frame round its items.
    const int room = box.width() - 2 * std::max(0, label.left());
    const QString title = WithoutMnemonics(box.title());
    Text(box, title, TextSize(box, title), QSize(room, box.height()), title.isEmpty());
}

void Checker::Tabs(const QTabBar& bar) {
    // Also sums the widths of the visible tabs, to catch a row of tabs wider than the bar.
    int total = 0;
    for (int i = 0; i < bar.count(); ++i) {
        if (!bar.isTabVisible(i)) continue;
        const QRect tab = bar.tabRect(i);
        total += tab.width();
        const QString text = WithoutMnemonics(bar.tabText(i));
        // The style's horizontal space per tab is added to each caption.
        const int padding = bar.style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, &bar);
        const QSize needed = TextSize(bar, text) + QSize(padding, 0);
        Text(bar, text, needed, QSize(tab.width(), tab.height()));
    }
    // This fault belongs to the bar as a whole, so it carries no text.
    if (total > bar.width() + kSlack) Add(bar, QString(), "the tabs need " + std::to_string(total) + " px");
}

void Checker::StatusBar(const TStatusBar& bar) {
    // Each panel is checked on its own, and an empty panel is allowed.
    for (int i = 0; i < bar.PanelCount(); ++i) {
        const QString& text = bar.Panel(i).Text;
        // The bevel's pixel and one of air on each side.
        Text(bar, text, TextSize(bar, text), bar.PanelRect(i).size() - QSize(4, 0), true);
    }
}

void Checker::HelpPanel(const TScrollTextPanel& panel) {
    // Every line is checked against the panel's width less 8 px and the panel's full height.
    for (const QString& line : panel.Lines())
        Text(panel, line, TextSize(panel, line), panel.size() - QSize(8, 0), true);
}

// Only widths count here, since both heights are 0. A text cut past its room is given the room's
// width; any other text is given exactly what it needs. A 120 px text from x 5 in a room 0 to 100
// ends at 125, past 101, so it reads "needs 120 px, has 100".
void Checker::DrawnTexts(QWidget& control) {
    const QRectF whole(QPointF(0, 0), QSizeF(control.size()));
    for (const DrawnText& drawn : RecordDrawnTexts(control)) {
        const QRectF room = drawn.room.isNull() ? whole : drawn.room.intersected(whole);
        const int needed = qCeil(drawn.box.width());
        const bool cut = drawn.box.left() < room.left() - kSlack || drawn.box.right() > room.right() + kSlack;
        Text(control, drawn.text, QSize(needed, 0), QSize(cut ? qFloor(room.width()) : needed, 0), true);
    }
}

// Only the first matching kind is checked, so the order of these casts decides how a control that
// matches several is judged. Controls of no listed kind are skipped.
void Checker::Check(QWidget& control) {
    if (auto* label = qobject_cast<QLabel*>(&control))
        Label(*label);
    else if (auto* button = qobject_cast<QAbstractButton*>(&control))
        Button(*button);
    else if (auto* speedButton = qobject_cast<TMvSpeedButton*>(&control))
        SpeedButton(*speedButton);
    else if (auto* mvLabel = qobject_cast<TMvCustomLabel*>(&control))
        MvLabel(*mvLabel);
    else if (auto* box = qobject_cast<QGroupBox*>(&control))
        GroupBox(*box);
    else if (auto* tabs = qobject_cast<QTabBar*>(&control))
        Tabs(*tabs);
    else if (auto* statusBar = qobject_cast<TStatusBar*>(&control))
        StatusBar(*statusBar);
    else if (auto* panel = qobject_cast<TScrollTextPanel*>(&control))
        HelpPanel(*panel);
    else if (qobject_cast<TCustomGrid*>(&control) || qobject_cast<QTableView*>(&control))
        DrawnTexts(control);
}

}  // namespace

// findChildren reaches every descendant. Hidden controls and controls with no width or height are
// skipped.
std::vector<TextFault> FindTextFaults(QWidget& window, bool latinOnly) {
    Checker checker(window, latinOnly);
    for (QWidget* control : window.findChildren<QWidget*>()) {
        if (!control->isVisible() || control->width() <= 0 || control->height() <= 0) continue;
        // A control in a window of its own belongs to that window, not this one.
        if (control->window() != &window) continue;  // menus and dialogs of their own
        checker.Check(*control);
    }
    return checker.faults;
}

// Renders the control at its own size onto a fresh recorder.
std::vector<DrawnText> RecordDrawnTexts(QWidget& control) {
    TextRecorder recorder(control.size());
    control.render(&recorder);
    // A line of mixed scripts is drawn in runs, one after the other.
    std::vector<DrawnText> texts;
    for (const DrawnText& run : recorder.Texts()) {
        if (!texts.empty()) {
            DrawnText& last = texts.back();
            // A run is joined to the one before when it starts within a pixel of where that one
            // ended, on the same top and under the same room. A last box ending at 50.3 and a run
            // starting at 50.6 become one box and one text.
            if (qAbs(last.box.right() - run.box.left()) < 1 && qAbs(last.box.top() - run.box.top()) < 1 &&
                last.room == run.room) {
                last.text += run.text;
                last.box = last.box.united(run.box);
                continue;
            }
        }
        texts.push_back(run);
    }
    return texts;
}

// Puts each fault on its own indented line; no faults give an empty string.
std::string Describe(const std::vector<TextFault>& faults) {
    std::string out;
    for (const TextFault& fault : faults) out += "\n  " + fault.control + " \"" + fault.text + "\": " + fault.fault;
    return out;
}

}  // namespace mv::test
