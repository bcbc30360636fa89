#pragma once

#include <QColor>
#include <QCursor>
#include <QFont>
#include <QLabel>

class CAdoDatabase;

// The blue line under the site list that shows the current site's address; a click opens
// the site and counts the click.
class CLinkLine : public QLabel {
    Q_OBJECT

public:
    explicit CLinkLine(QWidget* parent = nullptr);
    ~CLinkLine() override;

    // true: the line takes mouse clicks (and opens its address); false: it ignores them.
    void SetLink(bool notify);
    void SetLinkTextColor(const QColor& color);
    // The character height in pixels.
    void SetFontSize(int pixels);
    void SetLinkCursor(const QCursor& cursor);
    bool IsLink() const { return m_bNotify; }

    CAdoDatabase* m_pStore = nullptr;
    QColor m_crText;
    QFont m_font;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    // The second click of a double click opens nothing more.
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void ApplyLook();

    bool m_bNotify = false;
};

// Opens a site: counts the click when exactly one site has the address, then starts the
// browser. Only web addresses are handed on; anything else is refused with a message.
void OpenLinkedSite(QWidget* owner, CAdoDatabase* store, const QString& address);

// Why an address is not opened (a message for the user), or empty when it is a web
// address that may be handed to the browser.
QString LinkRefusal(const QString& address);
