#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

class CMainFrame;

// Has the window show what another program (another window's user, a command-line import)
// committed to the catalogue: the store's change counter is looked at when the window is
// activated and every second while the program is idle, never while a modal dialog or a
// menu is open; a change has the frame read the catalogue again, keeping what it showed.
class ChangeWatch final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChangeWatch)

public:
    static constexpr int kIntervalMs = 1000;

    explicit ChangeWatch(CMainFrame* frame);
    ~ChangeWatch() override;

    // One look; false when this is no moment to look (a dialog or a menu is open).
    bool Check();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<CMainFrame> m_frame;
    QTimer m_timer;
};
