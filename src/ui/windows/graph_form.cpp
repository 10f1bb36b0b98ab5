/*
 * The charts window keeps every state's series as its own child and hands the chart only the
 * visible ones on each rebuild. A rebuild (CriteriaClick) fills each state's line from ChartPoints
 * for the chosen criterion and hides the states the popup filters switched off. It then passes the
 * rest, with the current state last, to ShowSeries, which also fits the legend and the value axis.
 * The flags in visible_ and names_ last between openings and change only through ResetVisibility
 * and the popup menu. Saving pictures steps through every criterion, rebuilding and grabbing the
 * window for each.
 */
#include "ui/windows/graph_form.h"

#include <QCoreApplication>
#include <QLegend>
#include <QTime>
#include <algorithm>
#include <cmath>

#include "engine/chart_values.h"
#include "engine/map_squares.h"
#include "engine/score.h"
#include "support/text/format.h"
#include "support/text/language_file.h"
#include "ui/qt_host.h"
#include "ui/window_placement.h"
#include "ui/windows/chart_pictures.h"
#include "widgets/colors.h"
#include "widgets/language_texts.h"

namespace mv {
namespace {

bool ValidState(int s) { return s >= 1 && s <= StateCount; }

// A step of 1, 2 or 5 times a power of ten that cuts the range into at most ten parts.
double TickStep(double range) {
    // Steps run 1, 2, 5, 10, 20, 50: the factors 2, 2.5 and 2 make one decade, and the inner loop
    // stops once the range fits. Example: a range of 37 goes 1, 2, 5 and returns 5 (7.4 parts);
    // 150 returns 20; a range of 10 or less returns 1.
    double step = 1;
    while (range / step > 10) {
        for (double factor : {2.0, 2.5, 2.0}) {
            step *= factor;
            if (range / step <= 10) break;
        }
    }
    return step;
}

}  // namespace

TGraph::TGraph(QWidget* parent) : TModalForm(parent) {
    setObjectName("Graph");
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    // 640 x 480 is exactly the small screen, where ApplySmallScreenRule drops the frame and moves
    // the window to (0, 0).
    setFixedSize(640, 480);
    // Controls first, because ApplyLanguage writes into them.
    CreateControls();
    ApplyLanguage();
}

void TGraph::CreateControls() {
    ChartView = new TChart(this);
    ChartView->setObjectName("Chart1");
    ChartView->setGeometry(0, 0, 640, 384);
    QChart* chart = ChartView->chart();
    chart->legend()->setAlignment(Qt::AlignRight);
    // The legend's and the chart's own font and margins as Qt set them, kept so FitLegend can
    // return to them after a crowded legend.
    legendFont_ = chart->legend()->font();
    qreal left = 0, top = 0, right = 0, bottom = 0;
    chart->legend()->getContentsMargins(&left, &top, &right, &bottom);
    legendMargins_ = QMarginsF(left, top, right, bottom);
    chartMargins_ = chart->margins();
    QFont titleFont = chart->titleFont();
    titleFont.setPixelSize(16);
    titleFont.setBold(true);
    chart->setTitleFont(titleFont);
    axisX_ = new QValueAxis(chart);
    axisX_->setLabelFormat("%d");
    axisY_ = new QValueAxis(chart);
    axisY_->setLabelFormat("%.0f");
    chart->addAxis(axisX_, Qt::AlignBottom);
    chart->addAxis(axisY_, Qt::AlignLeft);
    // One series per possible state, parented to the form and hidden. None is in the chart until
    // ShowSeries adds the visible ones.
    for (std::size_t i = 0; i < Series.size(); ++i) {
        Series[i] = new QLineSeries(this);
        Series[i]->setObjectName(QString("Series%1").arg(i + 1));
        Series[i]->setPointsVisible(false);
        Series[i]->setVisible(false);
    }

    // A child of the chart view, so the score sits over the chart's top-left corner.
    ScoreLabel = new QLabel(ChartView);
    ScoreLabel->setObjectName("Label1");
    ScoreLabel->move(8, 6);
    QFont scoreFont = ScoreLabel->font();
    scoreFont.setBold(true);
    ScoreLabel->setFont(scoreFont);

    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName("PopupMenu");
    ChartView->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu is rebuilt just before each popup, so state names and check marks are current.
    connect(ChartView, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        PopupMenuPopup();
        PopupMenu->popup(ChartView->mapToGlobal(at));
    });

    Criteria = new TRadioGroup(this);
    Criteria->setObjectName("RadioGroup1");
    Criteria->setGeometry(4, 386, 472, 90);
    Criteria->SetColumns(3);
    Criteria->OnClick = [this](QObject* sender) { CriteriaClick(sender); };

