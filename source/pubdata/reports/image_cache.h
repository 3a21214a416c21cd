// BaseImageCache: the base of the image caches of the server and of the client.
//
// Resolves an image address to a picture: from its own cache, from the modules' resources, or
// through the subclass's `FetchImage`. An address has the form "...?action=img&type=<type>&
// name=<name>[&hash2=<hash>]" (names and values URL-encoded); an address without "action=img"
// names a resource by its whole text. A "hash2" value is the lower-case MD5 text of the picture
// wanted: a cached, loaded or fetched picture with another hash is not returned, and a cached
// one is dropped. Fetched pictures are kept (keyed by the whole address, ignoring case) unless
// the caller's context says "no cache", or the address asks for a chart and the subclass does
// not keep charts; resource pictures are never kept. Entries stay until a stale hash removes
// them or `Flush` empties the cache.
//
// A cache belongs to one thread (the client's is per thread, the server's belongs to the
// per-thread data system); it has no lock. Pictures are copied in and out.
#pragma once

#include <memory>

#include "standard/lstring.h"

class Context;
class ImageData;
class TransportAddress;

class BaseImageCache {
 public:
  class Data;

  BaseImageCache();
  BaseImageCache(const BaseImageCache&) = delete;
  BaseImageCache& operator=(const BaseImageCache&) = delete;
  virtual ~BaseImageCache();

  // Fills the picture for the address; true when there is one.
  virtual bool FetchImage(ImageData& image, const Context& context, const LString& url,
                          const TransportAddress& server) = 0;
  // Whether pictures whose address asks for a chart may be kept.
  virtual bool CacheCharts() = 0;

  // The name, type and hash of an address with "action=img"; all three empty otherwise.
  void GetNameAndHash(const LString& url, LString& name, LString& type, LString& hash) const;
  // The picture for the address; false (with an empty picture) when none is found.
  bool GetImage(ImageData& image, const Context& context, const LString& url, const TransportAddress& server);
  // Drops every entry.
  void Flush();

 private:
  std::unique_ptr<Data> data;
};
