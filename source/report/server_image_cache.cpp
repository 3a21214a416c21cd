#include "report/server_image_cache.h"

#define kSourcePath "source\\report\\server_image_cache"

ServerImageCache::~ServerImageCache() = default;

bool ServerImageCache::FetchImage(ImageData&, const Context&, const LString&, const TransportAddress&) { return false; }