    View3DCheck = new QCheckBox("3D", this);
    View3DCheck->setObjectName("CheckBox1");
    View3DCheck->setGeometry(484, 392, 48, 21);
    connect(View3DCheck, &QCheckBox::toggled, this, [this] { View3DCheckClick(); });

    DepthEdit = new TMvSpinEdit(this);
    DepthEdit->setObjectName("SpinEdit1");
    DepthEdit->setGeometry(536, 392, 50, 21);
    DepthEdit->SetMinValue(1);
    DepthEdit->SetMaxValue(30);
    DepthEdit->SetValue(13);
    DepthEdit->OnChange = [this](QObject* sender) { DepthEditChange(sender); };
    // The view gets the spin edit's starting 13 directly, so both agree from the start.
    ChartView->SetChart3DPercent(13);
    DepthTitle = new QLabel(this);
    DepthTitle->setObjectName("Label2");
    DepthTitle->setGeometry(588, 392, 48, 21);
    DepthTitle->setBuddy(DepthEdit);

    YearsEdit = new TMvSpinEdit(this);
    YearsEdit->setObjectName("SpinEdit2");
    // Its range is set only in PrepareActivation, from the current year.
    YearsEdit->hide();
    YearsEdit->OnChange = [this](QObject* sender) { YearsEditChange(sender); };

    SavePicturesButton = new TMvSpeedButton(this);
    SavePicturesButton->setObjectName("SpeedButton1");
    SavePicturesButton->setGeometry(484, 420, 152, 25);
    SavePicturesButton->OnClick = [this](QObject* sender) { SavePicturesButtonClick(sender); };
    CloseButton = new TMvSpeedButton(this);
    CloseButton->setObjectName("SpeedButton33");
    CloseButton->setGeometry(484, 450, 152, 25);
    CloseButton->OnClick = [this](QObject* sender) { CloseButtonClick(sender); };

    SaveDialog.Kind = TFileDialogKind::dkSave;
    SaveDialog.DefaultExt = "bmp";
    SaveDialog.Options |= ofOverwritePrompt;
}

void TGraph::ApplyLanguage() {
    ApplySmallScreenRule(this);
    setWindowTitle(LanguageText(5000, "Графики достижений цивилизаций"));
    CloseButton->SetCaption(LanguageText(5001, "Закрыть"));
    Criteria->setTitle(LanguageText(5003, "Выберите параметр"));
    DepthTitle->setText(LanguageText(5072, "глубина"));
    QStringList criteria;
    // Criterion i takes text 5050 + i. The five filter names take 5062..5066, in tag order from
    // kShowAll to kShowCurrent.
    for (int i = 0; i < kChartCriterionCount; ++i) criteria << LanguageText(5050 + i, "Критерий");
    Criteria->SetItems(criteria);
    for (std::size_t i = 0; i < filterNames_.size(); ++i) filterNames_[i] = LanguageText(5062 + int(i));
    SavePicturesButton->SetCaption(LanguageText(5067));
    SaveDialog.Title = LanguageText(5068);
    SaveDialog.Filter = QString::fromStdString(GetTextRaw(5069, ""));
    // The proposed name is made again on each call, from the clock's current milliseconds and the
    // player names of the moment.
    SaveDialog.FileName = QString::fromStdString(DefaultFileName());
    // The font goes last, so it reaches every control created above.
    ApplyLanguageFont(this);
}

void TGraph::PrepareActivation() {
    ApplyLanguage();
    // Without a valid current state the label shows 0.
    const int32_t score = ValidState(CurrentState) ? StateScore(CurrentState) : 0;
    ScoreLabel->setText(QString::fromStdString(Format(GetText(5070, "%d"), {int64_t(score)})));
    ScoreLabel->adjustSize();
    // The years end at the one before the current year: a chart covers years already played.
    YearsEdit->SetMaxValue(Year - 1);
    YearsEdit->SetMinValue(1);
    YearsEdit->SetValue(1);
    // Called directly, so the axis range is set here rather than left to the edit's own change
    // report.
    YearsEditChange(YearsEdit);
    // Every opening starts on the territory chart and builds it.
    Criteria->SetItemIndex(kChartTerritory);
    Rebuild();
}

void TGraph::ResetVisibility() {
    // One flag per state of the current game, all 1; state s uses index s - 1.
    visible_.assign(StateCount, 1);
    names_ = false;
}

bool TGraph::StateShown(int s) const {
    // A state the flags do not know yet (a game started without a reset) is shown.
    return s < 1 || std::size_t(s) > visible_.size() || visible_[std::size_t(s - 1)] != 0;
}

