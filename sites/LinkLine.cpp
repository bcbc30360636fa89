/*
 * Turns a label into a link that shows an address and opens it. A left click, Enter or Space, and
 * a screen reader's press all end in Activate, which does nothing until SetLink has switched the
 * line on. From there OpenLinkedSite checks the address, counts the click and starts the browser,
 * and the opened signal follows. Text colour and font live in members that ApplyLook hands to the
 * label, while the background is worked out at each paint so that the text stays readable on it.
 */
#include "sites/LinkLine.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QKeyEvent>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QPointer>
#include <cmath>

#include "platform/Launcher.h"
#include "platform/MessageBox.h"
#include "res/Strings.h"
#include "res/resource.h"
#include "store/Catalogue.h"

namespace {

// What a screen reader sees of the line: a link named by its address that opens it.
class LinkLineAccessible : public QAccessibleWidget {
public:
    explicit LinkLineAccessible(CLinkLine* line) : QAccessibleWidget(line, QAccessible::Link) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name || t == QAccessible::Value) return Line()->text();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.linked = true;
        return s;
    }
    QStringList actionNames() const override {
        // The press action comes first, and the base class's names follow without repeating it.
        QStringList names{pressAction()};
        for (const QString& name : QAccessibleWidget::actionNames())
            if (!names.contains(name)) names.append(name);
        return names;
    }
    QString localizedActionName(const QString& name) const override {
        if (name == pressAction()) return LoadResString(IDS_ACC_OPEN);
        return QAccessibleWidget::localizedActionName(name);
    }
    QString localizedActionDescription(const QString& name) const override {
        if (name == pressAction()) return LoadResString(IDS_ACC_OPEN);
        return QAccessibleWidget::localizedActionDescription(name);
    }
    void doAction(const QString& name) override {
        if (name != pressAction()) {
            QAccessibleWidget::doAction(name);
            return;
        }
        // The caller (a screen reader) gets its answer at once; a message the opening may
        // show runs from the event loop.
        QPointer<CLinkLine> line(Line());
        // The QPointer turns null if the label is deleted before the queued call runs, and the
        // press then does nothing.
        QMetaObject::invokeMethod(
            line,
            [line] {
                if (line) line->Activate();
            },
            Qt::QueuedConnection);
    }

private:
    CLinkLine* Line() const { return static_cast<CLinkLine*>(widget()); }
};

// Qt offers the factory objects of other classes too; null leaves those to the other factories.
QAccessibleInterface* LinkLineFactory(const QString&, QObject* object) {
    if (auto* line = qobject_cast<CLinkLine*>(object)) return new LinkLineAccessible(line);
    return nullptr;
}

// Relative luminance from 0 for black to 1 for white. Each channel is made linear before
// weighting, and the three weights add up to 1.
double Luminance(const QColor& colour) {
    auto channel = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = colour.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) +
           0.0722 * channel(rgb.blueF());
}

// The light strip behind the text on a dark face.
const QColor kLightStrip(0xf4, 0xf4, 0xf4);

}  // namespace

// The lighter colour goes on top, so the order of the arguments does not matter. The result runs
// from 1 for equal colours to 21 for black and white, 1.05 / 0.05; the added 0.05 also keeps the
// divisor above zero.
double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

CLinkLine::CLinkLine(QWidget* parent) : QLabel(parent) {
    // A static local runs its initialiser once, so the factory is installed with the first line
    // and not again for later ones.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(LinkLineFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    // An address is shown as typed, never read as markup.
    setTextFormat(Qt::PlainText);
    setTextInteractionFlags(Qt::NoTextInteraction);
    m_crText = palette().color(QPalette::WindowText);
    m_font = QApplication::font();
    // Reached by Tab like any link; the line paints its own background.
    setFocusPolicy(Qt::StrongFocus);
    ApplyLook();
}

CLinkLine::~CLinkLine() = default;

