// The text form of a blob column: the structured text of the object the blob holds, when its
// field names the object's class and the module that registers it; otherwise Base64.
//
// Classes are found only in the registry of the classes compiled into the loaded libraries
// (`BaseExample`): the module a field names comes from stored data (database files travel
// between machines), so it is never loaded from here.
#include "collect/dbbase/record.h"

#include <memory>

#include "collect/dbbase/field.h"
#include "collect/dbbase/oid.h"
#include "collect/dbbase/record_model.h"
#include "network/base64.h"
#include "standard/example_registry.h"
#include "standard/exceptions.h"
#include "standard/memory_stream.h"
#include "standard/string_stream.h"

namespace {

// The class's current version, noted from a fresh object (0 for an unversioned class).
VersionId CurrentVersion(BaseExample& object) {
  const auto* versioned = dynamic_cast<const VersionedObject*>(&object);
  return versioned != nullptr ? versioned->GetLoadVersion() : VersionId();
}

// Gives a versioned object its class's current version again, so that it writes the current form.
void RestoreVersion(BaseExample& object, const VersionId& version) {
  if (auto* versioned = dynamic_cast<VersionedObject*>(&object)) versioned->ForceLoadVersion(version);
}

}  // namespace

void BlobToString(const Blob& blob, const Field& field, LString& text) {
  text = LString();
  if (field.ClassName().length() > 0 && field.ModuleName().length() > 0) {
    if (std::unique_ptr<BaseExample> object = BaseExample::CreateInstance(field.ClassName().c_str())) {
      const VersionId version = CurrentVersion(*object);
      XDRInOutStream bytes;
      bytes.Store(blob.Data(), blob.Size());
      object->Stream(static_cast<const OutStream&>(bytes));
      RestoreVersion(*object, version);
      StructuredStringInStream sink;
      object->Stream(sink);
      text = sink.Text();
      return;
    }
  }
  if (blob.Size() == 0) return;
  Base64String encoded;
  encoded.Encode(blob.Data(), blob.Size());
  text = encoded.Base64Str();
}

void StringToBlob(const LString& text, const Field& field, Blob& blob) {
  blob.Clear();
  if (text.length() == 0) return;
  if (text[0] == '{') {
    const LString& className = field.ClassName();
    const LString& moduleName = field.ModuleName();
    if (field.LogicalType() != dbBLOB || className.length() == 0 || moduleName.length() == 0)
      ThrowXmsg("StringToBlob: Error - structured blob without class and/or decoding module");
    StructuredStringOutStream source;
    source = text;
    std::unique_ptr<BaseExample> object = BaseExample::CreateInstance(className.c_str());
    if (!object) ThrowXmsg("StringToBlob: Error - " + className + " is not registered in " + moduleName);
    XDRInOutStream bytes;
    try {
      const VersionId version = CurrentVersion(*object);
      object->Stream(source);
      RestoreVersion(*object, version);
      object->Stream(static_cast<InStream&>(bytes));
    } catch (const Xmsg& failure) {
      ThrowXmsg("StringToBlob: Error - stream failed - " + failure.why() + " - " + className + " in " + moduleName);
    } catch (...) {
      ThrowXmsg("StringToBlob: Error - stream failed - unknown - " + className + " in " + moduleName);
    }
    object.reset();
    blob.Set(bytes);
    return;
  }
  unsigned int length = 0;
  bool failed = false;
  const std::unique_ptr<BYTE[]> decoded = Base64String(text).Decode(length, failed);
  if (failed) ThrowXmsg("StringToBlob: Error - Base64 Decoding encountered an error.");
  blob.Set(decoded.get(), length);
}
