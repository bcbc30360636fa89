#include "app/ChangeWatch.h"

#include <QApplication>
#include <QEvent>

#include "shell/MainFrame.h"
#include "store/AdoDatabase.h"

ChangeWatch::ChangeWatch(CMainFrame* frame) : m_frame(frame) {
    if (!frame) return;
    frame->installEventFilter(this);
    connect(&m_timer, &QTimer::timeout, this, &ChangeWatch::Check);
    m_timer.start(kIntervalMs);
    // The first look takes note of where the catalogue stands.
    Check();
}

ChangeWatch::~ChangeWatch() {
    if (m_frame) m_frame->removeEventFilter(this);
}

bool ChangeWatch::Check() {
    if (!m_frame || !m_frame->m_pStore) return false;
    // A dialog or a menu works on what the window shows: reading the catalogue under it
    // would pull its items away.
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) return false;
    if (m_frame->m_pStore->InTransaction()) return false;
    if (m_frame->m_pStore->ChangedElsewhere()) m_frame->ReloadCatalogue();
    return true;
}

bool ChangeWatch::eventFilter(QObject* watched, QEvent* event) {
    // The type first: while the frame is being destroyed it is no longer a CMainFrame, and
    // reading the guarded pointer as one would be undefined.
    if (event->type() == QEvent::WindowActivate && watched == m_frame.get()) Check();
    return QObject::eventFilter(watched, event);
}
