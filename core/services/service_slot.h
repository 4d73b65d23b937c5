#pragma once
// Where a service interface of this folder keeps the implementation a subsystem above
// installed. Until one is installed, and again after it is taken out, callers reach the
// stand-in: the interface's own defaults, or the class named as `StandIn`, which serves
// without a window (it prints, answers "no" or does nothing). A slot is constant-
// initialised, so a unit may install into it from its own start-up whatever the order.

#include <utility>

namespace tav {

template <typename Service, typename StandIn = Service>
class ServiceSlot {
 public:
  // Installs `services` (null: the stand-in again) and answers what was installed before.
  Service* Install(Service* services) { return std::exchange(installed_, services); }

  Service& Current() const { return installed_ != nullptr ? *installed_ : StandInServices(); }

 private:
  static Service& StandInServices() {
    static StandIn standIn;
    return standIn;
  }

  Service* installed_ = nullptr;
};

}  // namespace tav
