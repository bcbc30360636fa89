#include "browsers/IconPicker.h"

#include <algorithm>

#include "model/BookmarkTree.h"

namespace browsers {
namespace {

constexpr int kWantedWidth = 32;
// Icons are a few kilobytes; a larger blob is no icon worth carrying.
constexpr qsizetype kLargestIcon = 256 * 1024;
// All the icons kept at once: beyond this, links go without (icons are a nicety).
constexpr qint64 kLargestIconTotal = qint64(64) << 20;

// Smaller is better: the wanted width, then the nearest larger one, then the nearest smaller.
int Rank(int width) {
    return width >= kWantedWidth ? width - kWantedWidth : (1 << 20) + kWantedWidth - width;
}

}  // namespace

IconPicker::IconPicker(const bookmarks::Folder& root) { Collect(root); }

void IconPicker::Collect(const bookmarks::Folder& folder) {
    for (const bookmarks::Link& link : folder.links) m_choices.insert(link.url, Choice{});
    for (const bookmarks::Folder& child : folder.folders) Collect(child);
}

void IconPicker::Offer(const QString& url, const QByteArray& image, int width) {
    if (image.isEmpty() || image.size() > kLargestIcon) return;
    width = std::max(width, 0);
    auto found = m_choices.find(url);
    if (found == m_choices.end()) return;
    if (found->width >= 0 && Rank(found->width) <= Rank(width)) return;
    const qint64 total = m_total - found->image.size() + image.size();
    if (total > kLargestIconTotal) return;
    m_total = total;
    found->image = image;
    found->width = width;
}

void IconPicker::Apply(bookmarks::Folder& folder) const {
    for (bookmarks::Link& link : folder.links) link.icon = m_choices.value(link.url).image;
    for (bookmarks::Folder& child : folder.folders) Apply(child);
}

}  // namespace browsers
