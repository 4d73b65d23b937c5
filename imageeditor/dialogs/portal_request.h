#pragma once
// The answer of one request to the desktop portal: the portal's Response signal on the
// request object, with the portal's code (0 done, 1 cancelled, 2 failed) and its results.
// Its own header because the signal reaches it through a slot, which needs the meta-object
// compiler.

#include <QObject>
#include <QVariantMap>

namespace tav::paint {

class PortalRequest : public QObject {
  Q_OBJECT

 public:
  bool Answered() const { return answered_; }
  uint Code() const { return code_; }
  const QVariantMap& Results() const { return results_; }

 public slots:
  void Response(uint code, const QVariantMap& results) {
    if (answered_) return;
    answered_ = true;
    code_ = code;
    results_ = results;
  }

 private:
  bool answered_ = false;
  uint code_ = 2;
  QVariantMap results_;
};

}  // namespace tav::paint
