#include "ui/windows/graph_form.h"

#include <QCoreApplication>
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
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(640, 480);
    CreateControls();
    ApplyLanguage();
}

void TGraph::CreateControls() {
    Chart1 = new TChart(this);
    Chart1->setObjectName("Chart1");
    Chart1->setGeometry(0, 0, 640, 384);
    QChart* chart = Chart1->chart();
    chart->legend()->setAlignment(Qt::AlignRight);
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
    for (std::size_t i = 0; i < Series.size(); ++i) {
        Series[i] = new QLineSeries(this);
        Series[i]->setObjectName(QString("Series%1").arg(i + 1));
        Series[i]->setPointsVisible(false);
        Series[i]->setVisible(false);
    }

    Label1 = new QLabel(Chart1);
    Label1->setObjectName("Label1");
    Label1->move(8, 6);
    QFont scoreFont = Label1->font();
    scoreFont.setBold(true);
    Label1->setFont(scoreFont);

    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName("PopupMenu");
    Chart1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Chart1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        PopupMenuPopup();
        PopupMenu->popup(Chart1->mapToGlobal(at));
    });

    RadioGroup1 = new TRadioGroup(this);
    RadioGroup1->setObjectName("RadioGroup1");
    RadioGroup1->setGeometry(4, 386, 472, 90);
    RadioGroup1->SetColumns(3);
    RadioGroup1->OnClick = [this](QObject* sender) { RadioGroup1Click(sender); };

    CheckBox1 = new QCheckBox("3D", this);
    CheckBox1->setObjectName("CheckBox1");
    CheckBox1->setGeometry(484, 392, 48, 21);
    connect(CheckBox1, &QCheckBox::toggled, this, [this] { CheckBox1Click(); });

    SpinEdit1 = new TMvSpinEdit(this);
    SpinEdit1->setObjectName("SpinEdit1");
    SpinEdit1->setGeometry(536, 392, 50, 21);
    SpinEdit1->SetMinValue(1);
    SpinEdit1->SetMaxValue(30);
    SpinEdit1->SetValue(13);
    SpinEdit1->OnChange = [this](QObject* sender) { SpinEdit1Change(sender); };
    Chart1->SetChart3DPercent(13);
    Label2 = new QLabel(this);
    Label2->setObjectName("Label2");
    Label2->setGeometry(588, 392, 48, 21);
    Label2->setBuddy(SpinEdit1);

    SpinEdit2 = new TMvSpinEdit(this);
    SpinEdit2->setObjectName("SpinEdit2");
    SpinEdit2->hide();
    SpinEdit2->OnChange = [this](QObject* sender) { SpinEdit2Change(sender); };

    SpeedButton1 = new TMvSpeedButton(this);
    SpeedButton1->setObjectName("SpeedButton1");
    SpeedButton1->setGeometry(484, 420, 152, 25);
    SpeedButton1->OnClick = [this](QObject* sender) { SpeedButton1Click(sender); };
    SpeedButton33 = new TMvSpeedButton(this);
    SpeedButton33->setObjectName("SpeedButton33");
    SpeedButton33->setGeometry(484, 450, 152, 25);
    SpeedButton33->OnClick = [this](QObject* sender) { SpeedButton33Click(sender); };

    SaveDialog1.Kind = TFileDialogKind::dkSave;
    SaveDialog1.DefaultExt = "bmp";
    SaveDialog1.Options |= ofOverwritePrompt;
}

void TGraph::ApplyLanguage() {
    ApplySmallScreenRule(this);
    setWindowTitle(LanguageText(5000, "Графики достижений цивилизаций"));
    SpeedButton33->SetCaption(LanguageText(5001, "Закрыть"));
    RadioGroup1->setTitle(LanguageText(5003, "Выберите параметр"));
    Label2->setText(LanguageText(5072, "глубина"));
    QStringList criteria;
    for (int i = 0; i < kChartCriterionCount; ++i) criteria << LanguageText(5050 + i, "Критерий");
    RadioGroup1->SetItems(criteria);
    for (std::size_t i = 0; i < filterNames_.size(); ++i) filterNames_[i] = LanguageText(5062 + int(i));
    SpeedButton1->SetCaption(LanguageText(5067));
    SaveDialog1.Title = LanguageText(5068);
    SaveDialog1.Filter = QString::fromStdString(GetTextRaw(5069, ""));
    SaveDialog1.FileName = QString::fromStdString(DefaultFileName());
    ApplyLanguageFont(this);
}

void TGraph::PrepareActivation() {
    ApplyLanguage();
    const int32_t score = ValidState(CurrentState) ? StateScore(CurrentState) : 0;
    Label1->setText(QString::fromStdString(Format(GetText(5070, "%d"), {int64_t(score)})));
    Label1->adjustSize();
    SpinEdit2->SetMaxValue(Year - 1);
    SpinEdit2->SetMinValue(1);
    SpinEdit2->SetValue(1);
    SpinEdit2Change(SpinEdit2);
    RadioGroup1->SetItemIndex(kChartTerritory);
    Rebuild();
}

void TGraph::ResetVisibility() {
    visible_.assign(StateCount, 1);
    names_ = false;
}

bool TGraph::StateShown(int s) const {
    // A state the flags do not know yet (a game started without a reset) is shown.
    return s < 1 || std::size_t(s) > visible_.size() || visible_[std::size_t(s - 1)] != 0;
}

