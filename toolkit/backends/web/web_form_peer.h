#pragma once

#include <map>
#include <string>
#include <vector>

#include "../../core/backend.h"

namespace tk {

// A form as a window on the page: its native controls are the page's <input> and <button>
// elements, its drawn controls are painted on a canvas beneath them.
class WebFormPeer : public FormPeer {
 public:
  explicit WebFormPeer(TForm& form);
  ~WebFormPeer() override;

  void AddNative(TWinControl& control) override;
  void Show() override;
  void Invalidate(const TRect& area) override;
  void WriteText(TEdit& edit) override;
  void BoundsChanged(std::span<TWinControl* const> controls) override;
  void Focus(TWinControl& control) override;
  void ShowButtonDown(TButton& button, bool down) override;
  TSize TextExtent(std::string_view text) const override;

  // The page's number for this form's window, and the form it shows.
  static WebFormPeer* Find(int id);
  TForm& Form() const { return form_; }
  // The native control the page numbers `index`, or nullptr.
  TWinControl* NativeAt(int index) const;
  void Paint(const TRect& clip);

 private:
  int IndexOf(const TControl& control) const;
  // Hands the page each label's caption that changed since it last had it.
  void ShowLabelTexts();

  TForm& form_;
  int id_;
  std::vector<TWinControl*> natives_;     // in the order added, which is the page's numbering
  std::vector<std::string> label_texts_;  // each label's caption as the page has it
};

}  // namespace tk
