#include "document/server/login_server_data.h"

#include "document/dataclass/record_lists_impl.h"

#define kSourcePath "source\\document\\loginserverdata"

KS_DEFINE_TYPED_ITEM(LoginServerData::User)
KS_DEFINE_TYPED_ITEM(LoginServerData::Course)
KS_DEFINE_TYPED_ITEM(LoginServerData::Institution)
KS_DEFINE_DATA_LIST(LoginServerData::UserList)
KS_DEFINE_DATA_LIST(LoginServerData::CourseList)
KS_DEFINE_DATA_LIST(LoginServerData::InstitutionList)
