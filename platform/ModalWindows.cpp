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

void BringBackMinimizedModal() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isMinimized()) return;
    modal->setWindowState(modal->windowState() & ~Qt::WindowMinimized);
    modal->show();
    modal->raise();
    modal->activateWindow();
}

// Qt hands neither a click on a blocked window nor its activation on to the program: it
// passes the focus to the modal window, which stays out of sight while minimized. The X11
// events themselves still tell that the user turned to the program.
bool IsTurnToWindow(const QByteArray& type, const void* message) {
    if (type != "xcb_generic_event_t") return false;
    const auto* bytes = static_cast<const std::uint8_t*>(message);
    const int response = bytes[0] & 0x7f;
    constexpr int kButtonPress = 4, kFocusIn = 9, kClientMessage = 33, kGenericEvent = 35;
    constexpr int kInputButtonPress = 4;  // the input extension's press, inside a generic event
    if (response == kButtonPress || response == kFocusIn || response == kClientMessage) return true;
    if (response != kGenericEvent) return false;
    std::uint16_t eventType = 0;
    std::memcpy(&eventType, bytes + 8, sizeof eventType);
    return eventType == kInputButtonPress;
}

class ModalReturn : public QObject, public QAbstractNativeEventFilter {
public:
    using QObject::QObject;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->isMinimized() && IsTurnToWindow(type, message))
            QTimer::singleShot(0, this, &BringBackMinimizedModal);
        return false;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type == QEvent::WindowActivate || type == QEvent::MouseButtonPress ||
            type == QEvent::NonClientAreaMouseButtonPress) {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (widget && widget->isWindow() && widget != QApplication::activeModalWidget())
                BringBackMinimizedModal();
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