void CLinkLine::ApplyLook() {
    // Only the text colour is the line's own: the face follows the desktop's palette.
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, m_crText);
    setPalette(colours);
    setFont(m_font);
}

// The face is kept when the text reaches a contrast of 4.5 on it; otherwise the better of light
// strip and black is taken. White text on a mid-grey face (128, 128, 128) reaches about 3.9, so
// the face is dropped; the strip gives about 1.1 and black 21, so black is used.
QColor CLinkLine::BackgroundColor() const {
    const QColor face = palette().color(QPalette::Button);
    if (ContrastRatio(m_crText, face) >= 4.5) return face;
    return ContrastRatio(m_crText, kLightStrip) >= ContrastRatio(m_crText, Qt::black)
               ? kLightStrip
               : QColor(Qt::black);
}

void CLinkLine::paintEvent(QPaintEvent* event) {
    {
        // The inner block ends this painter before QLabel::paintEvent opens its own on the same
        // widget; two may not be active at once.
        QPainter painter(this);
        const QColor face = palette().color(QPalette::Button);
        painter.fillRect(rect(), face);
        const QColor back = BackgroundColor();
        // The strip is inset by one pixel, which leaves a rim of the face around it.
        if (back != face) painter.fillRect(rect().adjusted(1, 1, -1, -1), back);
    }
    QLabel::paintEvent(event);
    if (hasFocus()) {
        // A dotted frame in the text's colour, whatever the style draws for focus.
        QPainter painter(this);
        painter.setPen(QPen(m_crText, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect().adjusted(1, 1, -2, -2));
    }
}

void CLinkLine::Activate() {
    if (!m_bNotify) return;
    // Copied first: opening may show a message box, whose event loop can change the label's text
    // meanwhile. The signal then still carries the address that was used, and it is sent even when
    // the address was refused or the browser failed.
    const QString address = text();
    OpenLinkedSite(this, m_pStore, address);
    emit opened(address);
}

void CLinkLine::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // Enter on the number pad carries KeypadModifier, so that one is masked out. With Shift, Ctrl
    // or Alt held, or while the line is switched off, the key goes to the base class.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && m_bNotify) {
        event->accept();
        Activate();
        return;
    }
    QLabel::keyPressEvent(event);
}

void CLinkLine::SetLink(bool notify) { m_bNotify = notify; }

void CLinkLine::SetLinkTextColor(const QColor& color) {
    m_crText = color;
    ApplyLook();
    repaint();
}

void CLinkLine::SetFontSize(int pixels) {
    // QFont accepts no pixel size of zero or less; such a value leaves the font as it was.
    if (pixels > 0) m_font.setPixelSize(pixels);
    ApplyLook();
    repaint();
}

void CLinkLine::SetLinkCursor(const QCursor& cursor) { setCursor(cursor); }

void CLinkLine::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) Activate();
    QLabel::mousePressEvent(event);
}

// The first press has already opened the site. QWidget's default handling passes a double click on
// to mousePressEvent, which would open it a second time.
void CLinkLine::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }

namespace {

const QString kOpenTitle = LoadResString(IDS_OPEN_SITE);

}  // namespace

void OpenLinkedSite(QWidget* owner, CAdoDatabase* store, const QString& address) {
    // An empty text means the address may be opened. Otherwise the text is the reason shown to the
    // user, and the address is neither counted nor launched.
    const QString refusal = LinkRefusal(address);
    if (!refusal.isEmpty()) {
        AfxMessageBox(owner, refusal, kOpenTitle, MB_OK);
        return;
    }
    // A click counts only for a site that has its address to itself.
    Catalogue(store).CountClick(address);
    // The click has been handed to the catalogue by now and is not taken back when the browser
    // does not start.
    if (!LaunchBrowser(address))
        AfxMessageBox(owner, LoadResString(IDS_BROWSER_FAILED).arg(address), kOpenTitle, MB_OK);
}