void TGraph::RadioGroup1Click(QObject*) {
    const int criterion = RadioGroup1->ItemIndex();
    QChart* chart = Chart1->chart();
    chart->setTitle(criterion >= 0 ? RadioGroup1->Items()[criterion] : QString());
    for (QLineSeries* series : Series) {
        series->clear();
        series->setVisible(false);
    }
    for (int s = 1; s <= StateCount; ++s) {
        const QString name = QString::fromStdString(mGos[s].Name.utf8());
        Series[std::size_t(s - 1)]->setName(
            names_ ? QString::fromStdString(
                         Format("%s (%s)", {mGos[s].PlayerName.utf8(), mGos[s].Name.utf8()}))
                   : name);
    }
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
            for (std::size_t x = 0; x < points.size(); ++x)
                line.append(QPointF(qreal(x), qreal(points[x])));
            series->replace(line);
        }
    }
    // The current state's line is drawn last, over the others, and listed last.
    if (ValidState(CurrentState)) std::swap(order[std::size_t(CurrentState - 1)], order.back());
    std::vector<QLineSeries*> shown;
    std::copy_if(order.begin(), order.end(), std::back_inserter(shown),
                 [](QLineSeries* s) { return s->isVisible(); });
    ShowSeries(shown);
}

void TGraph::ShowSeries(const std::vector<QLineSeries*>& shown) {
    QChart* chart = Chart1->chart();
    for (QAbstractSeries* series : chart->series()) {
        chart->removeSeries(series);
        series->setParent(this);
    }
    for (QLineSeries* series : shown) {
        chart->addSeries(series);
        series->attachAxis(axisX_);
        series->attachAxis(axisY_);
    }
    ScaleValueAxis(shown);
}

void TGraph::ScaleValueAxis(const std::vector<QLineSeries*>& shown) {
    qreal low = 0, high = 1;
    for (const QLineSeries* series : shown)
        for (const QPointF& point : series->points()) {
            low = std::min(low, point.y());
            high = std::max(high, point.y());
        }
    axisY_->setRange(low, high);
    axisY_->applyNiceNumbers();
}

void TGraph::CheckBox1Click() { Chart1->SetView3D(CheckBox1->isChecked()); }

void TGraph::SpinEdit1Change(QObject*) { Chart1->SetChart3DPercent(SpinEdit1->AsInteger()); }

void TGraph::SpinEdit2Change(QObject*) {
    const int first = SpinEdit2->AsInteger();
    // Before the third year there is no range of years: one step is shown.
    const int last = std::max(int(SpinEdit2->MaxValue()), first + 1);
    axisX_->setRange(first, last);
    axisX_->setTickType(QValueAxis::TicksDynamic);
    axisX_->setTickAnchor(0);
    axisX_->setTickInterval(TickStep(last - first));
}

void TGraph::PopupMenuPopup() {
    PopupMenu->clear();
    auto add = [this](const QString& caption, int tag) {
        QAction* item = PopupMenu->addAction(caption);
        item->setData(tag);
        connect(item, &QAction::triggered, this, [this, tag] { MenuOnClick(tag); });
        return item;
    };
    for (int s = 1; s <= StateCount; ++s) {
        QAction* item = add(QString::fromStdString(mGos[s].Name.utf8()), s + kToggleStateBase);
        item->setCheckable(true);
        item->setChecked(StateShown(s));
    }
    PopupMenu->addSeparator();
    for (int tag = kShowAll; tag <= kShowCurrent; ++tag)
        add(filterNames_[std::size_t(tag - 1)], tag);
}

void TGraph::MenuOnClick(int tag) {
    names_ = false;
    if (visible_.size() != std::size_t(StateCount)) visible_.resize(StateCount, 1);
    for (int s = 1; s <= StateCount; ++s) {
        uint8_t& flag = visible_[std::size_t(s - 1)];
        const bool current = s == CurrentState;
        switch (tag) {
            case kShowAll:
                flag = 1;
                break;
            case kShowAlive:
                flag = mGos[s].Alive != 0 || current;
                break;
            case kShowNeighbours:
                flag = current ||
                       (Map && ValidState(CurrentState) && Map->IsNeighbour(CurrentState, s));
                break;
            case kShowHumans:
                flag = !mGos[s].PlayerName.str().empty();
                break;
            case kShowCurrent:
                flag = current;
                break;
            default:
                if (tag == s + kToggleStateBase) flag = !flag;
        }
    }
    if (tag == kShowHumans) names_ = true;
    Rebuild();
}

void TGraph::SpeedButton1Click(QObject*) {
    if (!ExecuteFileDialog(SaveDialog1, this)) return;
    const std::string base = ChartPictureBase(SaveDialog1.FileName.toStdString());
    const int chosen = RadioGroup1->ItemIndex();
    for (int i = 1; i <= kChartCriterionCount; ++i) {
        RadioGroup1->SetItemIndex(i - 1);
        Rebuild();
        // The chart lays out its new lines and legend through posted events.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        const std::string name = ChartPictureName(base, i);
        if (!grab().save(QString::fromStdString(name), "BMP")) {
            ShowMessageBox(Format(GetText(5071, "Не удалось сохранить картинку %s"), {name}));
            break;
        }
    }
    RadioGroup1->SetItemIndex(chosen);
    Rebuild();
}

void TGraph::SpeedButton33Click(QObject*) { close(); }

std::string TGraph::DefaultFileName() const {
    return ChartPictureDefaultName(QTime::currentTime().msec());
}

}  // namespace mv
