// The yardstick of the start-up benchmark: the least a Qt program does to show
// the title picture (the program's title.png, found beside it), ended as soon
// as it is first painted, as the game's start-up benchmark ends.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <cstdlib>

namespace {

class PictureWindow : public QWidget {
public:
    explicit PictureWindow(const QString& file) : picture_(file) { setFixedSize(640, 480); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).drawImage(0, 0, picture_);
        // Once the painted picture is on its way to the screen.
        QTimer::singleShot(0, [] { std::_Exit(0); });
    }

private:
    QImage picture_;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    PictureWindow window(QCoreApplication::applicationDirPath() + "/title.png");
    window.show();
    return QApplication::exec();
}
