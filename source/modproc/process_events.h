// The scheduled events of one period at rollover and rollback. `Apply` (after a rollover has
// made the period's data) and `Revert` (before a rollback removes them) visit each Events record
// of the period and change nothing: events have no effect on the model here.
#pragma once

class ProcessEvents {
 public:
  explicit ProcessEvents(const short& period) : period(period) {}
  virtual ~ProcessEvents() = default;
  ProcessEvents(const ProcessEvents&) = default;
  ProcessEvents& operator=(const ProcessEvents&) = default;

  void Apply() const;
  void Revert() const;

 private:
  void VisitPeriodEvents() const;
  short period;
};
