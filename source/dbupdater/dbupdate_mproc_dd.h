// The custom restructure steps of the model schema: the three version steps that change record
// contents as well as tables (6.41 to 6.42, 6.80 to 6.81, 6.82 to 6.83).
//
// Each step has a table-list hook, called before the restructure, that names the tables whose
// records the step runner reads (and only those), and a post-generic hook, called after the
// restructure with those records, that works out the new field values and writes them with one
// `Database::MergeRecords` of modify records (each holding the record's "ObjectId" and the
// fields it sets). A record or field the step relies on that is missing is a failed fatal check
// (`Xfatal`); a merge that fails throws `Xmsg`. Either way the version manager restores the
// database from the backup it took before the update. The hooks keep no state.
#pragma once

class Database;
class RecordList;
class StringList;

void ReadTablesMPROCv6_41to6_42(StringList& tables, bool& allTables);
void ReadTablesMPROCv6_80to6_81(StringList& tables, bool& allTables);
void ReadTablesMPROCv6_82to6_83(StringList& tables, bool& allTables);

// Fills the new World "ScenarioProdType" from the first Industry record's "ManufOrServ".
void CustomDBRestructureMPROCv6_41to6_42(Database& db, const RecordList& oldRecords);
// Gives every world a fresh 12-character "EventNonce" and the update's UTC time as
// "WhenLastAccessed".
void CustomDBRestructureMPROCv6_80to6_81(Database& db, const RecordList& oldRecords);
// A solo world without a decision-period limit gets 25 decision periods (and, when it has none,
// a first decision period two after its first period); in the advertising simulation the robots
// that control a firm (in a solo game only the robot of firm 1) are set to play only the
// scenario's script.
void CustomDBRestructureMPROCv6_82to6_83(Database& db, const RecordList& oldRecords);