void TGraph::CriteriaClick(QObject*) {
    const int criterion = Criteria->ItemIndex();
    QChart* chart = ChartView->chart();
    // With no criterion chosen the title is empty.
    chart->setTitle(criterion >= 0 ? Criteria->Items()[criterion] : QString());
    for (QLineSeries* series : Series) {
        // Every series starts cleared and hidden, so with Year 1 or no criterion the chart ends up
        // empty.
        series->clear();
        series->setVisible(false);
    }
    for (int s = 1; s <= StateCount; ++s) {
        const QString name = QString::fromStdString(mGos[s].Name.utf8());
        // Names are set again on every rebuild; after the humans filter each line reads "player
        // (state)".
        Series[std::size_t(s - 1)]->setName(
            names_ ? QString::fromStdString(Format("%s (%s)", {mGos[s].PlayerName.utf8(), mGos[s].Name.utf8()}))
                   : name);
    }
    // Only the first StateCount series belong to this game; the rest stay hidden.
    std::vector<QLineSeries*> order(Series.begin(), Series.begin() + StateCount);
    if (Year > 1 && criterion >= 0) {
        for (int s = 1; s <= StateCount; ++s) {
            QLineSeries* series = Series[std::size_t(s - 1)];
            QPen pen(ToQColor(StateColors[s]));
            pen.setWidth(3);
            series->setPen(pen);
            series->setVisible(StateShown(s));
            const std::vector<int64_t> points = ChartPoints(criterion, s);
            QList<QPointF> line;
            // x is the point's index in ChartPoints and y is its value.
            for (std::size_t x = 0; x < points.size(); ++x) line.append(QPointF(qreal(x), qreal(points[x])));
            series->replace(line);
        }
    }
    // The current state's line is drawn last, over the others, and listed last.
    if (ValidState(CurrentState)) std::swap(order[std::size_t(CurrentState - 1)], order.back());
    std::vector<QLineSeries*> shown;
    // Only the series left visible reach the chart, and in this order.
    std::copy_if(order.begin(), order.end(), std::back_inserter(shown), [](QLineSeries* s) { return s->isVisible(); });
    ShowSeries(shown);
}

void TGraph::ShowSeries(const std::vector<QLineSeries*>& shown) {
    QChart* chart = ChartView->chart();
    // removeSeries gives the series back to the caller, and setParent(this) keeps it alive with
    // the form for later rebuilds.
    for (QAbstractSeries* series : chart->series()) {
        chart->removeSeries(series);
        series->setParent(this);
    }
    for (QLineSeries* series : shown) {
        chart->addSeries(series);
        // Axes can be attached only once the series is in the chart.
        series->attachAxis(axisX_);
        series->attachAxis(axisY_);
    }
    // Both the legend and the value axis depend on the lines just added.
    FitLegend(shown.size());
    ScaleValueAxis(shown);
}

// Beside the plot the legend has only the plot's height and leaves out the rows
// that do not fit. Past a dozen states it takes the chart's whole height, with
// smaller text, and the plot keeps clear of it.
void TGraph::FitLegend(std::size_t rows) {
    constexpr std::size_t kRowsBesideThePlot = 12;
    constexpr int kManyRowsPixels = 8;
    QChart* chart = ChartView->chart();
    QLegend* legend = chart->legend();
    // With a dozen rows or fewer, everything returns to the saved values, so a short list after a
    // crowded one gets the standard legend back.
    if (rows <= kRowsBesideThePlot) {
        legend->setFont(legendFont_);
        legend->attachToChart();
        legend->setContentsMargins(legendMargins_.left(), legendMargins_.top(), legendMargins_.right(),
                                   legendMargins_.bottom());
        chart->setMargins(chartMargins_);
        return;
    }
    QFont font = legendFont_;
    font.setPixelSize(kManyRowsPixels);
    legend->setFont(font);
    // Detached, so the geometry set below places it freely.
    legend->detachFromChart();
    legend->setContentsMargins(0, 0, 0, 0);
    const qreal width = legend->effectiveSizeHint(Qt::PreferredSize).width();
    const QRectF whole = ChartView->rect();  // the chart's own geometry may not be laid out yet
    // Example: a legend 120 wide in the 640-wide view starts at x 516 and ends 4 pixels from the
    // edge, and the chart's right margin grows by 128.
    legend->setGeometry(QRectF(whole.right() - width - 4, whole.top(), width, whole.height()));
    // Built from the saved margins, not the current ones, so repeated calls do not add up.
    QMargins margins = chartMargins_;
    margins.setRight(margins.right() + int(width) + 8);
    chart->setMargins(margins);
}

void TGraph::ScaleValueAxis(const std::vector<QLineSeries*>& shown) {
    // Starting at 0 and 1 keeps zero in range and gives an empty or all-zero chart the range 0..1.
    // Negative values lower the bottom.
    qreal low = 0, high = 1;
    for (const QLineSeries* series : shown)
        for (const QPointF& point : series->points()) {
            low = std::min(low, point.y());
            high = std::max(high, point.y());
        }
    axisY_->setRange(low, high);
    // Widens the range to round tick values.
    axisY_->applyNiceNumbers();
}

