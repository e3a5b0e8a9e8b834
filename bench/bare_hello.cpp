// The least a Qt Widgets program with a window does: one top-level window the
// size of question 1's, with a button and a label. measure_process.sh compares
// the quiz's launch and memory with this.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);

    QWidget window;
    window.setWindowTitle(u"hello"_s);
    window.resize(351, 125);
    QLabel label(u"Привет"_s, &window);
    label.setGeometry(40, 32, 200, 33);
    QPushButton button(u"Выход"_s, &window);
    button.setGeometry(144, 88, 81, 33);
    QObject::connect(&button, &QPushButton::clicked, &app, &QApplication::quit);
    window.show();

    return app.exec();
}
