#include "net/upload_url.h"

#include <gtest/gtest.h>

TEST(UploadUrl, TheShownFormKeepsNothingOfTheCredential) {
    EXPECT_EQ(upload_url_shown(
                  "https://bucket.s3.amazonaws.com/case/b.zip?X-Amz-Signature=abc&X-Amz-Credential=k#f"),
              "https://bucket.s3.amazonaws.com/case/b.zip?\xE2\x80\xA6");
    EXPECT_EQ(upload_url_shown("https://user:pass@host.example:8443/b.zip"),
              "https://host.example:8443/b.zip");
    EXPECT_EQ(upload_url_shown("https://host/a@b.zip"), "https://host/a@b.zip") << "an @ in the path stays";
    EXPECT_EQ(upload_url_shown("not a url?sig=abc"), "not a url?\xE2\x80\xA6");
    EXPECT_EQ(upload_url_shown("ftp://u:p@h/x"), "ftp://h/x");
}

TEST(UploadUrl, ReadsHttpsAndLoopbackHttpAsWritten) {
    UploadUrl url;
    std::string problem;
    ASSERT_TRUE(
        parse_upload_url("HTTPS://acct.blob.core.windows.net/c/b.zip?sv=2022&sig=a%2Fb%3D", url, problem));
    EXPECT_TRUE(url.https);
    EXPECT_EQ(url.host, "acct.blob.core.windows.net");
    EXPECT_EQ(url.port, 443);
    EXPECT_EQ(url.authority, "acct.blob.core.windows.net");
    EXPECT_EQ(url.target, "/c/b.zip?sv=2022&sig=a%2Fb%3D") << "sent exactly as signed";

    ASSERT_TRUE(parse_upload_url("http://127.0.0.1:9000?sig=1", url, problem));
    EXPECT_FALSE(url.https);
    EXPECT_EQ(url.port, 9000);
    EXPECT_EQ(url.authority, "127.0.0.1:9000");
    EXPECT_EQ(url.target, "/?sig=1");
    EXPECT_TRUE(parse_upload_url("http://[::1]/x", url, problem));
    EXPECT_EQ(url.host, "[::1]");
    EXPECT_TRUE(parse_upload_url("http://localhost:8080/x", url, problem));
}

TEST(UploadUrl, RefusesWhatCouldLeakOrGoElsewhere) {
    UploadUrl url;
    std::string problem;
    for (const char* refused :
         {"http://storage.example/b.zip?sig=SECRET", "http://127.0.0.1.evil.example/x", "ftp://host/b.zip",
          "host/b.zip", "https://u:SECRET@host/b.zip", "https://host:0/x", "https://host:99999/x",
          "https:///x", "https://ho st/x", "https://host/x?sig=a\r\nHost: other"}) {
        EXPECT_FALSE(parse_upload_url(refused, url, problem)) << refused;
        EXPECT_FALSE(problem.empty());
        EXPECT_EQ(problem.find("SECRET"), std::string::npos) << problem;
    }
    parse_upload_url("http://storage.example/b.zip", url, problem);
    EXPECT_EQ(problem, "http:// goes only to this computer (127.0.0.1, [::1], localhost); use https://");
}
