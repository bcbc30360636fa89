// The site list of the main form view: fills, rows and the link line's text.
#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QItemSelectionModel>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTextLayout>

#include "shell/LinvexView.h"
#include "sites/LinkLine.h"
#include "sites/SiteListModel.h"
#include "store/AdoDatabase.h"

namespace {

constexpr int kIconSize = 32;
constexpr int kIconGap = 3;

// Every cell of the icon view has the same size: the icon with up to two lines of the name
// under it, so one row's size serves for all and a fill lays out without measuring names.
class SiteCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Depends on the font only, never on the row, which is what lets the list use uniform item
    // sizes. The width is at least 80 pixels; an ideograph 14 wide raises it to 84.
    static QSize CellSize(const QFont& font) {
        const QFontMetrics metrics(font);
        // About six Chinese characters a line, as wide as the old icon spacing.
        const int width = qMax(kIconSize + 48, metrics.horizontalAdvance(QStringLiteral("网")) * 6);
        return QSize(width, kIconGap + kIconSize + kIconGap + 2 * metrics.lineSpacing() + 4);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        return CellSize(option.font);
    }

    // Draws from top to bottom: icon, highlight behind the name, the name's lines, then the focus
    // frame. The highlight has to come before the text or it would cover it.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QWidget* widget = opt.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        const bool selected = opt.state & QStyle::State_Selected;
        const QRect cell = opt.rect;

        // Centred across the cell: in a width of 84 the icon starts 26 pixels from the left.
        const QRect iconRect(cell.left() + (cell.width() - kIconSize) / 2, cell.top() + kIconGap,
                             kIconSize, kIconSize);
        opt.icon.paint(painter, iconRect, Qt::AlignCenter,
                       selected ? QIcon::Selected : QIcon::Normal);

        // The name: wrapped into at most two lines, the second cut short with an ellipsis.
        const QFontMetrics metrics(opt.font);
        const int lineWidth = cell.width() - 4;
        QStringList lines;
        QTextLayout layout(opt.text, opt.font);
        QTextOption textOption(Qt::AlignHCenter);
        // Breaks at word boundaries where it can, but inside a word that is wider than the line.
        // The first line therefore needs no ellipsis.
        textOption.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(textOption);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // The width decides how much text the line takes, so it must be set before textLength
            // is read or the next line is created.
            line.setLineWidth(lineWidth);
            // One line is already stored, so this is the second and takes all the remaining text,
            // not just its own share. If the first line took 12 of 30 characters, the other 18 go
            // to elidedText, which adds the ellipsis only when they are too wide.
            if (lines.size() == 1) {
                lines.append(
                    metrics.elidedText(opt.text.mid(line.textStart()), Qt::ElideRight, lineWidth));
                break;
            }
            lines.append(opt.text.mid(line.textStart(), line.textLength()));
        }
        layout.endLayout();

        int textWidth = 0;
        for (const QString& line : lines)
            textWidth = qMax(textWidth, metrics.horizontalAdvance(line));
        // QRect::bottom() is the last row inside the rectangle, hence the + 1 before the gap. The
        // height follows the number of lines, so a short name gets a highlight one line high.
        const QRect textRect(cell.left() + (cell.width() - textWidth - 4) / 2,
                             iconRect.bottom() + 1 + kIconGap, textWidth + 4,
                             int(lines.size()) * metrics.lineSpacing() + 2);
        const QPalette::ColorGroup group =
            (opt.state & QStyle::State_Active) ? QPalette::Active : QPalette::Inactive;
        if (selected) painter->fillRect(textRect, opt.palette.brush(group, QPalette::Highlight));
        painter->save();
        painter->setFont(opt.font);
        painter->setPen(
            opt.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
        // Line i starts i line spacings below the first; with a spacing of 16 the second is drawn
        // 17 pixels below the rectangle's top, counting the 1 pixel margin.
        for (int i = 0; i < lines.size(); ++i)
            painter->drawText(QRect(textRect.left(), textRect.top() + 1 + i * metrics.lineSpacing(),
                                    textRect.width(), metrics.lineSpacing()),
                              Qt::AlignHCenter | Qt::AlignVCenter, lines.at(i));
        painter->restore();
        if (opt.state & QStyle::State_HasFocus) {
            QStyleOptionFocusRect focus;
            focus.QStyleOption::operator=(opt);
            focus.rect = textRect;
            focus.backgroundColor =
                opt.palette.color(group, selected ? QPalette::Highlight : QPalette::Base);
            style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
        }
    }
};

}  // namespace

