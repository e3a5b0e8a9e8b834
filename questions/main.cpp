#include "display.h"
#include "quiz.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    forms::DisplayPreparation display;
    if (!display.prepare())
        return 1;
    QApplication app(argc, argv);
    display.release();
    forms::prepareApplication(app);

    forms::Registry registry;
    quiz::defineWindows(registry);
    if (!registry.start(quiz::startWindow))
        return registry.exitStatus();
    return app.exec();
}
