// The site list shows each site's own icon where the icon cache knows one, the globe otherwise.
#include <QBuffer>
#include <QImage>

#include "icons/SiteIcons.h"
#include "tests/view/SiteViewFixture.h"

namespace {

QByteArray RedPng() {
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

}  // namespace

using SiteIconsInList = SiteViewTest;

TEST_F(SiteIconsInList, ARowShowsItsSitesIconOnceKnownAndTheGlobeOtherwise) {
    auto middle = [this](int row) {
        const QIcon icon =
            m_view->m_siteModel->data(m_view->m_siteModel->index(row), Qt::DecorationRole)
                .value<QIcon>();
        return icon.pixmap(32).toImage().pixelColor(16, 16);
    };
    ASSERT_EQ(ListNames(), (QStringList{"Alpha", "Beta", "Twin", "Twin"}));
    const QColor globe = middle(0);
    EXPECT_EQ(middle(1), globe);

    // An icon arriving while the list shows the row is drawn at once, by its host.
    ASSERT_TRUE(SiteIcons::Instance().Store({"beta.example"}, RedPng()));
    EXPECT_EQ(middle(1), QColor(Qt::red));
    EXPECT_EQ(middle(0), globe);
    EXPECT_EQ(middle(2), globe);
}
