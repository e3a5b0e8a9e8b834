#include "forms.h"

#include "picture_file.h"
#include "window_placement.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QWindow>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace forms {

int pixels(int twips)
{
    return int(std::lround(double(twips) / twipsPerPixel));
}

QRect pixels(const Twips &rect)
{
    return QRect(pixels(rect.left), pixels(rect.top), pixels(rect.width), pixels(rect.height));
}

namespace {

// Font sizes are given in points at 96 dots per inch, like the layouts; a pixel
// size keeps the texts fitting their controls whatever DPI the desktop reports.
QFont qtFont(const Font &font)
{
    QFont result(font.family);
    result.setPixelSize(int(std::lround(font.points * 96.0 / 72.0)));
    result.setWeight(QFont::Weight(font.weight));
    return result;
}

// System colours follow the desktop's scheme, so they are left to the palette.
void applyForeColour(QWidget &widget, Colour colour)
{
    if (colour & 0x80000000u) {
        if ((colour & 0xffu) != (windowTextColour & 0xffu))
            throw Error(u"Неподдерживаемый системный цвет"_s);
        return;
    }
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, QColor(int(colour & 0xff), int((colour >> 8) & 0xff),
                                                  int((colour >> 16) & 0xff)));
    widget.setPalette(palette);
}

} // namespace

CommandButton::CommandButton(QWidget *parent) : QPushButton(parent)
{
    setAutoDefault(false);
}

void CommandButton::keyPressEvent(QKeyEvent *event)
{
    // Enter presses the focused button as Space does; a held key presses once.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (!event->isAutoRepeat())
            click();
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

bool OptionButton::hitButton(const QPoint &pos) const
{
    return rect().contains(pos);
}

Label::Label(QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setFocusPolicy(Qt::NoFocus);
}

PictureBox::PictureBox(QWidget *parent, const QString &picturePath)
    : QWidget(parent), m_path(picturePath), m_picture(readPicture(picturePath))
{
    if (m_picture.isNull())
        throw Error(u"Не удалось загрузить рисунок %1"_s.arg(picturePath));
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
}

const QImage &PictureBox::picture() const
{
    if (m_picture.isNull())
        m_picture = readPicture(m_path);
    return m_picture;
}

void PictureBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(0, 0, picture());
}

Window::Window(Registry &registry, const QString &name, const QString &caption, QSize clientTwips)
    : m_registry(registry), m_name(name)
{
    setObjectName(name);
    setWindowTitle(caption);
    resize(pixels(clientTwips.width()), pixels(clientTwips.height()));
}

Window::~Window() = default;

void Window::Show()
{
    if (m_shownBefore) {
        show();
    } else {
        m_shownBefore = true;
        showInCentre();
    }
    activateWindow();
}

// Placed once, before the window is mapped, so that the pupil never sees it jump,
// on the screen of the window it replaces: where the pupil is looking.
void Window::showInCentre()
{
    const Window *replaced = m_registry.otherShownWindow(*this);
    QScreen *target = replaced ? replaced->screen() : QGuiApplication::primaryScreen();
    setScreen(target);
    create();
    if (showCentredWithFrame(*this, *target, replaced))
        return;
    // Elsewhere the frame is unknown before the window is shown. A window moved
    // before it exists has its position taken as that of its frame; once it
    // exists, as here, as that of its client area.
    move(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), target->availableGeometry())
             .topLeft());
    show();
}

template <typename T> T &Window::controlOf(const QString &name) const
{
    const auto found = m_controls.find(name);
    T *control = found == m_controls.end() ? nullptr : qobject_cast<T *>(found->second);
    if (!control)
        throw Error(u"Окно %1 не содержит элемента %2"_s.arg(m_name, name));
    return *control;
}

Label &Window::label(const QString &name) const
{
    return controlOf<Label>(name);
}
OptionButton &Window::option(const QString &name) const
{
    return controlOf<OptionButton>(name);
}
CommandButton &Window::button(const QString &name) const
{
    return controlOf<CommandButton>(name);
}
PictureBox &Window::pictureBox(const QString &name) const
{
    return controlOf<PictureBox>(name);
}

