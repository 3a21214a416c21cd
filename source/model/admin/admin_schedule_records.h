// The administration record classes of the schedule and of the software versions:
//
// - `Schedule`: one scheduled event (a rollover, rollback or restore) of a world or of a whole
//   course: its kind and state flags, its named values (TargetData: whether students and
//   instructors are mailed, the description), and what it belongs to (its world and course,
//   their names, the user who made it).
// - `KnownVersion`, `Upgrade`: a released software version and an upgrade between two.
// - `ExternalToolGroup`, `Institution`: the rows of other tables that refer to them.
//
// Parents and versions read from stored identifiers raise an `Xmsg` "cursor.Valid()" when the
// record they name is missing. Records belong to the thread whose administration database
// they read.
#pragma once

#include "gen/model/gamefwd.h"
#include "standard/duration.h"
#include "standard/version_info.h"

class Schedule : public ScheduleData {
 public:
  enum : LONG { kSuspended = 4, kCompleted = 8 };
  enum : DWORD { kParentWorld = 10000, kParentCourse = 10010 };

  using ScheduleData::Type;
  // The kind, 0 to 4 (fatal pre-condition "kind <= 4"; the field keeps its value).
  void Type(const DWORD& kind);
  LString EventTypeStr() const;

  bool Suspended() const { return (Flags() & kSuspended) != 0; }
  bool Completed() const { return (Flags() & kCompleted) != 0; }
  void Suspended(bool on) { SetFlag(kSuspended, on); }
  void Completed(bool on) { SetFlag(kCompleted, on); }

  DateTime StartTime() const { return TimeStamp1(); }
  // The start in the machine's local time, with seconds.
  LString TimeStampAsString() const;
  void StartTime(const DateTime& start) { TimeStamp1(start); }
  // From now (UTC) to the start; zero once the start is reached.
  Duration TimeToEvent() const;
  LString TimeToEventStr() const { return TimeToEvent().AsString(true); }

  // The named values of TargetData: "sendStudentEmail" (true when absent), "sendProfEmail"
  // (false when absent), "eventDescription" (the kind's text when absent or empty). The setters
  // replace or add their value and keep the others.
  bool SendStudentEmail() const;
  bool SendProfEmail() const;
  LString Description() const;
  void SendStudentEmail(bool send);
  void SendProfEmail(bool send);
  void Description(const LString& text);

  bool IsSinglePlayerEvent() const { return EventPlayerType() == 2; }
  bool IsOfflineEvent() const { return EventPlayerType() == 4; }

  // What the parent is: a world's or a course's names (fatal assertion "false" for another
  // parent kind), "All Worlds" as the world of a course event, and the course.
  LString InstitutionName() const;
  LString CourseName() const;
  LString CourseTimeZoneStr() const;
  LString WorldName() const;
  DWORD CourseOID() const;
  // The maker's name; "Unknown" without one or when the user is gone (logged).
  LString MadeByUserName() const;

 private:
  void SetFlag(LONG bit, bool on) { Flags(on ? (Flags() | bit) : (Flags() & ~bit)); }
};

class KnownVersion : public KnownVersionData {
 public:
  // The courses whose current or current tip version this is; the upgrades from and to it.
  CourseCurrentVersionCursor CurrentCourses() const;
  CourseCurrentVersionTipCursor CurrentTipCourses() const;
  UpgradeFromVersionCursor UpgradesFrom() const;
  UpgradeToVersionCursor UpgradesTo() const;

  VersionInfo Version() const;
  LString NotesStr() const { return Notes(); }
  LString StatusStr() const;
  // The products' display names in list order, joined by ", ".
  LString ProductList() const;
};

class ExternalToolGroup : public ExternalToolGroupData {
 public:
  // The courses that use this group, by course.
  CourseExternalToolGroupCursor Courses() const;
};

class Institution : public InstitutionData {
 public:
  // The institution's courses by name, its users by name.
  CourseInstitutionNameCursor Courses() const;
  UserInstitutionNameCursor Users() const;
};

class Upgrade : public UpgradeData {
 public:
  // The version the upgrade starts from or installs; 0.0.0.0 for no version.
  VersionInfo FromVersion() const;
  VersionInfo ToVersion() const;
};
