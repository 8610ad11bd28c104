/*
 * Builds the maker's addresses from a built-in web site and a built-in support address. When the
 * environment variable KIVOTA_WEB_SITE is set and not empty, its value replaces the built-in web
 * site.
 */
#include "app/maker.h"

#include <cstdlib>

#include "app/maker_config.h"
#include "app/product.h"

std::string MakerWebSite() {
    std::string site = kBuiltMakerWebSite;
    if (const char* override = std::getenv("KIVOTA_WEB_SITE"); override && *override) {
        site = override;
    }
    while (site.ends_with('/')) {
        site.pop_back();
    }
    return site;
}

std::string SupportAddress() {
    return kBuiltSupportAddress;
}

std::string HomePageAddress() {
    return MakerWebSite() + "/" + std::string(kShortName) + "/";
}

std::string UpdateDataAddress() {
    return MakerWebSite() + "/files/" + std::string(kShortName) + ".dat";
}

std::string FeedbackAddress() {
    return "mailto:" + SupportAddress() + "?subject=" + ProductTitle() + " Feedback";
}

std::string ConverterSearchAddress(std::string_view from, std::string_view to) {
    return MakerWebSite() + "/find/" + std::string(from) + "-" + std::string(to) + "/";
}
