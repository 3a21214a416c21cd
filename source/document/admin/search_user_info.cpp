#include "document/admin/search_user_info.h"

#include "document/dataclass/data_record_impl.h"

#define kSourcePath "source\\document\\searchuser"

KS_DEFINE_TYPED_ITEM(SearchUserInfo)

namespace {

// What an old-form writer puts under "ver".
constexpr DWORD kOldFormVersionWord = 1;

}  // namespace

void SearchUserInfoOldForm::After(RecordIo& io, VersionId& version, const char*) {
  if (version.Number() != 0) return;
  DWORD word = kOldFormVersionWord;
  io.Member("ver", word);
  version = VersionId(word);
}
