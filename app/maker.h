#pragma once

#include <string>
#include <string_view>

// The maker's addresses. The web site and the support address are set when the program is built
// (the CMake cache variables KIVOTA_MAKER_WEB_SITE and KIVOTA_SUPPORT_ADDRESS).

// The maker's web site, "http://" and a host, without a "/" at the end. The environment variable
// KIVOTA_WEB_SITE, when set and not empty, replaces the built-in address, so that tests and trials
// can point the program at a server of their own.
std::string MakerWebSite();

// The support e-mail address.
std::string SupportAddress();

// The program's home page on the maker's web site, which also offers its downloads.
std::string HomePageAddress();

// The update data file, whose content begins with the newest version number.
std::string UpdateDataAddress();

// A new e-mail to the support address, its subject the product title and " Feedback".
std::string FeedbackAddress();

// The maker's search page for converters from one file extension to another.
std::string ConverterSearchAddress(std::string_view from, std::string_view to);
