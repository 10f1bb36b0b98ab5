/*
 * Builds and fills the two line charts of a fight. MakeChart gives each a bare titled view,
 * AddSeries puts a red and a green two-pixel line in it, and AddHiddenAxes then ties every series
 * already in the chart to one invisible pair of value axes, so series must exist before axes are
 * added. Clear empties the lines and sets the titles, and AddRound appends one point to each
 * series at the next x. ZoomToData sets each chart's hidden axes from its points through
 * ZoomedOutRange, and AlignControls splits the area inside the frame into two halves.
 */
#include "ui/main/battle_charts.h"

#include <QGraphicsLayout>
#include <QValueAxis>
#include <algorithm>
#include <limits>

#include "support/text/language_file.h"
#include "widgets/colors.h"
#include "widgets/language_texts.h"

namespace mv {
namespace {

// Share of each axis the data take after zooming: ZoomedOutRange widens the data's span by 100/95.
constexpr double kDataPercent = 95;

// The series is parented to the chart and must be added before AddHiddenAxes, which attaches only
// the series the chart already holds.
QLineSeries* AddSeries(QChart* chart, TColor colour) {
    auto* series = new QLineSeries(chart);
    QPen pen(ToQColor(colour));
    pen.setWidth(2);
    series->setPen(pen);
    chart->addSeries(series);
    return series;
}

// The chart is made without a parent; the QChartView built on it takes it over.
QChartView* MakeChart(QWidget* parent, const char* name) {
    auto* chart = new QChart;
    chart->legend()->hide();
    chart->setBackgroundRoundness(0);
    chart->setDropShadowEnabled(false);
    chart->setMargins(QMargins(2, 2, 2, 2));
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    QFont title = chart->titleFont();
    title.setPixelSize(11);
    title.setBold(true);
    chart->setTitleFont(title);
    auto* view = new QChartView(chart, parent);
    view->setObjectName(name);
    view->setRenderHint(QPainter::Antialiasing);
    return view;
}

// Hidden axes: they only carry each chart's scale.
void AddHiddenAxes(QChart* chart) {
    auto* x = new QValueAxis(chart);
    auto* y = new QValueAxis(chart);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    for (QAbstractSeries* series : chart->series()) {
        series->attachAxis(x);
        series->attachAxis(y);
    }
    x->setVisible(false);
    y->setVisible(false);
}

void ZoomChart(QChart* chart) {
    // The bounds start inverted, so the first point sets all four of them; if no series has a
    // point, minX stays above maxX.
    double minX = std::numeric_limits<double>::max(), maxX = std::numeric_limits<double>::lowest();
    double minY = minX, maxY = maxX;
    for (QAbstractSeries* abstract : chart->series()) {
        // Every series here comes from AddSeries, so each one is a QLineSeries.
        for (const QPointF& point : static_cast<QLineSeries*>(abstract)->points()) {
            minX = std::min(minX, point.x());
            maxX = std::max(maxX, point.x());
            minY = std::min(minY, point.y());
            maxY = std::max(maxY, point.y());
        }
    }
    if (minX > maxX) return;  // no data: the scale stays
    const TAxisRange x = ZoomedOutRange(minX, maxX, kDataPercent);
    const TAxisRange y = ZoomedOutRange(minY, maxY, kDataPercent);
    // front() relies on AddHiddenAxes having added one horizontal and one vertical axis.
    chart->axes(Qt::Horizontal).front()->setRange(x.Min, x.Max);
    chart->axes(Qt::Vertical).front()->setRange(y.Min, y.Max);
}

}  // namespace

// Each end is halved before adding, so sums of very large values cannot overflow. Example: min 10,
// max 29, percent 95 gives middle 19.5 and half 9.5*100/95 = 10, so the range is 9.5..29.5. Equal
// ends give half 1: 5 and 5 give 4..6.
TAxisRange ZoomedOutRange(double min, double max, double percent) {
    const double middle = min / 2 + max / 2;
    const double half = max > min ? (max / 2 - min / 2) * 100 / percent : 1.0;
    return {middle - half, middle + half};
}

// Clear needs the series and AlignControls needs both views, hence this order.
TBattleChartsPanel::TBattleChartsPanel(QWidget* parent) : TCustomPanel(parent) {
    ArmiesChart = MakeChart(this, "Chart1");
    MoraleChart = MakeChart(this, "Chart2");
    AttackerArmy = AddSeries(ArmiesChart->chart(), clRed);
    DefenderArmy = AddSeries(ArmiesChart->chart(), clGreen);
    AttackerMorale = AddSeries(MoraleChart->chart(), clRed);
    DefenderMorale = AddSeries(MoraleChart->chart(), clGreen);
    AddHiddenAxes(ArmiesChart->chart());
    AddHiddenAxes(MoraleChart->chart());
    Clear();
    AlignControls();
}

void TBattleChartsPanel::AlignControls() {
    TCustomPanel::AlignControls();
    // The view pointers start null, so this returns until the constructor has made both views.
    if (!ArmiesChart || !MoraleChart) return;  // a resize while the charts are being made
    const QRect inside = rect().adjusted(FrameWidth(), FrameWidth(), -FrameWidth(), -FrameWidth());
    // The morale chart takes the odd pixel: for an inside width of 301, the armies get 150 and
    // morale 151.
    const int half = inside.width() / 2;
    ArmiesChart->setGeometry(inside.left(), inside.top(), half, inside.height());
    MoraleChart->setGeometry(inside.left() + half, inside.top(), inside.width() - half, inside.height());
}

void TBattleChartsPanel::Clear() {
    // Titles are read again on every call, so they follow the language current at that moment.
    for (QLineSeries* series : {AttackerArmy, DefenderArmy, AttackerMorale, DefenderMorale}) series->clear();
    ArmiesChart->chart()->setTitle(LanguageText(3176, "Армия"));
    MoraleChart->chart()->setTitle(LanguageText(3177, "Мораль"));
}

void TBattleChartsPanel::AddRound(const TRoundPoint& round) {
    // The next x is the attacker army's point count, so the four series must grow together; the
    // first round sits at x 0.
    const double x = AttackerArmy->count();
    AttackerArmy->append(x, static_cast<double>(round.AttackerArmy));
    DefenderArmy->append(x, static_cast<double>(round.DefenderArmy));
    AttackerMorale->append(x, round.AttackerMorale);
    DefenderMorale->append(x, round.DefenderMorale);
}

void TBattleChartsPanel::ZoomToData() {
    ZoomChart(ArmiesChart->chart());
    ZoomChart(MoraleChart->chart());
}

// Counts the attacker army's points, which AddRound keeps equal to the other three series.
int TBattleChartsPanel::RoundCount() const { return AttackerArmy->count(); }

}  // namespace mv
