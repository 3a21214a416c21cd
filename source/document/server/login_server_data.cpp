#include "document/server/login_server_data.h"

#include "document/admin/course_item.h"
#include "document/admin/institution_item.h"
#include "document/admin/user_item.h"
#include "document/dataclass/record_lists_impl.h"

#define kSourcePath "source\\document\\loginserverdata"

KS_DEFINE_TYPED_ITEM(LoginServerData::User)
KS_DEFINE_TYPED_ITEM(LoginServerData::Course)
KS_DEFINE_TYPED_ITEM(LoginServerData::Institution)
KS_DEFINE_DATA_LIST(LoginServerData::UserList)
KS_DEFINE_DATA_LIST(LoginServerData::CourseList)
KS_DEFINE_DATA_LIST(LoginServerData::InstitutionList)

UserItem& operator<<(UserItem& item, const LoginServerData::User& user) {
  item.SetOID(user.ObjectId());
  item.Name(user.Name());
  item.PrivilegeLevel(user.PrivilegeLevel());
  item.Login(user.Login());
  item.Institution(user.InstitutionOID());
  item.Email(user.Email());
  item.Retired(user.Retired());
  item.WhenMade(user.WhenMade());
  return item;
}

// The course record keeps no serial code: the login data store alone finds courses by it.
CourseItem& operator<<(CourseItem& item, const LoginServerData::Course& course) {
  item.InstitutionOID(course.InstitutionOID());
  item.CourseOID(course.ObjectId());
  item.Name(course.CourseName());
  item.LogicalName(course.LogicalName());
  item.AllowSelectFromClassList(course.AllowSelectFromClassList());
  item.Retired(course.Retired());
  item.CourseLogoURL(course.CourseLogoURL());
  item.CourseCustomCSS(course.CourseCustomCSS());
  item.OAuthConsumerKey(course.OAuthConsumerKey());
  item.OAuthSharedSecret(course.OAuthSharedSecret());
  item.ExternalToolGroupOID(course.ExternalToolGroupOID());
  item.ExtToolGroupConsumerKey(course.ExtToolGroupConsumerKey());
  item.ExtToolGroupSharedSecret(course.ExtToolGroupSharedSecret());
  item.StudentLogin(course.StudentLogin());
  item.StudentPassword(course.StudentPassword());
  item.Announcements(course.Announcements());
  item.CurrentVersionOID(course.CurrentVersionOID());
  item.CurrentVersion(course.CurrentVersion());
  item.CurrentVersionTipOID(course.CurrentVersionTipOID());
  item.CurrentVersionTip(course.CurrentVersionTip());
  item.CurrProductType(course.CurrProductType());
  item.Status(course.Status());
  item.AllowedClientTypes(course.AllowedClientTypes());
  item.TimeZone(course.TimeZone());
  item.NumGames(course.NumGames());
  item.NumGamesSP(course.NumGamesSP());
  return item;
}

InstitutionItem& operator<<(InstitutionItem& item, const LoginServerData::Institution& institution) {
  item.InstitutionOID(institution.ObjectId());
  item.Name(institution.InstitutionName());
  item.LogicalName(institution.LogicalName());
  item.Retired(institution.Retired());
  return item;
}
