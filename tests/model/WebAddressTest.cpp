// What a typed address means to a browser: with its scheme as it is, without one as http://.
#include <gtest/gtest.h>

#include "model/WebAddress.h"

TEST(WebAddress, AnAddressWithoutASchemeIsOpenedAsHttp) {
    const struct {
        const char* address;
        bool scheme;
    } cases[] = {
        {"https://www.baidu.com/", true},
        {"HTTP://A.EXAMPLE", true},
        {"ftp://ftp.example.org/", true},
        {"mailto:me@example.org", true},
        {"javascript:alert(1)", true},
        {"a+b.c-d:x", true},
        {"localhost:", true},
        {"www.example.org/a", false},
        {"example.com", false},
        {"host:8080/x", false},
        {"1http://x", false},
        {"百度.com", false},
        {"网址:x", false},
        {"", false},
        {":x", false},
        {"http//x", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        const QString address = QString::fromUtf8(c.address);
        EXPECT_EQ(WebAddress::HasScheme(address), c.scheme);
        // The overload for raw UTF-8 bytes must agree with the one for QString, also on the
        // Chinese addresses.
        EXPECT_EQ(WebAddress::HasScheme(QByteArrayView(c.address)), c.scheme);
        EXPECT_EQ(WebAddress::WithScheme(address), c.scheme ? address : "http://" + address);
    }
}

// The one rule: every kind, scheme-less addresses and what a browser mends included.
TEST(WebAddress, KindsOfAddress) {
    using Kind = WebAddress::Kind;
    const struct {
        const char* address;
        Kind kind;
    } cases[] = {
        {"http://example.com/", Kind::Web},
        {"HTTPS://Example.COM", Kind::Web},
        {"ftp://ftp.example.com/a", Kind::Web},
        {"https://user:pw@host:8080/p?q#f", Kind::Web},
        {"http://[::1]/", Kind::Web},
        {"http://example.com/a b", Kind::Web},
        {"http://example.com/%zz", Kind::Web},
        {"http://百度.com/", Kind::Web},
        {"example.com", Kind::Web},
        {"www.example.com", Kind::Web},
        {"example.com/path", Kind::Web},
        {"host:8080/x", Kind::Web},
        // The address is read as it is: those who take addresses in trim them first.
        {" http://padded.example/ ", Kind::NotWeb},
        {"http:/no-host", Kind::NotWeb},
        {"http://", Kind::NotWeb},
        {"https:///path", Kind::NotWeb},
        {"javascript:alert(1)", Kind::NotWeb},
        {"place:sort=8", Kind::NotWeb},
        {"file:///etc/hosts", Kind::NotWeb},
        {"data:text/html,hi", Kind::NotWeb},
        {"about:blank", Kind::NotWeb},
        {"chrome://settings", Kind::NotWeb},
        {"mailto:a@b.c", Kind::NotWeb},
        {"smb://server/share", Kind::NotWeb},
        {"", Kind::Empty},
        {" \t", Kind::Empty},
        {"http://exa\u200bmple.com/", Kind::Disguised},
        {"http://example.com/\u202egnp.exe", Kind::Disguised},
        {"http://example.com/\x01", Kind::Disguised},
        {"http://example.com/\u2028", Kind::Disguised},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(WebAddress::Classify(QString::fromUtf8(c.address)), c.kind);
        // IsWeb must be true for Kind::Web alone, so Empty and Disguised addresses are turned down
        // along with NotWeb ones.
        EXPECT_EQ(WebAddress::IsWeb(QString::fromUtf8(c.address)), c.kind == Kind::Web);
    }
}

TEST(WebAddress, SitesAreTheSameByTheirSchemeAndHostInAnyCaseAndWithoutTheFinalSlash) {
    const std::pair<const char*, const char*> cases[] = {
        {"HTTPS://Example.COM/", "https://example.com"},
        {"https://example.com/Path/", "https://example.com/Path"},
        {"example.com", "http://example.com"},
        {" WWW.Example.org/A?B ", "http://www.example.org/A?B"},
        {"mailto:Me@Example.org", "mailto:Me@Example.org"},
    };
    for (const auto& [address, key] : cases)
        EXPECT_EQ(WebAddress::SameSiteKey(QString::fromUtf8(address)), QString::fromUtf8(key))
            << address;
}
