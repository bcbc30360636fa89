/*
 * Wraps a QTabBar and splits its single change signal into one before and one after the change.
 * The bar reports a change once it is made, so m_curSel holds the old index until selChanging has
 * gone out and is updated ahead of selChange. Calls from code raise m_quiet first, and
 * OnBarChanged then just records the index.
 */
#include "shell/TabCtrl.h"

#include <QPainter>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>

CTabCtrl::CTabCtrl(QWidget* parent) : QWidget(parent), m_bar(new QTabBar(this)) {
    m_bar->setDrawBase(false);
    m_bar->setExpanding(false);
    m_bar->setUsesScrollButtons(true);
    m_bar->setElideMode(Qt::ElideNone);
    connect(m_bar, &QTabBar::currentChanged, this, &CTabCtrl::OnBarChanged);
}

int CTabCtrl::InsertItem(int index, const QString& text) {
    m_quiet = true;
    const int at = m_bar->insertTab(index, text);
    // Read back from the bar because an insertion can shift it: with tab 1 current, a tab inserted
    // at 0 makes it 2.
    m_curSel = m_bar->currentIndex();
    m_quiet = false;
    m_bar->resize(width(), StripHeight());
    return at;
}

int CTabCtrl::GetItemCount() const { return m_bar->count(); }

QString CTabCtrl::GetItemText(int index) const { return m_bar->tabText(index); }

int CTabCtrl::SetCurSel(int index) {
    const int previous = m_curSel;
    if (index < 0 || index >= m_bar->count()) return -1;
    m_quiet = true;
    m_bar->setCurrentIndex(index);
    m_curSel = index;
    m_quiet = false;
    return previous;
}

int CTabCtrl::StripHeight() const { return m_bar->sizeHint().height(); }

void CTabCtrl::OnBarChanged(int index) {
    if (m_quiet) {
        m_curSel = index;
        return;
    }
    emit selChanging();
    m_curSel = index;
    emit selChange();
}

void CTabCtrl::resizeEvent(QResizeEvent*) { m_bar->setGeometry(0, 0, width(), StripHeight()); }

void CTabCtrl::paintEvent(QPaintEvent*) {
    // The frame of the area under the strip; the current page normally covers it.
    QPainter painter(this);
    QStyleOptionTabWidgetFrame option;
    option.initFrom(this);
    const int strip = StripHeight();
    const int overlap = style()->pixelMetric(QStyle::PM_TabBarBaseOverlap, nullptr, this);
    // The frame reaches up under the tabs: strip 24, overlap 2 and height 300 give a top of 22 and
    // a height of 278.
    option.rect = QRect(0, strip - overlap, width(), height() - strip + overlap);
    option.shape = QTabBar::RoundedNorth;
    option.tabBarSize = m_bar->sizeHint();
    option.selectedTabRect = m_bar->tabRect(m_bar->currentIndex());
    style()->drawPrimitive(QStyle::PE_FrameTabWidget, &option, &painter, this);
}
