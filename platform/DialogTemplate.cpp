#include "platform/DialogTemplate.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

#include "res/Strings.h"

QStringList UiFontFamilies() {
    // Worked out on the first call and kept, so the application object must exist by then, and
    // fonts installed later are not noticed. Without any Chinese face the list is empty.
    static const QStringList families = [] {
        // Only installed faces: a face that is missing is replaced by fontconfig's default
        // for Latin text (a serif face), while Chinese falls through to a CJK face, and one
        // line would mix two faces. The first face found draws both scripts (CJK faces carry
        // Latin letters); SimSun, the face the dialogs were drawn with, then the Song and
        // Ming faces, then any other Chinese face.
        const QStringList installed = QFontDatabase::families(QFontDatabase::SimplifiedChinese);
        QStringList result;
        // Appends the faces that fit and are not yet listed, so the order of the calls below is
        // the ranking. Installed "Noto Sans CJK SC", "Noto Serif CJK SC" and "SimSun" come out as
        // SimSun, Serif, Sans.
        auto take = [&](auto&& fits) {
            for (const QString& family : installed)
                if (!result.contains(family) && fits(family)) result.append(family);
        };
        take([](const QString& family) { return family == QLatin1String("SimSun"); });
        take([](const QString& family) {
            return family.contains(QLatin1String("Serif CJK SC")) ||
                   family.contains(QLatin1String("Song")) || family.contains(QLatin1String("Ming"));
        });
        take([](const QString& family) {
            return family.contains(QLatin1String("CJK SC")) ||
                   family.contains(QLatin1String("Zen Hei"));
        });
        take([](const QString&) { return true; });
        return result;
    }();
    return families;
}

QFont DialogFont() {
    QFont font;
    font.setFamilies(UiFontFamilies());
    font.setPointSize(9);
    return font;
}

QSize DialogBaseUnits(const QFont& font) {
    const QFontMetrics metrics(font);
    // The old platform's average width: the letters A-Z and a-z, rounded.
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // Dividing by 26 gives twice the average of the 52 letters; adding 1 before halving rounds it.
    // A total of 338 pixels gives 13, then 14 / 2 = 7, for an average of 6.5.
    const int width = (metrics.horizontalAdvance(letters) / 26 + 1) / 2;
    // At least 1 each way, so that a font without usable metrics does not shrink every control to
    // nothing.
    return QSize(qMax(1, width), qMax(1, metrics.height()));
}

QRect MapDialogRect(const QRect& units, const QFont& font) {
    const QSize base = DialogBaseUnits(font);
    const int left = units.x() * base.width() / 4;
    const int top = units.y() * base.height() / 8;
    // The far edges are mapped, not the sizes, so neighbours meet without a gap. With a base width
    // of 7, x 5 and width 5 run from 8 to 17, and an item at x 10 starts at 17; mapping the width
    // alone would give 8 and leave a pixel between them.
    const int right = (units.x() + units.width()) * base.width() / 4;
    const int bottom = (units.y() + units.height()) * base.height() / 8;
    return QRect(left, top, right - left, bottom - top);
}

QSize MapDialogSize(int cx, int cy, const QFont& font) {
    return MapDialogRect(QRect(0, 0, cx, cy), font).size();
}

namespace {

struct Placed {
    const DialogItem* item;
    QWidget* widget;
};

// The label that tells what an edit holds: the nearest one before it on its line, else the
// one just above it. Only labels that end in a colon name a field.
QLabel* LabelOf(const DialogItem& edit, const std::vector<Placed>& labels) {
    QLabel* best = nullptr;
    int bestGap = 0;
    for (const Placed& placed : labels) {
        const DialogItem& label = *placed.item;
        const int gap = edit.x - (label.x + label.cx);
        const bool sameLine = label.y < edit.y + edit.cy && label.y + label.cy > edit.y;
        if (!sameLine || gap < -2 || gap > 12) continue;
        if (!best || gap < bestGap) best = static_cast<QLabel*>(placed.widget), bestGap = gap;
    }
    if (best) return best;
    for (const Placed& placed : labels) {
        const DialogItem& label = *placed.item;
        const int gap = edit.y - (label.y + label.cy);
        const bool overlaps = label.x < edit.x + edit.cx && label.x + label.cx > edit.x;
        if (!overlaps || gap < -2 || gap > 8) continue;
        if (!best || gap < bestGap) best = static_cast<QLabel*>(placed.widget), bestGap = gap;
    }
    return best;
}

}  // namespace

