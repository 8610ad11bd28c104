/*
 * Checks the functions that build the maker's web and mail addresses, including the override read
 * from the KIVOTA_WEB_SITE environment variable.
 */
#include "app/maker.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Each test starts from the built-in addresses and leaves them so.
class MakerTest : public testing::Test {
  protected:
    // Clearing the variable both before and after keeps a value set by one test, or by the shell,
    // from reaching another.
    MakerTest() { unsetenv("KIVOTA_WEB_SITE"); }
    ~MakerTest() override { unsetenv("KIVOTA_WEB_SITE"); }
};

TEST_F(MakerTest, TheBuiltInWebSiteIsAnHttpAddressWithoutAFinalSlash) {
    const std::string site = MakerWebSite();
    EXPECT_TRUE(site.starts_with("http://")) << site;
    EXPECT_FALSE(site.ends_with("/")) << site;
    EXPECT_NE(SupportAddress().find('@'), std::string::npos);
}

TEST_F(MakerTest, AddressesFollowTheWebSite) {
    // The override's trailing slash is dropped, and every other address is the trimmed site with
    // its own path appended.
    setenv("KIVOTA_WEB_SITE", "http://127.0.0.1:8080/", 1);
    EXPECT_EQ(MakerWebSite(), "http://127.0.0.1:8080");
    EXPECT_EQ(HomePageAddress(), "http://127.0.0.1:8080/kivota/");
    EXPECT_EQ(UpdateDataAddress(), "http://127.0.0.1:8080/files/kivota.dat");
    EXPECT_EQ(ConverterSearchAddress("nef", "bmp"), "http://127.0.0.1:8080/find/nef-bmp/");
}

TEST_F(MakerTest, AnEmptyOverrideKeepsTheBuiltInSite) {
    const std::string builtIn = MakerWebSite();
    // An override that is set but empty counts as absent.
    setenv("KIVOTA_WEB_SITE", "", 1);
    EXPECT_EQ(MakerWebSite(), builtIn);
}

TEST_F(MakerTest, FeedbackIsAMailWithTheProductTitleAsSubject) {
    // The subject is the product title followed by the word Feedback, with its spaces left as they
    // are.
    EXPECT_EQ(FeedbackAddress(), "mailto:" + SupportAddress() + "?subject=Lumarix RAW to BMP 2.8 Feedback");
}

}  // namespace
