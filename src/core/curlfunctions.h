// libcurl's functions as the FTP upload and the SMTP sender call them: the library is opened
// at the first transfer (core/lazylibrary.h).
#pragma once

#include "core/lazylibrary.h"

#include <curl/curl.h>

namespace libcurl {
inline const ostrel::TLazyLibrary kCurl(OSTREL_CURL_SONAME, "Overføring med FTP og SMTP");
OSTREL_LAZY_FUNCTION(kCurl, curl_easy_cleanup)
OSTREL_LAZY_FUNCTION(kCurl, curl_easy_getinfo)
OSTREL_LAZY_FUNCTION(kCurl, curl_easy_init)
OSTREL_LAZY_FUNCTION(kCurl, curl_easy_perform)
OSTREL_LAZY_FUNCTION(kCurl, curl_easy_setopt)
OSTREL_LAZY_FUNCTION(kCurl, curl_easy_strerror)
OSTREL_LAZY_FUNCTION(kCurl, curl_global_init)
OSTREL_LAZY_FUNCTION(kCurl, curl_slist_append)
OSTREL_LAZY_FUNCTION(kCurl, curl_slist_free_all)
} // namespace libcurl
