#include "sites/LinkLine.h"

#include <QApplication>
#include <QMouseEvent>
#include <QUrl>

#include "platform/Launcher.h"
#include "platform/MessageBox.h"
#include "res/Strings.h"
#include "res/resource.h"
#include "store/Catalogue.h"

CLinkLine::CLinkLine(QWidget* parent) : QLabel(parent) {
    // An address is shown as typed, never read as markup.
    setTextFormat(Qt::PlainText);
    setTextInteractionFlags(Qt::NoTextInteraction);
    m_crText = palette().color(QPalette::WindowText);
    m_font = QApplication::font();
    setAutoFillBackground(true);
    ApplyLook();
}

CLinkLine::~CLinkLine() = default;

void CLinkLine::ApplyLook() {
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, m_crText);
    colours.setColor(QPalette::Window, colours.color(QPalette::Button));
    setPalette(colours);
    setFont(m_font);
}

void CLinkLine::SetLink(bool notify) { m_bNotify = notify; }

void CLinkLine::SetLinkTextColor(const QColor& color) {
    m_crText = color;
    ApplyLook();
    repaint();
}

void CLinkLine::SetFontSize(int pixels) {
    if (pixels > 0) m_font.setPixelSize(pixels);
    ApplyLook();
    repaint();
}

void CLinkLine::SetLinkCursor(const QCursor& cursor) { setCursor(cursor); }

void CLinkLine::mousePressEvent(QMouseEvent* event) {
    if (m_bNotify && event->button() == Qt::LeftButton) OpenLinkedSite(this, m_pStore, text());
    QLabel::mousePressEvent(event);
}

void CLinkLine::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }

namespace {

// Characters that can hide or disguise what an address really is: control characters,
// line and paragraph separators, and the invisible format characters (zero-width spaces and
// joiners, the byte-order mark, the soft hyphen, the marks that reorder how text is shown).
bool IsDisguising(char32_t u) {
    const QChar::Category category = QChar::category(u);
    if (category == QChar::Other_Control || category == QChar::Other_Format) return true;
    return u == 0x2028 || u == 0x2029;
}

const QString kOpenTitle = LoadResString(IDS_OPEN_SITE);

}  // namespace

QString LinkRefusal(const QString& address) {
    if (address.trimmed().isEmpty()) return LoadResString(IDS_NO_ADDRESS);
    for (char32_t u : address.toUcs4()) {
        if (IsDisguising(u)) return LoadResString(IDS_ADDRESS_DISGUISED);
    }
    // Only web addresses go to the browser: the desktop's opener would hand other kinds
    // (file:, javascript:, smb: ...) to whatever program is registered for them.
    const QUrl url(LaunchAddress(address), QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    const bool web = scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
                     scheme == QLatin1String("ftp");
    if (!url.isValid() || !web || url.host().isEmpty())
        return LoadResString(IDS_ADDRESS_NOT_WEB).arg(address);
    return QString();
}

void OpenLinkedSite(QWidget* owner, CAdoDatabase* store, const QString& address) {
    const QString refusal = LinkRefusal(address);
    if (!refusal.isEmpty()) {
        AfxMessageBox(owner, refusal, kOpenTitle, MB_OK);
        return;
    }
    // A click counts only for a site that has its address to itself.
    Catalogue(store).CountClick(address);
    if (!LaunchBrowser(address))
        AfxMessageBox(owner, LoadResString(IDS_BROWSER_FAILED).arg(address), kOpenTitle, MB_OK);
}
