#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

namespace bookmarks {
struct Folder;
}

namespace browsers {

// Collects one icon for each address of a tree from the rows of a browser's icon store
// (address, image bytes, width), keeping the size nearest to what a list shows, and puts
// them on the tree's links.
class IconPicker {
public:
    explicit IconPicker(const bookmarks::Folder& root);
    void Offer(const QString& url, const QByteArray& image, int width);
    void Apply(bookmarks::Folder& root) const;

private:
    struct Choice {
        QByteArray image;
        int width = -1;
    };
    void Collect(const bookmarks::Folder& folder);
    QHash<QString, Choice> m_choices;
    qint64 m_total = 0;  // bytes of the images chosen
};

}  // namespace browsers
