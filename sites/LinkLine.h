#pragma once

#include <QColor>
#include <QCursor>
#include <QLabel>

class CAdoDatabase;

// The blue line under the site list that shows the current site's address; a click opens
// the site and counts the click.
class CLinkLine : public QLabel {
    Q_OBJECT

public:
    explicit CLinkLine(QWidget* parent = nullptr);

    void SetLink(bool notify);
    void SetLinkTextColor(const QColor& color);
    void SetFontSize(int pixels);
    void SetLinkCursor(const QCursor& cursor);

    CAdoDatabase* m_pStore = nullptr;
    QColor m_crText;

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool m_bNotify = false;
};

// Opens a site: counts the click when exactly one site has the address, then starts the
// browser. Only web addresses are handed on; anything else is refused with a message.
void OpenLinkedSite(QWidget* owner, CAdoDatabase* store, const QString& address);
