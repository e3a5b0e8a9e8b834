/*
 * Prepares the display, registers the windows and enters the event loop only if the start
 * succeeds.
 */
#include "display.h"
#include "quiz.h"
#include "text_locale.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    forms::DisplayPreparation display;
    if (!display.prepare())
        return 1;
    QApplication app(argc, argv);
    // Follows QApplication, whose constructor sets the locale from the environment on Unix.
    forms::useUtf8Ctype();
    display.release();
    forms::prepareApplication(app);

    forms::Registry registry;
    quiz::defineWindows(registry);
    if (!registry.start(quiz::startWindow))
        return registry.exitStatus();
    return app.exec();
}
