// What a typed address means to a browser: with its scheme as it is, without one as http://.
#include <gtest/gtest.h>

#include "text/WebAddress.h"

TEST(WebAddress, AnAddressWithoutASchemeIsOpenedAsHttp) {
    const struct {
        const char* address;
        // A colon alone does not settle it: "localhost:" has a scheme, while "host:8080/x", with
        // digits after the colon, has none.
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
        EXPECT_EQ(WebAddress::HasScheme(QByteArrayView(c.address)), c.scheme);
        EXPECT_EQ(WebAddress::WithScheme(address), c.scheme ? address : "http://" + address);
    }
}