void TGraph::View3DCheckClick() { ChartView->SetView3D(View3DCheck->isChecked()); }

void TGraph::DepthEditChange(QObject*) { ChartView->SetChart3DPercent(DepthEdit->AsInteger()); }

void TGraph::YearsEditChange(QObject*) {
    const int first = YearsEdit->AsInteger();
    // Before the third year there is no range of years: one step is shown.
    const int last = std::max(int(YearsEdit->MaxValue()), first + 1);
    // Example: in year 2 the maximum is 1 and the value is 1, so the axis runs from 1 to 2 with a
    // step of TickStep(1) = 1.
    axisX_->setRange(first, last);
    axisX_->setTickType(QValueAxis::TicksDynamic);
    // Dynamic ticks anchored at 0 fall on multiples of the step, such as 5, 10 and 15 for a step
    // of 5.
    axisX_->setTickAnchor(0);
    axisX_->setTickInterval(TickStep(last - first));
}

void TGraph::PopupMenuPopup() {
    // clear() drops the previous actions together with the connections made on them.
    PopupMenu->clear();
    auto add = [this](const QString& caption, int tag) {
        QAction* item = PopupMenu->addAction(caption);
        item->setData(tag);
        connect(item, &QAction::triggered, this, [this, tag] { MenuOnClick(tag); });
        return item;
    };
    for (int s = 1; s <= StateCount; ++s) {
        // A state's item carries tag s + kToggleStateBase (9 for state 3) and is checked if the
        // state is shown now.
        QAction* item = add(QString::fromStdString(mGos[s].Name.utf8()), s + kToggleStateBase);
        item->setCheckable(true);
        item->setChecked(StateShown(s));
    }
    PopupMenu->addSeparator();
    // Filter tags 1..5 read filterNames_[tag - 1].
    for (int tag = kShowAll; tag <= kShowCurrent; ++tag) add(filterNames_[std::size_t(tag - 1)], tag);
}

void TGraph::MenuOnClick(int tag) {
    // Every choice except the humans filter shows state names only.
    names_ = false;
    // The flags grow or shrink to this game's state count, and new states are shown.
    if (visible_.size() != std::size_t(StateCount)) visible_.resize(StateCount, 1);
    for (int s = 1; s <= StateCount; ++s) {
        uint8_t& flag = visible_[std::size_t(s - 1)];
        const bool current = s == CurrentState;
        switch (tag) {
            case kShowAll:
                flag = 1;
                break;
            case kShowAlive:
                // A dead current state stays shown along with the living ones.
                flag = mGos[s].Alive != 0 || current;
                break;
            case kShowNeighbours:
                // Without a map or a valid current state, only the current state is left.
                flag = current || (Map && ValidState(CurrentState) && Map->IsNeighbour(CurrentState, s));
                break;
            case kShowHumans:
                // The humans filter does not force the current state in: a current state without a
                // player name is hidden.
                flag = !mGos[s].PlayerName.str().empty();
                break;
            case kShowCurrent:
                flag = current;
                break;
            default:
                // A state's item flips only its own flag; every other state keeps its flag.
                if (tag == s + kToggleStateBase) flag = !flag;
        }
    }
    if (tag == kShowHumans) names_ = true;
    Rebuild();
}

void TGraph::SavePicturesButtonClick(QObject*) {
    // A cancelled dialog saves nothing.
    if (!ExecuteFileDialog(SaveDialog, this)) return;
    const std::string base = ChartPictureBase(SaveDialog.FileName.toStdString());
    // Remembered so the window can return to it after stepping through.
    const int chosen = Criteria->ItemIndex();
    for (int i = 1; i <= kChartCriterionCount; ++i) {
        Criteria->SetItemIndex(i - 1);
        Rebuild();
        // The chart lays out its new lines and legend through posted events.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        const std::string name = ChartPictureName(base, i);
        // grab() takes the whole window, controls included, not just the chart. Choosing "pic.bmp"
        // gives "pic._1.bmp" and so on, one file per criterion.
        if (!grab().save(QString::fromStdString(name), "BMP")) {
            ShowMessageBox(Format(GetText(5071, "Не удалось сохранить картинку %s"), {name}));
            // The first failed save stops the remaining ones.
            break;
        }
    }
    // The chart returns to the criterion chosen before saving.
    Criteria->SetItemIndex(chosen);
    Rebuild();
}

void TGraph::CloseButtonClick(QObject*) { close(); }

// Only the millisecond part of the clock, 0..999, goes into the name.
std::string TGraph::DefaultFileName() const { return ChartPictureDefaultName(QTime::currentTime().msec()); }

}  // namespace mv
