#include "pubdata/reports/rep_resource.h"

#include "standard/check.h"
#include "standard/exceptions.h"
#include "standard/file_base.h"
#include "standard/file_operations.h"

#define kSourcePath "source\\pubdata\\represource"

RepResource::RepResource(const ResId& name, HINSTANCE module) : data(ResId(kResTypeReport), name, module, 0) {}

RepResource::~RepResource() {
  for (DWORD i = 0; i < files.Count(); ++i) {
    try {
      FileDelete(files[i]);
    } catch (...) {
      // A file that cannot be removed stays; destruction goes on.
    }
  }
}

RepResource::operator const char*() const {
  KS_REQUIRE(data.IsOK());
  return static_cast<const char*>(data.Ptr());
}

DWORD RepResource::Size() const {
  KS_REQUIRE(data.IsOK());
  return data.Size();
}

namespace {

// Writes all bytes and closes; "Failed write to <name>" when fewer were written.
void WriteAll(PhysicalFile& file, const char* bytes, DWORD size, const LString& name) {
  if (file.Write(bytes, size) != size) ThrowXmsg("Failed write to " + name);
  file.Close();
}

}  // namespace

void RepResource::ExtractToFile(const LString& fileName) {
  KS_REQUIRE(data.IsOK());
  PhysicalFile file;
  if (!file.OpenWriteOnly(fileName, fm_Binary, false, fc_CreateOrTruncate, kSourcePath, __LINE__))
    ThrowXmsg("Unable to create file " + fileName + " for rep file operation");
  // Recorded before writing, so that a file whose write fails is still removed later.
  if (OwnsFiles()) files.Append(fileName);
  WriteAll(file, *this, Size(), fileName);
}

LString RepResource::ExtractToFile() {
  KS_REQUIRE(data.IsOK());
  PhysicalFile file;
  if (!file.CreateTempFile(fm_Binary, "_rep", LString(), kSourcePath, __LINE__))
    ThrowXmsg("Unable to create file  for rep file operation");
  const LString name = file.FileName();
  if (OwnsFiles()) files.Append(name);
  WriteAll(file, *this, Size(), name);
  return name;
}
