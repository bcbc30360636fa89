#pragma once

#include <QWidget>

class QTabBar;

// The form's tab control: a strip of tabs along the top of a rectangle whose rest the pages
// cover. Like the old control it tells its owner before and after the user changes the
// current tab (selChanging / selChange); choosing a tab in code tells nobody.
class CTabCtrl : public QWidget {
    Q_OBJECT

public:
    explicit CTabCtrl(QWidget* parent = nullptr);

    int InsertItem(int index, const QString& text);
    int GetItemCount() const;
    QString GetItemText(int index) const;
    // The current tab; while selChanging is emitted, still the old one.
    int GetCurSel() const { return m_curSel; }
    // Makes a tab current without notification; returns the previous one.
    int SetCurSel(int index);
    // Height of the tab strip: the pages start this far below the control's top.
    int StripHeight() const;
    QTabBar* TabBar() const { return m_bar; }

signals:
    void selChanging();
    void selChange();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void OnBarChanged(int index);

    QTabBar* m_bar;
    int m_curSel = -1;
    bool m_quiet = false;
};
