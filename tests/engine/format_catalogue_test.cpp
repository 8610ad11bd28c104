/*
 * Checks the format catalogue, which a fixture builds for each test after loading the text table.
 * It covers which lower-case raw extensions are accepted as input, how output formats map to ids,
 * labels and bit-depth lists, how depths are checked and rounded, and the dialog filter strings
 * the catalogue assembles. The expected input filter is rebuilt here from the extension order and
 * the group table, so both must change together with the catalogue. A separate test pins the
 * bucket order and the hash of BucketMap.
 */
#include "engine/format_catalogue.h"

#include <gtest/gtest.h>

#include "app/text_table.h"

namespace {

class FormatCatalogueTest : public testing::Test {
  protected:
    void SetUp() override {
        LoadTextTable();
        catalogue.BuildFormatCatalogue();
    }
    FormatCatalogue catalogue;
};

// The order here is the order of the All Supported Files pattern list in ExpectedInputFilter, not
// just a set; moving an entry changes the expected filter.
const std::vector<std::string> kRawOrder = {
    "eip", "iiq", "ia",  "3fr", "ari", "erf", "r3d",  "pxn", "arw", "raw1", "raw2", "rdc",
    "mrw", "bmq", "nef", "drf", "fff", "qtk", "mdc",  "rw2", "dc2", "dsc",  "cr2",  "rwl",
    "mef", "cap", "dcr", "sr2", "dcs", "rwz", "cine", "cs1", "orf", "srf",  "crw",  "x3f",
    "k25", "ptx", "kc2", "pef", "mos", "raf", "bay",  "raw", "dng", "sti",  "kdc",  "nrw"};

// The order shows in the input file filter.
TEST_F(FormatCatalogueTest, AcceptsThe48RawExtensions) {
    for (const std::string& extension : kRawOrder) {
        EXPECT_TRUE(catalogue.IsAcceptedInputExtension(extension)) << extension;
    }
}

TEST_F(FormatCatalogueTest, AcceptsOnlyEnabledGroupsWithCallerLowerCasedExtensions) {
    EXPECT_TRUE(catalogue.IsAcceptedInputExtension("nef"));
    // Upper case is refused, so the lookup itself does not fold case.
    EXPECT_FALSE(catalogue.IsAcceptedInputExtension("NEF"));
    EXPECT_FALSE(catalogue.IsAcceptedInputExtension("jpg"));
    EXPECT_FALSE(catalogue.IsAcceptedInputExtension("tif"));
    EXPECT_FALSE(catalogue.IsAcceptedInputExtension(""));
}

TEST_F(FormatCatalogueTest, LooksUpOutputFormats) {
    EXPECT_EQ(catalogue.LookupFormatId("bmp"), 0);
    EXPECT_EQ(catalogue.LookupFormatId("pbm"), 7);
    EXPECT_EQ(catalogue.LookupFormatId("tiff"), 18);
    EXPECT_EQ(catalogue.LookupFormatId("webp"), 35);
    // An extension that is not an output format gives 0, the same id bmp has, so 0 alone does not
    // show a hit; tif is not found though tiff is.
    EXPECT_EQ(catalogue.LookupFormatId("tif"), 0);
    EXPECT_EQ(catalogue.LookupFormatId("dds"), 0);
    // The second argument chooses between the long label with its description in brackets and the
    // bare name.
    EXPECT_EQ(catalogue.OutputFormatLabel("bmp", true), "BMP (Windows or OS/2 Bitmap)");
    EXPECT_EQ(catalogue.OutputFormatLabel("bmp", false), "BMP");
    EXPECT_EQ(catalogue.BitDepthList("bmp"), "1,4,8,16,24,32");
}

struct DepthCase {
    const char* extension;
    int32_t bits;
    bool allowed;
    int32_t nearest;
};

class BitDepthTest : public FormatCatalogueTest, public testing::WithParamInterface<DepthCase> {};

TEST_P(BitDepthTest, ChecksAndRoundsDepths) {
    const DepthCase& c = GetParam();
    EXPECT_EQ(catalogue.IsAllowedBitDepth(c.extension, c.bits), c.allowed);
    EXPECT_EQ(catalogue.NearestAllowedBitDepth(c.extension, c.bits), c.nearest);
}

// The cases show the rounding. A depth between two listed ones goes up: bmp 2 gives 4 though 1 is
// nearer, and bmp 12 gives 16. A depth above the list clamps to the largest: bmp 48 gives 32 and
// jpg 32 gives 24. For bmp, 0 counts as allowed but rounds to 1. dds has no listed depths, so only
// 0 is allowed and everything rounds to 0.
INSTANTIATE_TEST_SUITE_P(Depths, BitDepthTest,
                         testing::Values(DepthCase{"jpg", 32, false, 24}, DepthCase{"jpg", 24, true, 24},
                                         DepthCase{"bmp", 0, true, 1}, DepthCase{"dds", 0, true, 0},
                                         DepthCase{"dds", 24, false, 0}, DepthCase{"bmp", 12, false, 16},
                                         DepthCase{"bmp", 48, false, 32}, DepthCase{"png", 16, false, 24},
                                         DepthCase{"gif", 1, false, 8}, DepthCase{"bmp", 2, false, 4}));

// Rebuilds the expected filter as Description|patterns pairs: first All Supported Files with every
// extension in kRawOrder order, then one pair per group in the order below, then All Files.
std::string ExpectedInputFilter() {
    const std::pair<const char*, const char*> groups[] = {
        {"Epson Camera RAW Image", "erf"},
        {"Digital Foto Maker RAW Image", "rdc"},
        {"Hasselblad Camera RAW Image", "3fr"},
        {"Olympus Camera RAW Image", "orf"},
        {"Nikon Camera RAW Image", "nrw nef"},
        {"Pentax Camera RAW Image", "pef ptx"},
        {"Phase One Camera RAW Image", "cap iiq eip"},
        {"Minolta Camera RAW Image", "mdc mrw"},
        {"Sinar RAW Image", "sti ia"},
        {"Fuji Camera RAW Image", "raf"},
        {"NuCore RAW Image", "bmq"},
        {"Phantom RAW Image", "cine"},
        {"Canon Camera RAW Image", "crw cr2"},
        {"Apple Quicktake Camera RAW Image", "qtk"},
        {"Adobe Digital Negative Image", "dng"},
        {"Logitech Camera RAW Image", "pxn"},
        {"Leica Camera RAW Image", "rwl"},
        {"Mamiya Camera RAW Image", "mos mef"},
        {"Sony Camera RAW Image", "srf sr2 arw"},
        {"Sigma Camera RAW Image", "x3f"},
        {"Capture Shop RAW Image", "cs1"},
        {"Rawzor Camera RAW Image", "rwz"},
        {"Kodak Camera RAW Image", "kdc kc2 k25 dcs dcr dsc dc2 drf"},
        {"Imacon Camera RAW Image", "fff"},
        {"Camera RAW Image", "raw raw2 raw1"},
        {"Casio Camera RAW Image", "bay"},
        {"RED RAW Image", "r3d"},
        {"Panasonic Camera RAW Image", "rw2"},
        {"ARRI RAW Image", "ari"},
    };
    // Turns a space-separated group into patterns, e.g. "nrw nef" becomes "*.nrw;*.nef"; each
    // replace removes the space it found, so the loop ends.
    const auto patterns = [](std::string extensions) {
        std::string out = "*." + extensions;
        for (size_t p; (p = out.find(' ')) != std::string::npos;) {
            out.replace(p, 1, ";*.");
        }
        return out;
    };
    std::string all;
    for (const std::string& e : kRawOrder) {
        // Only the first extension gets "*." without the leading ";", so eip then iiq give
        // "*.eip;*.iiq".
        all += (all.empty() ? "*." : ";*.") + e;
    }
    std::string filter = "All Supported Files|" + all + "|";
    for (const auto& [label, extensions] : groups) {
        filter += std::string(label) + "|" + patterns(extensions) + "|";
    }
    return filter + "All Files (*.*)|*.*";
}

TEST_F(FormatCatalogueTest, BuildsTheInputFileFilter) {
    EXPECT_EQ(catalogue.InputFileFilter(), ExpectedInputFilter());
}

TEST_F(FormatCatalogueTest, BuildsTheWatermarkImageFilter) {
    const std::string filter = catalogue.WatermarkImageFilter();
    EXPECT_TRUE(filter.starts_with("All Supported Files|*.jpg;*.jpeg;*.jpe;*.jif;*.png;*.bmp;*.rle;*.dib|"))
        << filter;
    EXPECT_TRUE(filter.ends_with("|All Files (*.*)|*.*")) << filter;
    for (const char* entry : {"|JPEG File|*.jpg;*.jpeg;*.jpe;*.jif|", "|Portable Network Graphics|*.png|",
                              "|Windows or OS/2 Bitmap|*.bmp;*.rle;*.dib|"}) {
        EXPECT_NE(filter.find(entry), std::string::npos) << entry;
    }
}

// A second BuildFormatCatalogue call must leave both filters exactly as they were, so building
// resets the filters rather than adding to them.
TEST_F(FormatCatalogueTest, BuildingTwiceChangesNothing) {
    const std::string input = catalogue.InputFileFilter();
    const std::string watermark = catalogue.WatermarkImageFilter();
    catalogue.BuildFormatCatalogue();
    EXPECT_EQ(catalogue.InputFileFilter(), input);
    EXPECT_EQ(catalogue.WatermarkImageFilter(), watermark);
}

TEST(BucketMapTest, ListsLaterKeysOfABucketFirst) {
    BucketMap<int> map;
    // "a" and a key with the same hash modulo 512 share a bucket.
    std::string partner;
    // Tries up to 65536 keys "b0", "b1", ... for one whose hash falls in the same one of 512
    // buckets as "a"; the assertion below stops the test if none does.
    for (int c = 0; c < 0x10000 && partner.empty(); ++c) {
        const std::string candidate = "b" + std::to_string(c);
        if (BucketMap<int>::Hash(candidate) % 512 == BucketMap<int>::Hash("a") % 512) {
            partner = candidate;
        }
    }
    ASSERT_FALSE(partner.empty());
    map["a"] = 1;
    map[partner] = 2;
    std::vector<std::string> order;
    map.ForEach([&](const std::string& key, int) { order.push_back(key); });
    EXPECT_EQ(order, (std::vector<std::string>{partner, "a"}));
    // The hash of "ab" is 'a' (97) times 65599 plus 'b' (98).
    EXPECT_EQ(BucketMap<int>::Hash("ab"), 97u * 65599u + 98u);
}

}  // namespace