// Builds the list and its model and hands the list back without storing it in m_list. Model and
// delegate are children of the list and die with it, so m_siteModel must not be used after the
// list is gone.
QListView* CLinvexView::CreateSiteList(QWidget* host) {
    auto* list = new QListView(host);
    m_siteModel = new CSiteListModel(list);
    list->setViewMode(QListView::IconMode);
    // Icon mode would otherwise let the user move the icons about freely.
    list->setMovement(QListView::Static);
    list->setFlow(QListView::LeftToRight);
    list->setWrapping(true);
    list->setResizeMode(QListView::Adjust);
    list->setIconSize(QSize(kIconSize, kIconSize));
    list->setWordWrap(true);
    // The view measures one item and applies its size to the rest. This holds only as long as
    // CellSize ignores the row's content.
    list->setUniformItemSizes(true);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setDragEnabled(false);
    list->setSpacing(4);
    list->setItemDelegate(new SiteCellDelegate(list));
    list->setFrameShape(QFrame::StyledPanel);
    // The selection model exists only once a model is set, so the connection below must come after
    // this. Setting another model later would bring a new selection model without that connection.
    list->setModel(m_siteModel);
    connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CLinvexView::OnSiteItemChanged);
    // A double click anywhere in the list opens the site, empty space included.
    list->viewport()->installEventFilter(this);
    return list;
}

// Mouse events of a list view arrive at its viewport, which is why the filter sits there. The
// event goes on to the base class even after the site was opened.
bool CLinvexView::eventFilter(QObject* watched, QEvent* event) {
    if (m_list && watched == m_list->viewport() && event->type() == QEvent::MouseButtonDblClick &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        OnSiteDblClk();
    return CResizableFormView::eventFilter(watched, event);
}

// Replaces the list's content with the query's result. Row i of the model and entry i of the three
// arrays describe the same site, so they have to be changed together. Without a store the old
// content stays untouched.
void CLinvexView::FillSiteList(const Query& query) {
    if (!m_pStore) return;
    m_arrAddress.clear();
    m_arrChannelID.clear();
    m_arrSectionID.clear();
    // The order here fixes the offsets 0 to 3 used when the values are taken apart below.
    static const QStringList fields{QStringLiteral("网站名称"), QStringLiteral("网址"),
                                    QStringLiteral("一级ID"), QStringLiteral("二级ID")};
    QStringList values;
    // A failure has been reported by the store; the complete rows read before it are shown.
    m_pStore->GetRecords(query, fields, values);

    // The values come as one flat list, four to a row. The division drops an incomplete last row:
    // 10 values make 2 rows.
    const qsizetype rows = values.size() / 4;
    QStringList names;
    names.reserve(rows);
    m_arrAddress.reserve(rows);
    m_arrChannelID.reserve(rows);
    m_arrSectionID.reserve(rows);
    for (qsizetype i = 0; i < rows; ++i) {
        // Row 2, for example, is read from positions 8 to 11.
        names.append(values.at(4 * i));
        m_arrAddress.append(values.at(4 * i + 1));
        m_arrChannelID.append(values.at(4 * i + 2));
        m_arrSectionID.append(values.at(4 * i + 3));
    }
    // The arrays are complete before the model announces its new rows, so code that reacts to the
    // reset finds matching entries.
    m_siteModel->Reset(std::move(names));
    // A new fill selects nothing, so the first site's address is shown; an empty result leaves the
    // link line's text as it was.
    if (!m_arrAddress.isEmpty()) SetLinkText(m_arrAddress.first());
}

// Adds the row to the model and to each array, keeping their indexes in step. Nothing is written
// to the store here.
void CLinvexView::AppendSiteRow(const QString& name, const QString& address,
                                const QString& channelId, const QString& sectionId) {
    m_siteModel->AppendRow(name);
    m_arrAddress.append(address);
    m_arrChannelID.append(channelId);
    m_arrSectionID.append(sectionId);
}

void CLinvexView::SetLinkText(const QString& address) {
    if (m_linkLine) m_linkLine->setText(address);
}

// With several rows selected the topmost one decides the address. When the selection becomes
// empty, the last address stays in the link line.
void CLinvexView::OnSiteItemChanged() {
    const int row = FirstSelectedRow();
    if (row < 0) return;
    if (row < m_arrAddress.size()) SetLinkText(m_arrAddress.at(row));
}

// Gives the lowest selected row number, or -1 when nothing is selected or the list is not there
// yet. The ranges come in no fixed order, so all are compared: 7 to 9 and 2 to 4 give 2.
int CLinvexView::FirstSelectedRow() const {
    if (!m_list || !m_list->selectionModel()) return -1;
    int lowest = -1;
    // Ranges, not indexes: with every row selected this stays cheap.
    for (const QItemSelectionRange& range : m_list->selectionModel()->selection())
        if (lowest < 0 || range.top() < lowest) lowest = range.top();
    return lowest;
}
