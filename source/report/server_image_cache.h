// ServerImageCache: the image cache of a data system.
//
// It serves pictures from the modules' resources and from its own store only: it fetches
// nothing from another machine and keeps no chart pictures. Belongs to its data system's
// thread.
#pragma once

#include "pubdata/reports/image_cache.h"

class DataSystem;

class ServerImageCache : public BaseImageCache {
 public:
  explicit ServerImageCache(DataSystem* database) : database_(database) {}
  ~ServerImageCache() override;

  bool FetchImage(ImageData& image, const Context& context, const LString& url,
                  const TransportAddress& server) override;
  bool CacheCharts() override { return false; }
  DataSystem* GetDataSystem() const { return database_; }

 private:
  DataSystem* database_;
};
