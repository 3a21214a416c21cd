#include "document/server/app_create.h"

#include "document/dataclass/record_lists_impl.h"

#define kSourcePath "source\\document\\appcreate"

KS_DEFINE_TYPED_ITEM(UserFirmItem)
KS_DEFINE_DATA_LIST(UserFirmList)
KS_DEFINE_TYPED_ITEM(AppCreateItem)
KS_DEFINE_DATA_LIST(AppCreateList)
