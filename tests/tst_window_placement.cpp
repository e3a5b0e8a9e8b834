// The free part of a monitor that a window is centred in, from what the window
// manager publishes.
#include "window_placement.h"

#include <QTest>

#include <optional>
#include <vector>

using Areas = std::vector<QRect>;
using DesktopArea = std::optional<QRect>;

// Test data columns are stored and fetched by their metatype, so both column types are declared
// before the first addColumn().
Q_DECLARE_METATYPE(Areas)
Q_DECLARE_METATYPE(DesktopArea)

class tst_WindowPlacement : public QObject
{
    Q_OBJECT

private slots:
    void freeArea_data();
    void freeArea();
};

// The rows fix an order of choice: an area listed for this very monitor, then the part of the
// desktop area that lies on it, then the whole monitor. An empty list or optional stands for
// something the window manager does not publish.
void tst_WindowPlacement::freeArea_data()
{
    QTest::addColumn<QRect>("monitor");
    QTest::addColumn<Areas>("perMonitor");
    QTest::addColumn<DesktopArea>("desktop");
    QTest::addColumn<QRect>("expected");

    const QRect single(0, 0, 1024, 768);
    const QRect left(0, 0, 1024, 768);
    const QRect right(1024, 0, 1024, 768);

    QTest::newRow("no window manager") << single << Areas{} << DesktopArea{} << single;
    QTest::newRow("one monitor, no panel") << single << Areas{} << DesktopArea{single} << single;
    QTest::newRow("one monitor, panel at the bottom")
        << single << Areas{} << DesktopArea{QRect(0, 0, 1024, 742)} << QRect(0, 0, 1024, 742);
    // _NET_WORKAREA spans the whole desktop; only its part on the monitor counts.
    QTest::newRow("two monitors, desktop area, left")
        << left << Areas{} << DesktopArea{QRect(0, 32, 2048, 736)} << QRect(0, 32, 1024, 736);
    // The desktop area covers x 0 to 2047 and y 32 to 767; cut to the right monitor it starts at
    // 1024, 32 and is 1024 by 736.
    QTest::newRow("two monitors, desktop area, right")
        << right << Areas{} << DesktopArea{QRect(0, 32, 2048, 736)} << QRect(1024, 32, 1024, 736);
    // Per-monitor areas, in the manager's own order of monitors, say it exactly.
    QTest::newRow("per monitor, panel on the left one")
        << left << Areas{right, QRect(0, 32, 1024, 736)} << DesktopArea{QRect(0, 32, 2048, 736)}
        << QRect(0, 32, 1024, 736);
    // The panel is on the left monitor only. Using the desktop area would take 32 rows from the
    // right one too, so its own listed area must win.
    QTest::newRow("per monitor, the other one") << right << Areas{right, QRect(0, 32, 1024, 736)}
                                                << DesktopArea{QRect(0, 32, 2048, 736)} << right;
    // The only listed area belongs to the left monitor, so the desktop area is used instead.
    QTest::newRow("per monitor, none on this monitor")
        << right << Areas{QRect(0, 32, 1024, 736)} << DesktopArea{QRect(0, 32, 2048, 736)}
        << QRect(1024, 32, 1024, 736);
    // The two rectangles share no point, and an empty area would leave nowhere to centre a window,
    // so the whole monitor is expected.
    QTest::newRow("desktop area off the monitor")
        << right << Areas{} << DesktopArea{QRect(0, 0, 1024, 768)} << right;
    // The desktop is 1920 + 2560 = 4480 wide, so only the height is cut, from 1440 to 1400.
    QTest::newRow("monitor off the origin, scaled screen")
        << QRect(1920, 0, 2560, 1440) << Areas{} << DesktopArea{QRect(0, 0, 4480, 1400)}
        << QRect(1920, 0, 2560, 1400);
}

void tst_WindowPlacement::freeArea()
{
    QFETCH(QRect, monitor);
    QFETCH(Areas, perMonitor);
    QFETCH(DesktopArea, desktop);
    QFETCH(QRect, expected);

    QCOMPARE(forms::freeArea(monitor, perMonitor, desktop), expected);
}

// The function works on plain rectangles, so the test needs no application object and no screen.
QTEST_APPLESS_MAIN(tst_WindowPlacement)
#include "tst_window_placement.moc"