QString FieldName(const QString& labelText) {
    QString name;
    for (const QChar c : labelText)
        if (!c.isSpace() && c != u':' && c != u'\uff1a' && c != u'&') name += c;
    return name;
}

void BuildTemplateControls(QWidget* host, const DialogTemplate& tmpl,
                           const ControlFactory& factory) {
    const QFont font = host->font();
    std::vector<QWidget*> frames;
    std::vector<Placed> labels;
    std::vector<Placed> edits;
    for (const DialogItem& item : tmpl.items) {
        const QString text = LoadResString(item.text);
        QWidget* widget = nullptr;
        switch (item.kind) {
            case DlgClass::PushButton:
            case DlgClass::DefPushButton: {
                auto* button = new QPushButton(text, host);
                button->setAutoDefault(false);
                button->setDefault(item.kind == DlgClass::DefPushButton);
                widget = button;
                break;
            }
            case DlgClass::Edit:
                widget = new QLineEdit(host);
                edits.push_back({&item, widget});
                break;
            case DlgClass::Label: {
                auto* label = new QLabel(text, host);
                Qt::Alignment align = (item.style & kCenter) ? Qt::AlignHCenter : Qt::AlignLeft;
                align |= (item.style & kCenterV) ? Qt::AlignVCenter : Qt::AlignTop;
                label->setAlignment(align);
                label->setWordWrap(item.style & kWordWrap);
                if (text.endsWith(u':') || text.endsWith(u'\uff1a'))
                    labels.push_back({&item, label});
                widget = label;
                break;
            }
            case DlgClass::BlackFrame: {
                auto* frame = new QFrame(host);
                frame->setFrameShape(QFrame::Box);
                frame->setStyleSheet(QStringLiteral("QFrame { border: 1px solid black; }"));
                frame->setAttribute(Qt::WA_TransparentForMouseEvents);
                frames.push_back(frame);
                widget = frame;
                break;
            }
            case DlgClass::GroupBox: {
                auto* group = new QGroupBox(text, host);
                // The caption sits on the frame's top edge: the frame starts half a line
                // below the control's top and the caption, on the window's colour, hides
                // the line where it runs across the text.
                const int half = QFontMetrics(font).height() / 2;
                group->setStyleSheet(
                    QStringLiteral("QGroupBox { border: 1px solid palette(mid); margin-top: %1px; }"
                                   "QGroupBox::title { subcontrol-origin: margin;"
                                   " subcontrol-position: top left; left: %2px; padding: 0 2px;"
                                   " background: palette(window); }")
                        .arg(half)
                        .arg(MapDialogSize(4, 0, font).width()));
                group->setAttribute(Qt::WA_TransparentForMouseEvents);
                frames.push_back(group);
                widget = group;
                break;
            }
            case DlgClass::Radio: {
                auto* radio = new QRadioButton(text, host);
                radio->setAutoExclusive(false);
                widget = radio;
                break;
            }
            case DlgClass::Icon: {
                auto* label = new QLabel(host);
                const int size = host->style()->pixelMetric(QStyle::PM_LargeIconSize);
                label->setPixmap(QApplication::windowIcon().pixmap(size, size));
                label->resize(size, size);
                widget = label;
                break;
            }
            case DlgClass::Custom:
                if (factory) widget = factory(item, host);
                break;
        }
        if (!widget) continue;
        if (item.id != -1) widget->setObjectName(QString::number(item.id));
        const QRect rect = MapDialogRect(QRect(item.x, item.y, item.cx, item.cy), font);
        if (item.kind == DlgClass::Icon)
            widget->move(rect.topLeft());
        else
            widget->setGeometry(rect);
        widget->setFocusPolicy((item.style & kTabStop) || item.kind == DlgClass::Radio ||
                                       item.kind == DlgClass::PushButton ||
                                       item.kind == DlgClass::DefPushButton
                                   ? Qt::StrongFocus
                                   : widget->focusPolicy());
        widget->setVisible(!(item.style & kHidden));
    }
    // Frames and group boxes lie under the controls they surround.
    for (QWidget* frame : frames) frame->lower();
    // A field is named by its label, as a screen reader tells it.
    for (const Placed& edit : edits) {
        if (QLabel* label = LabelOf(*edit.item, labels)) {
            label->setBuddy(edit.widget);
            edit.widget->setAccessibleName(FieldName(label->text()));
        }
    }
}
