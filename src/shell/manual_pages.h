#pragma once
// How to play, a short section a page: a heading, a few lines, and on some
// pages a picture, with the page turned by NEXT and BACK. The sections come
// from the text asset "ManualText": a line "# Heading" starts one, a line
// "@name" puts the picture of that name on its page.
#include <map>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/ref.h"
#include "engine/ui/ui.h"

namespace ember {

struct ManualSection {
  std::string heading;
  std::string body;
  std::string picture;  // empty: none
};

// A text with no "# " line is one section without a heading.
std::vector<ManualSection> ParseManual(const std::string& text);

class ManualPages : public eng::Component {
 public:
  // ---- set by the scene
  eng::Ref<eng::Text> heading, body, pageNumber;
  eng::Ref<eng::GameObject> previousButton, nextButton;
  std::map<std::string, eng::Ref<eng::GameObject>> pictures;

  void Start() override;  // reads "ManualText" and shows the first page
  void Next() { Show(page_ + 1); }
  void Previous() { Show(page_ - 1); }
  void Show(int page);  // clamped to the pages there are
  int Page() const { return page_; }
  const std::vector<ManualSection>& Sections() const { return sections_; }
  std::string TypeName() const override { return "ManualPages"; }

 private:
  std::vector<ManualSection> sections_;
  int page_ = 0;
};

}  // namespace ember
