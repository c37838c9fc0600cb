/*
 * Gives each form a peer that ignores what it is told and measures any text as 0 × 0, so a form
 * can be built without a window.
 */
#include "null_backend.h"

namespace tk {
namespace {

class NullPeer final : public FormPeer {
 public:
  void AddNative(TWinControl&) override {}
  void Show() override {}
  void Invalidate(const TRect&) override {}
  void WriteText(TEdit&) override {}
  void BoundsChanged(std::span<TWinControl* const>) override {}
  void Focus(TWinControl&) override {}
  void ShowButtonDown(TButton&, bool) override {}
  TSize TextExtent(std::string_view) const override { return {}; }
};

}  // namespace

std::unique_ptr<FormPeer> NullBackend::CreateFormPeer(TForm&) {
  return std::make_unique<NullPeer>();
}

}  // namespace tk