void Window::addControls(const std::vector<ControlDefinition> &controls)
{
    std::map<QWidget *, QButtonGroup *> optionGroups;
    std::vector<std::pair<int, QWidget *>> tabOrder;

    for (const ControlDefinition &definition : controls) {
        QWidget *container = this;
        if (!definition.container.isEmpty())
            container = &pictureBox(definition.container);

        QWidget *widget = nullptr;
        switch (definition.kind) {
        case ControlKind::CommandButton: {
            auto *button = new CommandButton(container);
            button->setText(definition.caption);
            widget = button;
            break;
        }
        case ControlKind::OptionButton: {
            auto *option = new OptionButton(container);
            // Only the circle shows, so the caption would tell a screen reader nothing.
            option->setAccessibleName(definition.caption);
            // One group per container, the lone option of a panel included, so a
            // selected option cannot be cleared by clicking it again. The group
            // rules the buttons whatever their auto-exclusivity, which stays on:
            // Qt's accessibility reports a button without it as a check box.
            QButtonGroup *&group = optionGroups[container];
            if (!group) {
                group = new QButtonGroup(container);
                group->setExclusive(true);
            }
            group->addButton(option);
            widget = option;
            break;
        }
        case ControlKind::Label: {
            auto *label = new Label(container);
            label->setCaption(definition.caption);
            widget = label;
            break;
        }
        case ControlKind::PictureBox:
            widget = new PictureBox(container, definition.picture);
            break;
        }

        widget->setObjectName(definition.name);
        widget->setGeometry(pixels(definition.rect));
        if (definition.font)
            widget->setFont(qtFont(*definition.font));
        applyForeColour(*widget, definition.foreColour);
        m_controls[definition.name] = widget;
        tabOrder.emplace_back(definition.tabIndex, widget);
    }

    // Stored order is front to back among the controls of one container.
    for (auto it = controls.rbegin(); it != controls.rend(); ++it)
        m_controls[it->name]->raise();

    std::stable_sort(tabOrder.begin(), tabOrder.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    QWidget *previous = nullptr;
    for (const auto &[tabIndex, widget] : tabOrder) {
        if (widget->focusPolicy() == Qt::NoFocus)
            continue;
        if (previous)
            QWidget::setTabOrder(previous, widget);
        else
            widget->setFocus(); // the first in tab order has the focus when the window shows
        previous = widget;
    }
}

void Window::connectClick(CommandButton &button, std::function<void()> handler)
{
    connect(&button, &QPushButton::clicked, this,
            [this, handler = std::move(handler)] { m_registry.runHandler(handler); });
}

void Window::closeEvent(QCloseEvent *event)
{
    // Closing any window ends the quiz; otherwise the hidden windows would keep
    // the program running with nothing on screen.
    event->accept();
    m_registry.end(0);
}

void Window::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // A hidden window is never shown again, but it keeps its controls for the
    // result: give back its on-screen buffers and its decoded picture and keep
    // the widgets. Queued, as the hide may come from an event of this very
    // window; a minimized window is not hidden and keeps them.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!isHidden())
                return;
            destroy();
            for (PictureBox *picture : findChildren<PictureBox *>())
                picture->releasePicture();
        },
        Qt::QueuedConnection);
}

Registry::Registry()
    : m_reportError(
          [](const QString &message) { QMessageBox::critical(nullptr, u"Ошибка"_s, message); }),
      m_endProgram([](int status) { QCoreApplication::exit(status); })
{
}

Registry::~Registry()
{
    // Later windows may refer to earlier ones, so they go first.
    while (!m_windows.empty())
        m_windows.pop_back();
}

void Registry::define(const QString &name, Factory factory)
{
    m_factories[name] = std::move(factory);
}

Window *Registry::existing(const QString &name) const
{
    for (const auto &[windowName, window] : m_windows)
        if (windowName == name)
            return window.get();
    return nullptr;
}

Window *Registry::otherShownWindow(const Window &window) const
{
    for (const auto &[name, shown] : m_windows)
        if (shown.get() != &window && shown->isVisible())
            return shown.get();
    return nullptr;
}

Window &Registry::instance(const QString &name)
{
    if (Window *window = existing(name))
        return *window;
    const auto factory = m_factories.find(name);
    if (factory == m_factories.end())
        throw Error(u"Окно %1 не найдено"_s.arg(name));
    std::unique_ptr<Window> created = factory->second(*this);
    Window &window = *created;
    m_windows.emplace_back(name, std::move(created));
    window.Load();
    return window;
}

bool Registry::start(const QString &firstWindow)
{
    runHandler([&] { instance(firstWindow).Show(); });
    return !m_ended;
}

void Registry::runHandler(const std::function<void()> &handler) noexcept
{
    if (m_handlersBlocked)
        return;
    try {
        handler();
    } catch (const Error &error) {
        fail(error.message());
    } catch (const std::exception &error) {
        fail(u"Внутренняя ошибка: %1"_s.arg(QString::fromLocal8Bit(error.what())));
    } catch (...) {
        fail(u"Внутренняя ошибка"_s);
    }
}

void Registry::fail(const QString &message)
{
    m_handlersBlocked = true;
    try {
        m_reportError(u"Ошибка выполнения: %1. Программа будет закрыта."_s.arg(message));
    } catch (...) {
    }
    end(1);
}

void Registry::end(int status)
{
    if (m_ended)
        return;
    m_ended = true;
    m_handlersBlocked = true;
    m_exitStatus = status;
    for (const auto &[name, window] : m_windows)
        window->hide();
    m_endProgram(status);
}

void prepareApplication(QApplication &app)
{
    // The option circles must sit on their squares of the pictures: one style
    // everywhere keeps the circle where the layouts expect it.
    app.setStyle(u"Fusion"_s);
    // The quiz ends through its own windows (see Registry::end), never because
    // the last visible window went, e.g. when an error message closes.
    app.setQuitOnLastWindowClosed(false);
}

} // namespace forms
