#include "pubdata/reports/image_cache.h"

#include "collect/containers/string_hash.h"
#include "collect/containers/var_array.h"
#include "collect/dbbase/context.h"
#include "collect/dict.h"
#include "network/transport_address.h"
#include "pubdata/reports/image_data.h"
#include "standard/check.h"
#include "standard/string_tools.h"

#define kSourcePath "source\\pubdata\\imagecache"

// One cache entry: a copy of a picture under its key text, kept in lower case. Outside the
// anonymous namespace: the cache's dictionary class derives from a dictionary of these.
namespace image_cache_detail {

class _ImageData {
 public:
  _ImageData(const ImageData& picture, const LString& keyText) : image(picture), key(to_lower(keyText)) {}
  virtual ~_ImageData() = default;

  ImageData image;
  LString key;
};

}  // namespace image_cache_detail

using image_cache_detail::_ImageData;

namespace {

// The query parameters of an address: the text after the first "?", split into name=value
// pairs at "&", names and values URL-decoded, names in lower case. A name without "=" takes the
// rest up to the next "=" (the splitting of URL parameters of the HTTP messages).
VarArray QueryParameters(const LString& url) {
  VarArray pairs;
  const unsigned int mark = url.find("?");
  const LString query = mark == LString::npos ? url : url.substr(mark + 1);
  unsigned int position = 0;
  while (position < query.length()) {
    unsigned int equals = query.find("=", position);
    if (equals == LString::npos) equals = query.length();
    LString name = DecodeURLString(query.substr(position, equals - position));
    name.to_lower();
    position = equals < query.length() ? equals + 1 : equals;
    unsigned int ampersand = query.find("&", position);
    if (ampersand == LString::npos) ampersand = query.length();
    const LString value = DecodeURLString(query.substr(position, ampersand - position));
    position = ampersand < query.length() ? ampersand + 1 : ampersand;
    pairs.Append(Variable(name), Variable(value));
  }
  return pairs;
}

}  // namespace

// The entries by key, ignoring case (keys are stored in lower case and looked up so).
class BaseImageCache::Data : public DictionaryRef<_ImageData, LString> {
 public:
  Data() : DictionaryRef(100) { Owner(true); }
  DWORD ItemHash(const _ImageData& item) const override { return StringHash(item.key); }
  DWORD KeyHash(const LString& key) const override { return StringHash(to_lower(key)); }
  bool ItemEquals(const _ImageData& a, const _ImageData& b) const override { return a.key.icompare(b.key) == 0; }
  bool KeyEquals(const _ImageData& item, const LString& key) const override { return item.key.icompare(key) == 0; }
};

BaseImageCache::BaseImageCache() : data(std::make_unique<Data>()) {}

BaseImageCache::~BaseImageCache() = default;

void BaseImageCache::Flush() { data = std::make_unique<Data>(); }

void BaseImageCache::GetNameAndHash(const LString& url, LString& name, LString& type, LString& hash) const {
  name = LString();
  type = LString();
  hash = LString();
  const VarArray pairs = QueryParameters(url);
  if (!pairs.Exists(Variable("action")) || static_cast<LString>(pairs[Variable("action")]) != "img") return;
  if (pairs.Exists(Variable("name"))) name = static_cast<LString>(pairs[Variable("name")]);
  if (pairs.Exists(Variable("type"))) type = static_cast<LString>(pairs[Variable("type")]);
  if (pairs.Exists(Variable("hash2"))) hash = static_cast<LString>(pairs[Variable("hash2")]);
}

bool BaseImageCache::GetImage(ImageData& image, const Context& context, const LString& url,
                              const TransportAddress& server) {
  image.Clear();
  LString name, type, hash;
  GetNameAndHash(url, name, type, hash);
  if (name.empty()) {
    name = url;
    hash = LString();
    type = "res";
  }
  KS_REQUIRE(data != NULL);
  const auto accepts = [&hash](const ImageData& picture) { return hash.empty() || picture.GetHash() == hash; };

  if (const _ImageData* entry = data->Find(name)) {
    if (accepts(entry->image)) {
      image = entry->image;
      return true;
    }
    data->Remove(name);  // a stale copy
  } else if (const _ImageData* byAddress = data->Find(url)) {
    image = byAddress->image;
    return true;
  }

  if (type == "res") {
    ImageData loaded;
    if (LoadImageFromResources(loaded, ResId(name)) && accepts(loaded)) {
      image = loaded;
      return true;
    }
  }

  ImageData fetched;
  if (FetchImage(fetched, context, url, server) && accepts(fetched)) {
    image = fetched;
    if (!context.NoCache() && (url.find("action=chart") == LString::npos || CacheCharts())) {
      // One entry per address: an older one under this address gives way.
      if (data->Find(url) != nullptr) data->Remove(url);
      auto entry = std::make_unique<_ImageData>(fetched, url);
      data->Insert(entry.get());
      entry.release();
    }
    return true;
  }
  return false;
}
