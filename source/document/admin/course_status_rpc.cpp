// The course status word's remote functions: scripts and remote callers take a status word
// apart by name, without a course record.
//
// Each reads its parameters ("0", and "1" for the state) as unsigned numbers. The parameter
// list comes from a peer, so a wrong count, or the state 0 for "MergeCourseStateToStatus", is
// refused with an `Xmsg` rather than a fatal check.
#include <typeinfo>

#include "collect/containers/var_array.h"
#include "document/admin/course_item.h"
#include "network/rpc_table.h"
#include "standard/exceptions.h"

namespace {

DWORD StatusParameter(const VarArray& params, DWORD expected, LONG index) {
  if (params.Count() != expected)
    ThrowXmsg(expected == 1 ? "params.Count() == 1 does not hold" : "params.Count() == 2 does not hold");
  DWORD value = 0;
  value << params[Variable(index)];
  return value;
}

void CourseStateFromStatus(Variable& result, const VarArray& params) {
  static_cast<DWORD>(CourseItem::GetCourseState(StatusParameter(params, 1, 0))) >> result;
}

void CourseAutoCreateFromStatus(Variable& result, const VarArray& params) {
  static_cast<DWORD>(CourseItem::GetCourseAutoCreate(StatusParameter(params, 1, 0))) >> result;
}

void CourseTypeFromStatus(Variable& result, const VarArray& params) {
  const DWORD word = StatusParameter(params, 1, 0);
  VarArray types;
  types.Append(Variable("ctDEMO"), Variable(CourseItem::IsDemo(word)));
  types.Append(Variable("ctUCORVEL"), Variable(CourseItem::IsUCorvel(word)));
  types.Append(Variable("ctHALVANE"), Variable(CourseItem::IsHalvane(word)));
  types.Append(Variable("ctINTERNAL"), Variable(CourseItem::IsInternal(word)));
  types.Append(Variable("ctTEMPLATE"), Variable(CourseItem::IsTemplate(word)));
  result = Variable(static_cast<const TwoTupleList&>(types));
}

void CourseFlagsFromStatus(Variable& result, const VarArray& params) {
  const DWORD word = StatusParameter(params, 1, 0);
  VarArray flags;
  flags.Append(Variable("cfSHOWSPADMINCONTROLS"), Variable(CourseItem::ShowSPAdminControls(word)));
  flags.Append(Variable("cfHOF_MP_COLLECTDATA"), Variable(CourseItem::CollectHOFData(word)));
  flags.Append(Variable("cfHOF_SP_COLLECTDATA"), Variable(CourseItem::CollectSPHOFData(word)));
  flags.Append(Variable("cfHOF_MP"), Variable(CourseItem::ShowHOF(word)));
  flags.Append(Variable("cfHOF_MP_TEAMMEMBERS"), Variable(CourseItem::ShowHOFTeamMembers(word)));
  flags.Append(Variable("cfHOF_SP"), Variable(CourseItem::ShowSPHOF(word)));
  flags.Append(Variable("cfHOF_SP_TEAMMEMBERS"), Variable(CourseItem::ShowSPHOFTeamMembers(word)));
  flags.Append(Variable("cfDISABLE_SP_ROLLBACK"), Variable(CourseItem::DisableSPRollback(word)));
  flags.Append(Variable("cfHIDEMPADMINCONTROLS"), Variable(CourseItem::HideMPAdminControls(word)));
  flags.Append(Variable("cfCANOFFLINEWEBAPP"), Variable(CourseItem::CanOfflineWebApp(word)));
  result = Variable(static_cast<const TwoTupleList&>(flags));
}

void MergeCourseStateToStatus(Variable& result, const VarArray& params) {
  const DWORD word = StatusParameter(params, 2, 0);
  const DWORD state = StatusParameter(params, 2, 1);
  if ((state & 0xFu) == CourseItem::csNULL) ThrowXmsg("x != csNULL does not hold");
  CourseItem course;
  course.Status(word);
  course.SetCourseState(static_cast<CourseItem::ENUM_CourseState>(state));
  course.Status() >> result;
}

const _PackageRPC* const kCoursePackage = __stdPackage();

_CreateRPC g_courseState("GetCourseStateFromStatus", &CourseStateFromStatus, &typeid(DWORD),
                         RPCParamTypes<DWORD>::list, kCoursePackage);
_CreateRPC g_courseAutoCreate("GetCourseAutoCreateFromStatus", &CourseAutoCreateFromStatus, &typeid(DWORD),
                              RPCParamTypes<DWORD>::list, kCoursePackage);
_CreateRPC g_courseType("GetCourseTypeFromStatus", &CourseTypeFromStatus, &typeid(VarArray),
                        RPCParamTypes<DWORD>::list, kCoursePackage);
_CreateRPC g_courseFlags("GetCourseFlagsFromStatus", &CourseFlagsFromStatus, &typeid(VarArray),
                         RPCParamTypes<DWORD>::list, kCoursePackage);
_CreateRPC g_mergeCourseState("MergeCourseStateToStatus", &MergeCourseStateToStatus, &typeid(DWORD),
                              RPCParamTypes<DWORD, DWORD>::list, kCoursePackage);

}  // namespace
