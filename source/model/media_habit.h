// The advertising media and how the segments use them: `Media` (one MEDIA row) and `MediaHabit`
// (one MHABITS row per period, segment and medium: the audience habits, the reach of
// advertising and public relations in the medium, and the advertising sub-category lists by
// product age, handed out as cursors over lists kept in the object).
//
// A habit object keeps each decoded list under its lower-case key while it holds the same row;
// assigning another row or destroying the object drops them (a cursor already handed out keeps
// its list). Fatal checks report the source "source\model\mhabit"; the age errors are `Xmsg`.
// Rows, caches and cursors belong to the thread whose model database they read.
#pragma once

#include "gen/model/fwdmodel_1.h"
#include "gen/model/fwdmodel_2.h"
#include "model/entity_list_cache.h"

class VariantList;

class Media : public MediaData {};

class MediaHabit : public EntityWithListCache<MediaHabitData> {
 public:

  LString SegmentName() const;
  LString MediaName() const;
  // AudienceHabit (PRAudienceHabit) x the Maximum of the medium's advertising (public
  // relations) curve of the habit's period (fatal "industryPeriod.Items() == 1").
  double AdvtgMaxReach() const;
  double PRMaxReach() const;

  TaggedValueObjectCursor AdvtgSubCatNewProductValues() const;
  // The list for the age in params[0] (0 when there is none): `Xmsg` "MediaHabit::
  // AdvtgSubCatValues: Error - <age> is out of range" outside LowAdvtgSubCat..HighAdvtgSubCat.
  TaggedValueObjectCursor AdvtgSubCatValues(const VariantList& params) const;
  DWORD LowAdvtgSubCat() const;
  DWORD HighAdvtgSubCat() const;

  // The stored list for an age (`Xmsg` "GetAdvtgSubCat: Error - unable to get list for age <age>").
  static TaggedValueList GetAdvtgSubCat(const MediaHabit& habit, DWORD age);

 private:
  IndustryPeriodPeriodCursor HabitIndustryPeriod() const;
};
