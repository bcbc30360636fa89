#include "platform/ModalWindows.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdint>
#include <cstring>

QWidget* ProgramWindow() {
    if (QWidget* active = QApplication::activeWindow()) return active;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(widget) && widget->isVisible()) return widget;
    return nullptr;
}

void MakeTransientForProgram(QWidget* window) {
    if (!window || window->parentWidget()) return;
    QWidget* program = ProgramWindow();
    if (!program || program == window || !program->windowHandle()) return;
    window->winId();  // makes the native window, so that it can name its owner
    if (QWindow* handle = window->windowHandle())
        handle->setTransientParent(program->windowHandle());
}

namespace {

// The modal window back in sight, raised and with the keyboard; with `always` false only
// when it is minimized.
void BringBackModal(bool always) {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || (!always && !modal->isMinimized())) return;
    if (modal->isMinimized()) modal->setWindowState(modal->windowState() & ~Qt::WindowMinimized);
    modal->show();
    modal->raise();
    modal->activateWindow();
}

// Whether a window of the program belongs to the modal window (the modal window itself, or
// a popup of one of its widgets): a press there is the dialog's own.
bool BelongsToModal(const QWidget* window, const QWidget* modal) {
    for (const QWidget* w = window; w; w = w->parentWidget())
        if (w->window() == modal) return true;
    return false;
}

// Qt hands neither a click on a blocked window nor its activation on to the program: it
// passes the focus to the modal window, which stays out of sight while minimized, and a
// window manager that gives the focus to the window clicked leaves the dialog without the
// keyboard. The X11 events themselves still tell that the user turned to the program.
enum class Turn { None, Press, Other };

Turn TurnToWindow(const QByteArray& type, const void* message, const QWidget* modal) {
    if (type != "xcb_generic_event_t") return Turn::None;
    const auto* bytes = static_cast<const std::uint8_t*>(message);
    const int response = bytes[0] & 0x7f;
    constexpr int kButtonPress = 4, kFocusIn = 9, kMapNotify = 19, kClientMessage = 33;
    constexpr int kGenericEvent = 35;
    constexpr int kInputButtonPress = 4;  // the input extension's press, inside a generic event
    // The window a press is reported for: at byte 12 of the core event, 24 of the input one.
    std::uint32_t window = 0;
    if (response == kButtonPress) {
        std::memcpy(&window, bytes + 12, sizeof window);
    } else if (response == kGenericEvent) {
        std::uint16_t eventType = 0;
        std::memcpy(&eventType, bytes + 8, sizeof eventType);
        if (eventType != kInputButtonPress) return Turn::None;
        std::memcpy(&window, bytes + 24, sizeof window);
    } else {
        // The focus, a request of the window manager, or a window mapped again (restored
        // from a task bar).
        const bool turn =
            response == kFocusIn || response == kMapNotify || response == kClientMessage;
        return turn ? Turn::Other : Turn::None;
    }
    const QWidget* pressed = QWidget::find(WId(window));
    return pressed && !BelongsToModal(pressed, modal) ? Turn::Press : Turn::None;
}

class ModalReturn : public QObject, public QAbstractNativeEventFilter {
public:
    using QObject::QObject;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return false;
        // A click on a window that the dialog blocks brings the dialog forward, minimized or
        // not; anything else only a minimized one.
        const Turn turn = TurnToWindow(type, message, modal);
        if (turn == Turn::Press)
            QTimer::singleShot(0, this, [] { BringBackModal(true); });
        else if (turn == Turn::Other && modal->isMinimized())
            QTimer::singleShot(0, this, [] { BringBackModal(false); });
        return false;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type == QEvent::WindowActivate || type == QEvent::MouseButtonPress ||
            type == QEvent::NonClientAreaMouseButtonPress) {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (widget && widget->isWindow() && widget != QApplication::activeModalWidget())
                BringBackModal(false);
        }
        return QObject::eventFilter(watched, event);
    }
};

ModalReturn*& Installed() {
    static ModalReturn* filter = nullptr;
    return filter;
}

}  // namespace

void InstallModalReturn() {
    if (Installed() || !qApp) return;
    Installed() = new ModalReturn(qApp);
    qApp->installEventFilter(Installed());
    qApp->installNativeEventFilter(Installed());
}

void UninstallModalReturn() {
    delete Installed();
    Installed() = nullptr;
}
