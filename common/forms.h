// The forms layer: windows and controls on Qt Widgets, in the terms the quiz's
// handlers are written in. A window exists once, is created on its first
// reference (its Load runs then), is shown modeless and hidden by making it
// invisible; controls sit at fixed positions given in twips.
#pragma once

#include "rules.h"

#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QApplication;

namespace forms {

inline constexpr int twipsPerPixel = 15;

// Twips to pixels, to the nearest pixel.
int pixels(int twips);

struct Twips
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};
QRect pixels(const Twips &rect);

// 0x00BBGGRR, or 0x8000000N for the system colour N.
using Colour = std::uint32_t;
inline constexpr Colour black = 0x00000000;
inline constexpr Colour windowTextColour = 0x80000008;

struct Font
{
    QString family;
    double points = 0;
    int weight = 400;
};

// Every window of the quiz writes in these two: its buttons and plain labels in
// the first, its feedback and grade labels in the second.
inline const Font regularFont{QStringLiteral("Times New Roman"), 14.25, 400};
inline const Font boldFont{QStringLiteral("Times New Roman"), 20.25, 700};

enum class ControlKind
{
    CommandButton,
    OptionButton,
    Label,
    PictureBox
};

// Every member has a default, so that a definition names only what it sets.
struct ControlDefinition
{
    QString name = {};
    ControlKind kind = ControlKind::Label;
    QString container = {}; // empty: the window itself; else the name of a picture box
    Twips rect = {};
    int tabIndex = 0;
    QString caption = {};
    std::optional<Font> font = {};
    Colour foreColour = windowTextColour;
    QString picture = {}; // resource path of a picture box's bitmap
};

class CommandButton : public QPushButton
{
    Q_OBJECT
public:
    explicit CommandButton(QWidget *parent);
    QString Caption() const { return text(); }

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

class OptionButton : public QRadioButton
{
    Q_OBJECT
public:
    using QRadioButton::QRadioButton;
    bool Value() const { return isChecked(); }

protected:
    // The whole square selects, not only the circle the style draws inside it.
    bool hitButton(const QPoint &pos) const override;
};

class Label : public QLabel
{
    Q_OBJECT
public:
    explicit Label(QWidget *parent);
    QString Caption() const { return text(); }
    void setCaption(const QString &caption) { setText(caption); }
};

class PictureBox : public QWidget
{
    Q_OBJECT
public:
    PictureBox(QWidget *parent, const QString &picturePath);
    // The bitmap as shown; read again if it was released.
    const QImage &picture() const;
    // Frees the decoded bitmap while the window is hidden; it is read again
    // from the program's resources if the box is painted once more.
    void releasePicture() { m_picture = QImage(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_path;
    mutable QImage m_picture;
};

class Registry;

class Window : public QWidget
{
    Q_OBJECT
public:
    Window(Registry &registry, const QString &name, const QString &caption, QSize clientTwips);
    ~Window() override;

    const QString &name() const { return m_name; }
    Registry &registry() const { return m_registry; }
    QString Caption() const { return windowTitle(); }

    // Runs once, when the registry creates the window, before it is first shown.
    virtual void Load() {}

    // Modeless, with no owner. The first time, centred with its frame in the free
    // part of the screen of the window it replaces, or of the primary screen.
    void Show();

    Label &label(const QString &name) const;
    OptionButton &option(const QString &name) const;
    CommandButton &button(const QString &name) const;
    PictureBox &pictureBox(const QString &name) const;

protected:
    // Controls in stored order: where two overlap, the one listed first is in front.
    void addControls(const std::vector<ControlDefinition> &controls);

    template <typename W> void onClick(const QString &buttonName, void (W::*handler)())
    {
        connectClick(button(buttonName), [this, handler] { (static_cast<W *>(this)->*handler)(); });
    }

    void closeEvent(QCloseEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void showInCentre();
    template <typename T> T &controlOf(const QString &name) const;
    void connectClick(CommandButton &button, std::function<void()> handler);

    Registry &m_registry;
    QString m_name;
    std::map<QString, QWidget *> m_controls;
    bool m_shownBefore = false;
};

// The single instances of the program's windows, and the program's end.
class Registry
{
public:
    using Factory = std::function<std::unique_ptr<Window>(Registry &)>;
    using ErrorReporter = std::function<void(const QString &message)>;
    using ProgramEnd = std::function<void(int status)>;

    Registry();
    ~Registry();
    Registry(const Registry &) = delete;
    Registry &operator=(const Registry &) = delete;

    void define(const QString &name, Factory factory);

    // The window's one instance, created on the first reference; its Load has
    // run by the time this returns.
    Window &instance(const QString &name);
    Window *existing(const QString &name) const;
    // A window of the quiz on the screen other than the given one, if any.
    Window *otherShownWindow(const Window &window) const;

    // Creates and shows the first window. False when that already ended the program.
    bool start(const QString &firstWindow);

    // The edge of every handler: an error ends the handler, is reported to the
    // pupil and ends the program. No exception leaves this call.
    void runHandler(const std::function<void()> &handler) noexcept;

    // Every window goes at once and no handler runs afterwards.
    void end(int status = 0);
    bool hasEnded() const { return m_ended; }
    int exitStatus() const { return m_exitStatus; }

    void setErrorReporter(ErrorReporter reporter) { m_reportError = std::move(reporter); }
    void setProgramEnd(ProgramEnd programEnd) { m_endProgram = std::move(programEnd); }

private:
    void fail(const QString &message);

    std::map<QString, Factory> m_factories;
    std::vector<std::pair<QString, std::unique_ptr<Window>>> m_windows;
    ErrorReporter m_reportError;
    ProgramEnd m_endProgram;
    bool m_handlersBlocked = false;
    bool m_ended = false;
    int m_exitStatus = 0;
};

// One style everywhere, so that the option circles sit on the squares the layouts
// give them, and an end only through the quiz's own windows. Call once the
// QApplication exists.
void prepareApplication(QApplication &app);

} // namespace forms
