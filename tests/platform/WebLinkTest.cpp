/*
 * Checks which requests get as far as the system's opener. A table of addresses goes through
 * isWebLink and openUrl, which must agree on every case, and openPicture is held to the one file
 * its platform wrote. CountingPlatform overrides the launch step that both calls end in, so the
 * tests can count launches without starting anything.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "platform/HeadlessPlatform.h"
#include "platform/WebLink.h"
#include "tests/support/CaseName.h"

namespace fl {
namespace {

struct LinkCase {
  // Serves as failure text and, through NameFromWhat, as the test's name, so no two cases may
  // reduce to the same letters and digits.
  const char* what;
  std::string url;
  bool opened;
};

// GoogleTest finds this by argument type and prints the words instead of the struct's raw bytes.
void PrintTo(const LinkCase& c, std::ostream* os) {
  *os << c.what;
}

class WebLinks : public ::testing::TestWithParam<LinkCase> {};

// A platform that counts what would reach the system's opener.
class CountingPlatform : public HeadlessPlatform {
 public:
  std::vector<std::string> launched;

 protected:
  bool launch(const std::string& url) override {
    // Reports success, so a false from openUrl or openPicture means the request was refused, not
    // that the launch failed.
    launched.push_back(url);
    return true;
  }
};

TEST_P(WebLinks, OnlyWebAddressesReachTheOpener) {
  const LinkCase& c = GetParam();
  EXPECT_EQ(isWebLink(c.url), c.opened);
  // A new platform for each case, so both lists start empty.
  CountingPlatform p;
  EXPECT_EQ(p.openUrl(c.url), c.opened);
  EXPECT_EQ(p.launched.size(), c.opened ? 1u : 0u);
  EXPECT_EQ(p.links(), std::vector<std::string>{c.url}) << "asked for, opened or not";
}

// An at sign is refused in the host part, which ends at the first slash or query, but allowed in
// the path. The last case is 18 characters of address plus kMaxLinkLength more, so it is over the
// limit whatever that is.
INSTANTIATE_TEST_SUITE_P(
    Cases, WebLinks,
    ::testing::Values(LinkCase{"https", "https://frostline.example/store", true},
                      LinkCase{"http with a query", "http://games.example/?id=3#top", true},
                      LinkCase{"scheme in capitals", "HTTPS://frostline.example", true},
                      LinkCase{"a host and nothing else", "https://x", true},
                      LinkCase{"a local file", "file:///etc/passwd", false},
                      LinkCase{"an option for the opener", "--help", false},
                      LinkCase{"an option after the scheme", "--https://x", false},
                      LinkCase{"script", "javascript:alert(1)", false},
                      LinkCase{"another scheme", "ftp://files.example/x", false},
                      LinkCase{"no host", "https://", false},
                      LinkCase{"no host before the path", "https:///etc/passwd", false},
                      LinkCase{"scheme in mixed case", "hTtP://frostline.example/a", true},
                      LinkCase{"an at sign in the path", "https://x.example/@me", true},
                      LinkCase{"user info and no host", "https://@evil", false},
                      LinkCase{"user info before the host", "https://x@evil.example/", false},
                      LinkCase{"user and password", "http://store.example:pw@evil.example", false},
                      LinkCase{"user info before a query", "https://a@b?c", false},
                      LinkCase{"a space", "https://x.example/a b", false},
                      LinkCase{"a newline", "https://x.example/\n--help", false},
                      LinkCase{"a byte past ASCII", "https://x.example/\xC3\xA9", false},
                      LinkCase{"empty", "", false},
                      LinkCase{"past the longest link",
                               "https://x.example/" + std::string(kMaxLinkLength, 'a'), false}),
    test::NameFromWhat{});

TEST(OpenPicture, OnlyTheFileThePlatformWroteIsOpened) {
  CountingPlatform p;
  const std::string dir = ::testing::TempDir();
  const std::string mine = dir + "/frostline_share_test.png";
  EXPECT_FALSE(p.openPicture(mine)) << "nothing written yet";
  // This write is what makes the path one that openPicture accepts.
  ASSERT_TRUE(p.writeFile(mine, {1, 2, 3}));
  EXPECT_FALSE(p.openPicture("/etc/passwd"));
  EXPECT_FALSE(p.openPicture(mine + "/../frostline_share_test.png")) << "not the same name";
  EXPECT_TRUE(p.openPicture(mine));
  ASSERT_EQ(p.launched.size(), 1u);
  EXPECT_EQ(p.launched[0].rfind("file:///", 0), 0u) << p.launched[0];
  std::remove(mine.c_str());
  EXPECT_FALSE(p.openPicture(mine)) << "gone since";
  // Still one launch: the file is looked for at each call, and the refusal comes before the
  // opener.
  EXPECT_EQ(p.launched.size(), 1u);
}

}  // namespace
}  // namespace fl
